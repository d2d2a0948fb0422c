#include "FileNameOrder.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <vector>

namespace {

QCollator fileManagerCollator() {
    QLocale locale;
    // Qt's collator for the C locale compares code points and ignores the numeric mode; file
    // managers sort numbers as numbers there too.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

// A key per name, made once: comparing keys is a byte comparison, where comparing the names
// themselves would collate each of them on every one of the sort's n log n comparisons.
void sortAsFileManagers(QStringList &names) {
    const QCollator collator = fileManagerCollator();
    struct Keyed {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.push_back({collator.sortKey(names[i]), i});
    std::sort(keyed.begin(), keyed.end(), [&names](const Keyed &a, const Keyed &b) {
        if (const int order = a.key.compare(b.key))
            return order < 0;
        return names[a.index] < names[b.index];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Keyed &entry : keyed)
        sorted.append(std::move(names[entry.index]));
    names = std::move(sorted);
}

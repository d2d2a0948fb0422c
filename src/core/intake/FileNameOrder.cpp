#include "FileNameOrder.h"

#include <QCollatorSortKey>

#include <algorithm>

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

FileManagerOrder::FileManagerOrder() : m_collator(fileManagerCollator()) {}

// A key per name, made once: comparing keys is a byte comparison, where comparing the names
// themselves would collate each of them on every one of the sort's n log n comparisons.
std::vector<qsizetype> FileManagerOrder::positions(const QStringList &names) const {
    struct Keyed {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.push_back({m_collator.sortKey(names[i]), i});
    std::sort(keyed.begin(), keyed.end(), [&names](const Keyed &a, const Keyed &b) {
        if (const int order = a.key.compare(b.key))
            return order < 0;
        return names[a.index] < names[b.index];
    });
    std::vector<qsizetype> positions;
    positions.reserve(keyed.size());
    for (const Keyed &entry : keyed)
        positions.push_back(entry.index);
    return positions;
}

void FileManagerOrder::sort(QStringList &names) const {
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype position : positions(names))
        sorted.append(std::move(names[position]));
    names = std::move(sorted);
}

void sortAsFileManagers(QStringList &names) {
    FileManagerOrder().sort(names);
}

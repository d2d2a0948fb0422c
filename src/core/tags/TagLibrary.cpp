#include "TagFunctions.h"
#include "TagReading.h"
#include "TagWriting.h"

#include "CodecTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("TagLibrary", text);
}

struct LoadedLibrary {
    const TagFunctions *functions = nullptr;
    QString problem{}; // why it could not be loaded, where functions is null
};

// Beside the program, as in the build tree and the Windows folder, else where it is installed.
QStringList candidatePaths() {
    const QString name = QStringLiteral("sorvane_tags");
    QStringList paths = {QDir::cleanPath(ProgramDir() + name),
                         QDir::cleanPath(ProgramDir() + QStringLiteral(SORVANE_TAG_LIBRARY_DIR) +
                                         QLatin1Char('/') + name)};
    paths.removeDuplicates();
    return paths;
}

LoadedLibrary load() {
    QString problem;
    for (const QString &path : candidatePaths()) {
        QLibrary library(path);
        // Never unloaded: its functions stay in use until the program ends.
        const auto entry =
            reinterpret_cast<TagFunctionsEntry>(library.resolve(SORVANE_TAG_FUNCTIONS_SYMBOL));
        if (entry)
            return {.functions = entry()};
        problem = library.errorString();
    }
    return {.problem = tr("タグのライブラリを読み込めません: %1").arg(problem)};
}

// Loaded once, by whichever thread needs it first.
const LoadedLibrary &library() {
    static const LoadedLibrary loaded = load();
    return loaded;
}

} // namespace

CarriedTags readCarriedTags(const QString &path) {
    if (const TagFunctions *functions = library().functions)
        return functions->readCarriedTags(path);
    return {.notCarried = {library().problem}};
}

QString albumOfWavPack(const QString &path) {
    if (const TagFunctions *functions = library().functions)
        return functions->albumOfWavPack(path);
    // Its callers know no failure; the entries' tags say it in their logs.
    qWarning("%s", qPrintable(library().problem));
    return {};
}

QString writeCarriedTags(const QString &path, const CarriedTags &tags) {
    if (const TagFunctions *functions = library().functions)
        return functions->writeCarriedTags(path, tags);
    return library().problem;
}

CueSheetReading decodeCueSheet(const QByteArray &bytes) {
    if (const TagFunctions *functions = library().functions)
        return functions->decodeCueSheet(bytes);
    return {.problem = library().problem};
}

CueSheetReading readCueSheetBeside(const QString &path) {
    if (const TagFunctions *functions = library().functions)
        return functions->readCueSheetBeside(path);
    return {.problem = library().problem};
}

/*
 * Works out which files an entry will write and whether it may start, wait, be skipped or take
 * other names. File names are handled purely as text, and planOutput learns about the disk and the
 * other entries only through its two callbacks. Its answer covers the entry's files as a group, so
 * one conflict decides for them all.
 */
#include "OutputFiles.h"

#include "OutputFolder.h"
#include "Paths.h"

#include <algorithm>

QStringList entryFiles(const QString &toolOutput, bool correctionFile, bool selfExtractor) {
    QStringList files{toolOutput};
    if (correctionFile)
        files << replaceExtension(toolOutput, QStringLiteral(".wvc"));
    if (selfExtractor)
        files << selfExtractorPath(toolOutput);
    return files;
}

QString numberedPath(const QString &path, int number) {
    const SplitPath parts = splitPath(path);
    // Only the name is searched, so a dot in a folder is not taken for an extension. The last dot
    // counts: "X.a.wv" becomes "X.a (2).wv".
    const qsizetype dot = parts.name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    if (dot < 0)
        return path + suffix;
    return parts.folder + parts.name.left(dot) + suffix + parts.name.mid(dot);
}

bool namesOutput(QStringView word) {
    if (!word.startsWith(QLatin1Char('-')) || word.size() == 1)
        return true;
    if (word.startsWith(QLatin1String("--")))
        return false;
    // Either case counts, alone or in a cluster, so "-yo" and "-O" both match.
    return word.contains(QLatin1Char('o'), Qt::CaseInsensitive);
}

bool outputLeftToUser(const Command &commandUpToInput, const OutputFolderText &outputFolder) {
    if (outputFolder.isUsersOwn())
        return true;
    const QStringList &words = commandUpToInput.arguments;
    // The last word is the input and is left out; the arguments must therefore hold at least one
    // word.
    return std::any_of(words.begin(), words.end() - 1,
                       [](const QString &word) { return namesOutput(word); });
}

OutputPlan planOutput(ExistingFiles choice, const QStringList &files,
                      const std::function<bool(const QString &)> &exists,
                      const std::function<bool(const QString &)> &running) {
    const auto runningOne = std::find_if(files.begin(), files.end(), running);
    if (choice == ExistingFiles::Replace) {
        if (runningOne != files.end())
            return {OutputPlan::Wait, *runningOne, true, {}};
        return {OutputPlan::Run, {}, true, files};
    }
    if (choice == ExistingFiles::Skip) {
        // Running is tested before existing, since a running entry's file may already be on disk.
        if (runningOne != files.end())
            return {OutputPlan::SkipRunning, *runningOne, false, {}};
        const auto existing = std::find_if(files.begin(), files.end(), exists);
        if (existing != files.end())
            return {OutputPlan::SkipExists, *existing, false, {}};
        return {OutputPlan::Run, {}, false, files};
    }
    const auto taken = [&](const QString &file) { return running(file) || exists(file); };
    if (std::none_of(files.begin(), files.end(), taken))
        return {OutputPlan::Run, {}, false, files};
    // All files share one number: if only X.wvc is taken, X.wv moves to "X (2).wv" with it. An
    // empty list has already returned above, so first() has an element.
    for (int number = 2;; ++number) {
        QStringList numbered;
        for (const QString &file : files)
            numbered << numberedPath(file, number);
        if (std::none_of(numbered.begin(), numbered.end(), taken))
            return {OutputPlan::Run, numbered.first(), false, numbered};
    }
}

#pragma once

#include "BatchOptions.h"
#include "Command.h"
#include "OutputFolder.h"

#include <QString>
#include <QStringList>

#include <functional>

// The files an entry writes, known before it starts, and what becomes of an entry whose files
// are there already or are being written by another running entry.

// Every file an entry writes for the tool's output file: that file, then its correction file
// (X.wvc) and its self-extractor (X.exe) when they are asked for.
QStringList entryFiles(const QString &toolOutput, bool correctionFile, bool selfExtractor);

// The path with " (number)" before the extension of its file-name part: "X (2).wv".
QString numberedPath(const QString &path, int number);

// Whether a word the user typed among the options names an output of its own: a word that is no
// option, which the tools take for another file (or for the output after -o), or a cluster of
// one-letter options holding "o".
bool namesOutput(QStringView word);

// Whether the user's own words decide where a command writes, given its words up to the input
// (the input last) and the output-folder text it receives: that text is the user's own, or a
// word before the input names an output. Sorvane's own words never do.
bool outputLeftToUser(const Command &commandUpToInput, const OutputFolderText &outputFolder);

// What to do with an entry, given the choice for existing files and the files it would write.
struct OutputPlan {
    enum Action {
        Run,         // start it
        Wait,        // start it once the running entry that writes one of its files has ended
        SkipExists,  // do not run it: file is there
        SkipRunning, // do not run it: a running entry writes file
    };
    Action action = Run;
    // For the skips, the file found; for Run, the tool's output file when it is to be given
    // another name than the tool's own, else empty.
    QString file;
    // Whether the tool may replace what it finds (-y).
    bool replace = true;
    // The files the entry writes under the name chosen, which no other entry may write while it
    // runs.
    QStringList files;
};

// Plans an entry that writes files (the tool's output first; none for an entry that writes
// nothing). exists tells whether a file is there, running whether a running entry writes it.
OutputPlan planOutput(ExistingFiles choice, const QStringList &files,
                      const std::function<bool(const QString &)> &exists,
                      const std::function<bool(const QString &)> &running);

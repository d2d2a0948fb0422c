#pragma once

#include "BatchOptions.h"
#include "SourceSteps.h"

#include <QList>
#include <QSet>
#include <QString>

// The files beside a source that no mode takes (covers, booklets, logs, playlists, cue sheets),
// copied once per folder into the folder of its outputs where that is another one.
struct CompanionCopy {
    QString from{}; // the source's folder
    QString to{};   // the outputs' folder
    // The kept tree brings the source folder's subfolders without audio along too.
    bool withSubfolders = false;
    ExistingFiles existing = ExistingFiles::Replace;
    // A cue sheet embedded into the output, which need not come along; empty for none.
    QString embeddedCueSheet{};
};

// A companion and where it lands.
struct CompanionFile {
    QString source;
    QString target;
};

// The companions of copy.from, the folder's own and, with subfolders, those of each subfolder
// whose tree holds no file a mode takes (Scans/, Artwork/), each entered once.
QList<CompanionFile> companionFilesOf(const CompanionCopy &copy);

// Copies each companion whole (under a temporary name, then one rename), as the choice for
// existing files says; log hears each one copied, and each that was not.
void copyCompanions(const CompanionCopy &copy, const LogNote &log);

// The pairs of folders whose companions came along in this batch.
class CompanionFolders {
public:
    // True for the first entry of copy's pair of folders, which then copies them.
    bool claim(const CompanionCopy &copy);
    void clear() { m_claimed.clear(); }

private:
    QSet<QString> m_claimed;
};

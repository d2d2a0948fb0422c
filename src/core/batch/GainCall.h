#pragma once

#include "BatchJob.h"
#include "BatchOptions.h"
#include "GainLines.h"

class ChildProcess;
class JobList;

// The files of one wvgain call, in the order of its command, and their entries: an album image's
// entry once for each of its tracks.
struct GainAlbum {
    QList<QPersistentModelIndex> entries;
    QStringList files;
};

// One wvgain call over an album's files, which books each of its entries by what the tool said
// of its file.
class GainCall : public BatchJob {
    Q_OBJECT
public:
    GainCall(JobList *jobs, const QString &gainer, const GainOptions &options, GainAlbum album,
             QObject *parent = nullptr);

    void start() override;
    void requestBreak(bool logFailures = true) override;

private:
    void onRead(const QString &line, bool finished);
    void onEnded(quint32 exitCode);
    // Each entry once, in the order of its first file.
    QList<QPersistentModelIndex> entries() const;

    JobList *m_jobs;
    ChildProcess *m_tool;
    GainAlbum m_album;
    GainLines m_lines;
    bool m_broken = false;
};

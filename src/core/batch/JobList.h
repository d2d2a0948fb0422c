#pragma once

#include "JobLog.h"
#include "JobStatus.h"

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Files added together from one folder (see JobEntry::addedFrom), empty for each file's own.
struct JobAddition {
    QStringList paths;
    QString addedFrom;
};

struct JobEntry {
    QString name;   // file name with extension
    QString folder; // folder part, ending with the delimiter
    // The folder the entry was added from, ending with the delimiter: a dropped or chosen
    // folder, or the entry's own folder for a file added by itself.
    QString addedFrom;
    JobStatus status;
    std::unique_ptr<JobLog> log; // made when something is first logged in the current batch

    QString path() const { return folder + name; }
};

// The ordered list of files a batch processes, shown as the columns "名前", "フォルダ", "状態".
// Entries are only ever appended; duplicates are allowed.
class JobList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, FolderColumn, StatusColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void append(const QString &fullPath);
    // Appends many in one insertion, so a view updates once; addedFrom is the folder they were
    // added from (see JobEntry), empty for each file's own.
    void append(const QStringList &fullPaths, const QString &addedFrom = {});
    // Appends what a drop added, folder by folder, in one insertion.
    void append(const QList<JobAddition> &additions);
    // Removes the given rows (any order, duplicates ignored).
    void remove(QList<int> rows);
    void clear();

    int count() const { return int(m_entries.size()); }
    const JobEntry &entry(int row) const { return m_entries[size_t(row)]; }
    // A reference to a row that follows it through inserts and removals.
    QPersistentModelIndex reference(int row) const;

    // As a new batch begins: every status empty, every log gone.
    void resetStatuses();
    void setStatus(int row, JobStatus status);
    // Does nothing when the referenced row has been removed.
    void setStatus(const QPersistentModelIndex &entry, JobStatus status);

    // The entry's log of the current batch; empty when nothing has run for it.
    QString logText(int row) const;
    // A line in our own words in the entry's log (see JobLog::Note). Does nothing when the
    // referenced row has been removed.
    void appendLog(const QPersistentModelIndex &entry, const QString &text,
                   JobLog::Note kind = JobLog::Note::Plain);
    // A finished console line of the entry's tool; progress when it reports a percentage.
    void appendToolOutput(const QPersistentModelIndex &entry, QStringView line, bool progress);

signals:
    // The entry's log has grown or has been cleared.
    void logChanged(int row);

private:
    // The log of a row that is still in the list, made when first needed; null otherwise.
    JobLog *logFor(const QPersistentModelIndex &entry);

    std::vector<JobEntry> m_entries;
};

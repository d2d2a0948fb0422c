/*
 * Holds the batch's entries in a vector and shows them as a flat Qt table. Insertions and removals
 * are wrapped in the model's begin and end calls, which keeps views and persistent references in
 * step with the rows. Code that runs a batch holds such references and changes statuses and logs
 * through them; a reference to a removed row is quietly ignored. Status changes are told by
 * dataChanged, log changes by logChanged.
 */
#include "JobList.h"

#include "Paths.h"
#include "Platform.h"

#include <QDir>

#include <algorithm>

int JobList::rowCount(const QModelIndex &parent) const {
    // Only the invisible root has rows; a cell with children would make this a tree.
    return parent.isValid() ? 0 : count();
}

int JobList::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JobList::data(const QModelIndex &index, int role) const {
    // entry() does not check its row, so a row past the end has to be stopped here.
    if (!index.isValid() || index.row() >= count())
        return {};
    const JobEntry &job = entry(index.row());
    if (role == Qt::ToolTipRole && index.column() == StatusColumn) {
        // Why an entry failed or was skipped, where the user sees that it was.
        const bool explained = job.status.kind() == JobStatus::Error ||
                               job.status.kind() == JobStatus::Interrupted ||
                               job.status.kind() == JobStatus::Skipped;
        // An entry may have a status but no log; it then gets no tooltip.
        return explained && job.log ? job.log->lastMessage() : QVariant();
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return job.name;
    case FolderColumn:
        return job.folder;
    case StatusColumn:
        return job.status.text();
    default:
        return {};
    }
}

QVariant JobList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("名前");
    case FolderColumn:
        return tr("フォルダ");
    case StatusColumn:
        return tr("状態");
    default:
        return {};
    }
}

void JobList::append(const QString &fullPath) {
    append(QStringList{fullPath});
}

void JobList::append(const QStringList &fullPaths, const QString &addedFrom) {
    append(QList<JobAddition>{{fullPaths, addedFrom}});
}

void JobList::append(const QList<JobAddition> &additions) {
    qsizetype total = 0;
    for (const JobAddition &addition : additions)
        total += addition.paths.size();
    // An insertion of no rows would give beginInsertRows() a last row before its first.
    if (total == 0)
        return;
    // Both ends are inclusive: with 5 entries and 3 new ones, the rows are 5 to 7.
    beginInsertRows({}, count(), count() + int(total) - 1);
    for (const JobAddition &addition : additions) {
        // One copy for all of them, as for the folders below.
        QString from = QDir::toNativeSeparators(addition.addedFrom);
        // The delimiter is added only where it is missing, so a root folder does not get two;
        // back() needs the text not to be empty.
        if (!from.isEmpty() && !Platform::isPathDelimiter(from.back()))
            from += Platform::pathDelimiter();
        // Entries of one folder share one copy of its text, which matters for a dropped folder.
        QString previousFolder;
        for (const QString &path : addition.paths) {
            // Qt's dialogs and URLs give "/" on Windows as well; the entry holds the system's own
            // form, so that its folder and name split where the system's would.
            SplitPath parts = splitPath(QDir::toNativeSeparators(path));
            // The texts are equal, but the assignment makes both strings share one buffer. Only
            // the previous path is compared, so files of a folder share it when they stand next to
            // each other.
            if (parts.folder == previousFolder)
                parts.folder = previousFolder;
            else
                previousFolder = parts.folder;
            const QString &entryFrom = from.isEmpty() ? parts.folder : from;
            // Only the name is moved: entryFrom may refer to parts.folder, which must still hold
            // its text here.
            m_entries.push_back({std::move(parts.name), parts.folder, entryFrom, {}, {}});
        }
    }
    endInsertRows();
}

void JobList::remove(QList<int> rows) {
    // The search for runs below needs ascending rows without duplicates, since it looks for
    // neighbours that differ by exactly 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom up, one removal per run of adjacent rows.
    qsizetype end = rows.size();
    // Rows 7, 2, 3, 3, 8 become 2, 3, 7, 8: first 7 to 8 are removed, then 2 to 3. Going upwards
    // keeps the lower row numbers right.
    while (end > 0) {
        qsizetype begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        const int first = rows[begin];
        const int last = rows[end - 1];
        // A run that reaches outside the list is passed over whole, as neither the model call nor
        // erase() may be given such rows.
        if (first >= 0 && last < count()) {
            beginRemoveRows({}, first, last);
            m_entries.erase(m_entries.begin() + first, m_entries.begin() + last + 1);
            endRemoveRows();
        }
        end = begin;
    }
}

void JobList::clear() {
    if (m_entries.empty())
        return;
    beginRemoveRows({}, 0, count() - 1);
    m_entries.clear();
    endRemoveRows();
}

QPersistentModelIndex JobList::reference(int row) const {
    // It becomes invalid when its row is removed, which setStatus() and logFor() test for.
    return QPersistentModelIndex(index(row, NameColumn));
}

void JobList::resetStatuses() {
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = 0; row < count(); ++row) {
        JobEntry &job = m_entries[size_t(row)];
        // The log is dropped before the status is looked at, as an entry without a status may
        // still have one.
        if (job.log) {
            job.log.reset();
            emit logChanged(row);
        }
        JobStatus &status = job.status;
        if (status.kind() == JobStatus::None)
            continue;
        status = JobStatus::None;
        // If rows 2, 5 and 9 change, one signal covers 2 to 9; the unchanged rows between are
        // merely read again.
        if (firstChanged < 0)
            firstChanged = row;
        lastChanged = row;
    }
    // One notification for the whole column keeps a reset of a long list quick.
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged, StatusColumn), index(lastChanged, StatusColumn),
                         {Qt::DisplayRole});
}

void JobList::setStatus(int row, JobStatus status) {
    JobEntry &job = m_entries[size_t(row)];
    // An unchanged status sends no signal, so repeated progress of the same percentage costs the
    // views nothing.
    if (job.status == status)
        return;
    job.status = status;
    const QModelIndex cell = index(row, StatusColumn);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void JobList::setStatus(const QPersistentModelIndex &entry, JobStatus status) {
    // A reference from another model could carry a row number that exists here too, hence the
    // second test.
    if (entry.isValid() && entry.model() == this)
        setStatus(entry.row(), status);
}

QString JobList::logText(int row) const {
    const JobLog *log = entry(row).log.get();
    return log ? log->text() : QString();
}

void JobList::appendLog(const QPersistentModelIndex &entry, const QString &text,
                        JobLog::Note kind) {
    if (JobLog *log = logFor(entry)) {
        log->appendNote(text, kind);
        emit logChanged(entry.row());
    }
}

void JobList::appendToolOutput(const QPersistentModelIndex &entry, QStringView line,
                               bool progress) {
    if (JobLog *log = logFor(entry)) {
        log->appendOutput(line, progress);
        emit logChanged(entry.row());
    }
}

JobLog *JobList::logFor(const QPersistentModelIndex &entry) {
    if (!entry.isValid() || entry.model() != this)
        return nullptr;
    // The log lives on the heap, so the returned pointer outlasts a move of the entries within the
    // vector, but not resetStatuses() or the removal of its row.
    std::unique_ptr<JobLog> &log = m_entries[size_t(entry.row())].log;
    if (!log)
        log = std::make_unique<JobLog>();
    return log.get();
}

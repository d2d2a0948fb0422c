#include "BatchRunner.h"

#include "ChildProcess.h"
#include "CommandLines.h"
#include "FileJoin.h"
#include "FlacPipes.h"
#include "GainCommand.h"
#include "JobList.h"
#include "Modes.h"
#include "OutputFolder.h"
#include "Paths.h"
#include "PipedAudioEnd.h"
#include "Platform.h"
#include "Progress.h"
#include "RestoredExtension.h"
#include "TagCarrying.h"
#include "TagReading.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// A name taken in the folder, by a file, a folder or a link that leads nowhere.
bool isThere(const QString &path) {
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
}

// A folder as this system compares names, to look it up.
QString folderKey(const QString &folder) {
    const QString clean = QDir::cleanPath(folder);
    return Platform::fileNameCaseSensitivity() == Qt::CaseSensitive ? clean : clean.toLower();
}

bool sameFile(const QString &a, const QString &b) {
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Platform::fileNameCaseSensitivity()) == 0;
}

} // namespace

bool BatchRunner::Slot::busy() const {
    return tool->state() != ChildProcess::State::Ready ||
           copy->state() != ChildProcess::State::Ready;
}

BatchRunner::BatchRunner(JobList *jobs, const ToolPaths &tools,
                         std::function<BatchOptions()> currentOptions, QObject *parent)
    : QObject(parent), m_jobs(jobs), m_tools(tools), m_currentOptions(std::move(currentOptions)),
      m_albums(albumOfWavPack) {
    for (int slot = 0; slot < int(m_slots.size()); ++slot) {
        Slot &s = m_slots[size_t(slot)];
        s.tool = new ChildProcess(this);
        s.copy = new ChildProcess(this);
        connect(
            s.tool, &ChildProcess::read, this,
            [this, slot](const QString &line, bool finished) { onToolRead(slot, line, finished); });
        connect(s.tool, &ChildProcess::terminated, this,
                [this, slot](quint32 exitCode) { onToolEnded(slot, exitCode); });
        connect(s.copy, &ChildProcess::terminated, this,
                [this, slot](quint32 exitCode) { onCopyEnded(slot, exitCode); });
        // The copy's lines only go into the entry's log, as the tool's do.
        connect(s.copy, &ChildProcess::read, this,
                [this, slot](const QString &line, bool finished) {
                    if (finished)
                        m_jobs->appendToolOutput(m_slots[size_t(slot)].GListItem, line,
                                                 !GetProgress(line).isEmpty());
                });
    }
    connect(m_jobs, &JobList::rowsRemoved, this, &BatchRunner::onRowsRemoved);
    connect(m_jobs, &JobList::rowsInserted, this, [this] {
        if (isRunning())
            emit progressChanged();
    });
}

BatchRunner::~BatchRunner() {
    // Every child gets the break before any is waited for, so that they wind down together. The
    // list may be gone already, so a failure has no log to go to; the child's own end waits and
    // cleans up as well as it can.
    breakChildren({});
}

void BatchRunner::breakChildren(const std::function<void(Slot &, const QString &)> &failed) {
    for (Slot &s : m_slots) {
        for (ChildProcess *child : {s.tool, s.copy}) {
            QString reason;
            if (child->state() != ChildProcess::State::Ready && !child->closeApplication(&reason) &&
                failed)
                failed(s, reason);
        }
    }
}

bool BatchRunner::childRunning() const {
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot &s) { return s.busy(); });
}

int BatchRunner::runningCount() const {
    return int(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Slot &s) { return s.busy(); }));
}

int BatchRunner::freeSlot() const {
    const auto free =
        std::find_if(m_slots.begin(), m_slots.end(), [](const Slot &s) { return !s.busy(); });
    return free == m_slots.end() ? -1 : int(free - m_slots.begin());
}

void BatchRunner::start() {
    if (isRunning())
        return;
    m_jobs->resetStatuses();
    m_albums.clear();
    m_claimed.clear();
    m_gainWaiting.clear();
    FItemIndex = -1;
    FBreakExec = false;
    m_state = State::Running;
    emit batchStarted();
    startEntries(m_currentOptions());
    emit progressChanged();
}

void BatchRunner::startEntries(const BatchOptions &options) {
    const Mode *mode = modeOfTab(options.activeTab);
    const int jobs = std::clamp(options.jobs, JobCount::Minimum, JobCount::Maximum);
    const FileFacts facts{
        .exists = isThere,
        .writtenByRunning = [this](const QString &file) { return writtenByRunning(file); },
        .storedExtension = restoredExtensionOf,
        .flacStreamInfo = flacStreamInfoOf,
        .wavPackAudio = wavPackAudioOf,
        .carriedTags = readCarriedTags,
    };
    // New files whose album is complete get their values before further entries start.
    if (m_state == State::Running && !startWaitingGain(mode, options, jobs))
        return;
    while (m_state == State::Running && mode && FItemIndex + 1 < m_jobs->count() &&
           runningCount() < jobs) {
        if (mode->writesReplayGain) {
            if (!startNextGainEntry(*mode, options))
                return;
            continue;
        }
        const EntryPlan plan =
            planEntry(*mode, m_jobs->entry(FItemIndex + 1).path(), options, m_tools, facts);
        if (plan.action == EntryPlan::Action::Wait)
            break; // it starts when the entry writing the same file has ended
        ++FItemIndex;
        if (plan.action == EntryPlan::Action::Skip) {
            skipEntry(plan.reason);
            continue;
        }
        if (!prepareOutputFolder(plan.outputFolder))
            continue;
        if (!startEntry(freeSlot(), plan))
            return;
    }
    if (m_state == State::Running && !childRunning())
        endBatch();
}

bool BatchRunner::startNextGainEntry(const Mode &mode, const BatchOptions &options) {
    ++FItemIndex;
    if (passClaimed(FItemIndex))
        return true;
    if (!mode.takes(m_jobs->entry(FItemIndex).path())) {
        skipEntry(notTakenReason(mode));
        return true;
    }
    return startGainCall(freeSlot(), mode, options);
}

bool BatchRunner::startGainCall(int slot, const Mode &mode, const BatchOptions &options) {
    const QString first = m_jobs->entry(FItemIndex).path();
    QList<QPersistentModelIndex> entries{m_jobs->reference(FItemIndex)};
    QStringList files{first};
    for (int row = FItemIndex + 1; options.gain.albumGain && row < m_jobs->count(); ++row) {
        const QString file = m_jobs->entry(row).path();
        if (isClaimed(row) || !mode.takes(file) || !m_albums.sameAlbum(first, file))
            continue;
        const QPersistentModelIndex entry = m_jobs->reference(row);
        m_claimed << entry;
        // wvgain would count its audio twice in the album.
        if (std::any_of(files.begin(), files.end(),
                        [&file](const QString &f) { return sameFile(f, file); })) {
            m_jobs->appendLog(entry, tr("同じファイルがこのアルバムの前の項目にあります"));
            m_jobs->setStatus(entry, JobStatus::Skipped);
            continue;
        }
        entries << entry;
        files << file;
    }
    return runGainCall(slot, entries, files, options.gain);
}

bool BatchRunner::runGainCall(int slot, const QList<QPersistentModelIndex> &entries,
                              const QStringList &files, const GainOptions &options) {
    Slot &s = m_slots[size_t(slot)];
    s.GListItem = entries.first();
    s.plan = EntryPlan{};
    s.gainEntries = entries;
    s.gainLines = GainLines(int(files.size()));
    s.tool->setCommand(gainCommand(m_tools.gainer, options, files), std::nullopt);
    QString error;
    const bool started = runLogged(s, s.tool, &error);
    // Every entry of the album shows the one command that runs for it.
    for (const QPersistentModelIndex &entry : entries.sliced(1))
        m_jobs->appendLog(entry, QStringLiteral("$ ") + s.tool->command().displayText());
    if (started)
        return true;
    s.gainEntries.clear();
    s.GListItem = QPersistentModelIndex();
    halt();
    emit startFailed(error);
    return false;
}

void BatchRunner::bookDone(int slot, const BatchOptions &options) {
    Slot &s = m_slots[size_t(slot)];
    const Mode *mode = modeOfTab(options.activeTab);
    if (!mode || !mode->wantsReplayGain(options) || s.plan.toolOutput.isEmpty()) {
        book(slot, JobStatus::Done);
        return;
    }
    // The entry keeps its last percentage until its values are written.
    m_gainWaiting << GainWaiting{s.GListItem, s.plan.toolOutput};
    s.GListItem = QPersistentModelIndex();
}

QSet<QString> BatchRunner::foldersStillWritten(const Mode *mode,
                                               const BatchOptions &options) const {
    QSet<QString> folders;
    for (const Slot &s : m_slots) {
        if (s.busy() && s.gainEntries.isEmpty())
            folders.insert(folderKey(splitPath(s.plan.toolOutput).folder));
    }
    if (!mode || mode->writesReplayGain)
        return folders;
    const std::optional<QString> outputFolder = mode->outputFolder(options).folder;
    if (outputFolder && FItemIndex + 1 < m_jobs->count()) {
        folders.insert(folderKey(*outputFolder));
        return folders;
    }
    for (int row = FItemIndex + 1; row < m_jobs->count(); ++row) {
        const JobEntry &entry = m_jobs->entry(row);
        if (mode->takes(entry.path()))
            folders.insert(folderKey(entry.folder));
    }
    return folders;
}

bool BatchRunner::startWaitingGain(const Mode *mode, const BatchOptions &options, int jobs) {
    if (m_gainWaiting.isEmpty())
        return true;
    const QSet<QString> written = foldersStillWritten(mode, options);
    while (!m_gainWaiting.isEmpty() && runningCount() < jobs) {
        // The first album whose folder nothing running or still to start writes into.
        const auto ready = std::find_if(
            m_gainWaiting.begin(), m_gainWaiting.end(), [&](const GainWaiting &waiting) {
                return !written.contains(folderKey(splitPath(waiting.file).folder));
            });
        if (ready == m_gainWaiting.end())
            return true;
        const QString first = ready->file;
        QList<QPersistentModelIndex> entries;
        QStringList files;
        m_gainWaiting.removeIf([&](const GainWaiting &waiting) {
            if (!(sameFile(waiting.file, first) ||
                  (options.gain.albumGain && m_albums.sameAlbum(first, waiting.file))))
                return false;
            entries << waiting.entry;
            files << waiting.file;
            return true;
        });
        if (!runGainCall(freeSlot(), entries, files, options.gain)) {
            // Still without values: Break books them with the waiting ones.
            for (int i = 0; i < entries.size(); ++i)
                m_gainWaiting << GainWaiting{entries[i], files[i]};
            return false;
        }
    }
    return true;
}

void BatchRunner::interruptWaitingGain() {
    for (const GainWaiting &waiting : std::as_const(m_gainWaiting)) {
        m_jobs->appendLog(waiting.entry, tr("中断しました"), JobLog::Note::Reason);
        m_jobs->setStatus(waiting.entry, JobStatus::Interrupted);
    }
    m_gainWaiting.clear();
}

bool BatchRunner::isClaimed(int row) const {
    return std::any_of(m_claimed.begin(), m_claimed.end(), [row](const QPersistentModelIndex &e) {
        return e.isValid() && e.row() == row;
    });
}

bool BatchRunner::passClaimed(int row) {
    return m_claimed.removeIf(
               [row](const QPersistentModelIndex &e) { return e.isValid() && e.row() == row; }) > 0;
}

void BatchRunner::onGainRead(int slot, const QString &line, bool finished) {
    Slot &s = m_slots[size_t(slot)];
    const int file = s.gainLines.read(line, finished);
    const QString digits = GetProgress(line);
    if (file >= 0 && !digits.isEmpty()) {
        m_jobs->setStatus(s.gainEntries[file], JobStatus::percentage(digits));
        emit progressChanged();
    }
    if (!finished)
        return;
    // The call's own lines, such as the album's values, belong to each of its entries.
    for (int i = 0; i < s.gainEntries.size(); ++i) {
        if (file < 0 || file == i)
            m_jobs->appendToolOutput(s.gainEntries[i], line, !digits.isEmpty());
    }
}

void BatchRunner::onGainEnded(int slot, quint32 exitCode) {
    Slot &s = m_slots[size_t(slot)];
    for (int i = 0; i < s.gainEntries.size(); ++i) {
        const QPersistentModelIndex &entry = s.gainEntries[i];
        JobStatus status = JobStatus::Interrupted;
        if (FBreakExec) {
            m_jobs->appendLog(entry, tr("中断しました"), JobLog::Note::Reason);
        } else {
            status = s.gainLines.outcome(i, exitCode == 0);
            const QString reason = s.gainLines.reason(i);
            if (status != JobStatus::Done)
                m_jobs->appendLog(
                    entry, reason.isEmpty() ? tr("wvgain は値を書き込みませんでした") : reason,
                    JobLog::Note::Reason);
        }
        m_jobs->appendLog(entry, s.tool->endDescription());
        m_jobs->setStatus(entry, status);
    }
    s.gainEntries.clear();
    s.GListItem = QPersistentModelIndex();
    continueOrEnd(m_currentOptions());
}

void BatchRunner::skipEntry(const QString &reason) {
    m_jobs->appendLog(m_jobs->reference(FItemIndex), reason);
    m_jobs->setStatus(FItemIndex, JobStatus::Skipped);
}

bool BatchRunner::writtenByRunning(const QString &file) const {
    return std::any_of(m_slots.begin(), m_slots.end(), [&file](const Slot &s) {
        return s.busy() && std::any_of(s.plan.files.begin(), s.plan.files.end(),
                                       [&file](const QString &f) { return sameFile(f, file); });
    });
}

QStringList BatchRunner::toolOutputs(const EntryPlan &plan) {
    QStringList outputs = plan.files;
    outputs.removeAll(plan.selfExtractor.target);
    return outputs;
}

bool BatchRunner::startEntry(int slot, const EntryPlan &plan) {
    Slot &s = m_slots[size_t(slot)];
    s.GListItem = m_jobs->reference(FItemIndex);
    s.plan = plan;
    if (plan.piped)
        s.outputsBefore = FileStamps(toolOutputs(plan));
    s.tool->setCommand(plan.tool, plan.piped ? std::optional(plan.piped->feeder) : std::nullopt);
    QString error;
    if (runLogged(s, s.tool, &error))
        return true;
    s.GListItem = QPersistentModelIndex();
    // No end event comes for it; the running ones finish, and Break releases the batch.
    halt();
    emit startFailed(error);
    return false;
}

bool BatchRunner::prepareOutputFolder(const QString &folder) {
    QString reason;
    if (folder.isEmpty() || makeOutputFolder(folder, &reason))
        return true;
    // The tool would fail on the missing folder, or worse, take it for a file name.
    m_jobs->appendLog(m_jobs->reference(FItemIndex), reason);
    m_jobs->setStatus(FItemIndex, JobStatus::Error);
    return false;
}

void BatchRunner::onToolRead(int slot, const QString &line, bool finished) {
    if (!m_slots[size_t(slot)].gainEntries.isEmpty()) {
        onGainRead(slot, line, finished);
        return;
    }
    // Read once for the status and for the log, which tells progress from the tool's messages.
    const QString digits = GetProgress(line);
    Slot &s = m_slots[size_t(slot)];
    const QPersistentModelIndex &entry = s.GListItem;
    if (finished && s.plan.piped &&
        s.plan.piped->signature.output == AudioSignature::Output::Flac) {
        if (const QByteArray md5 = unpackedMd5(line); !md5.isEmpty())
            s.plan.piped->signature.expected = md5;
    }
    if (!digits.isEmpty()) {
        m_jobs->setStatus(entry, JobStatus::percentage(digits));
        emit progressChanged();
    }
    if (finished)
        m_jobs->appendToolOutput(entry, line, !digits.isEmpty());
}

void BatchRunner::onToolEnded(int slot, quint32 exitCode) {
    Slot &s = m_slots[size_t(slot)];
    if (!s.gainEntries.isEmpty()) {
        onGainEnded(slot, exitCode);
        return;
    }
    // The tab active now decides, as with every option read when an entry ends.
    const BatchOptions options = m_currentOptions();
    const Mode *mode = modeOfTab(options.activeTab);
    bool selfExtractor =
        exitCode == 0 && s.GListItem.isValid() && mode && mode->wantsSelfExtractor(options);
    if (!selfExtractor)
        explainToolEnd(s, exitCode);
    m_jobs->appendLog(s.GListItem, s.tool->endDescription());
    // The tags go in before anything else is done with the output, the self-extractor included.
    std::optional<TagOutcome> tags;
    if (s.plan.tags && exitCode == 0)
        tags = carryTags(*s.plan.tags, s.plan.toolOutput, logNote(s));
    if (s.plan.piped && !finishPiped(s, exitCode, tags)) {
        selfExtractor = false;
        exitCode = exitCode != 0 ? exitCode : 1;
    }
    if (!s.plan.piped && tags && !FBreakExec)
        closeTaggedSource(*s.plan.tags, toolOutputs(s.plan), *tags, logNote(s));
    if (tags == TagOutcome::Failed) {
        selfExtractor = false;
        exitCode = 1;
    }
    if (selfExtractor) {
        if (s.plan.piped)
            m_jobs->appendLog(
                s.GListItem,
                tr("自己展開実行ファイルが復元するのは、FLAC をデコードした WAV です"));
        if (!s.plan.selfExtractorCommand) {
            joinSelfExtractor(slot, options);
            continueOrEnd(options);
            return;
        }
        s.copy->setCommand(*s.plan.selfExtractorCommand);
        QString error;
        if (runLogged(s, s.copy, &error))
            return; // the entry keeps its last percentage until the copy ends
        s.GListItem = QPersistentModelIndex();
        halt(); // as after a failed tool start
        emit errorOccurred(error);
        continueOrEnd(options);
        return;
    }

    if (FBreakExec)
        book(slot, JobStatus::Interrupted);
    else if (exitCode != 0)
        book(slot, JobStatus::Error);
    else
        bookDone(slot, options);
    continueOrEnd(options);
}

bool BatchRunner::finishPiped(Slot &slot, quint32 exitCode, std::optional<TagOutcome> tags) {
    const PipedToolsEnd end{
        .succeeded = exitCode == 0,
        .broken = FBreakExec,
        .failedFeedersLine = slot.tool->feederSucceeded() ? QString() : slot.tool->feederMessage(),
        .sourceKeptBecause = tags ? whySourceStays(*slot.plan.tags, *tags) : QString(),
    };
    return finishPipedAudio(*slot.plan.piped, slot.plan.toolOutput, slot.outputsBefore, end,
                            logNote(slot));
}

LogNote BatchRunner::logNote(const Slot &slot) {
    const QPersistentModelIndex entry = slot.GListItem;
    return [this, entry](const QString &text, JobLog::Note kind) {
        m_jobs->appendLog(entry, text, kind);
    };
}

void BatchRunner::noteStopped(const Slot &slot) {
    m_jobs->appendLog(slot.GListItem, tr("中断しました"), JobLog::Note::Reason);
}

void BatchRunner::explainToolEnd(const Slot &slot, quint32 exitCode) {
    if (FBreakExec) {
        noteStopped(slot);
        return;
    }
    // Only where Sorvane knows what the entry writes.
    if (exitCode == 0 || slot.plan.files.isEmpty())
        return;
    const QString trouble = outputFolderTrouble(slot.plan.files.first());
    if (!trouble.isEmpty())
        m_jobs->appendLog(slot.GListItem, trouble, JobLog::Note::Detail);
}

void BatchRunner::onCopyEnded(int slot, quint32 exitCode) {
    const Slot &s = m_slots[size_t(slot)];
    if (FBreakExec && exitCode != 0)
        noteStopped(s);
    m_jobs->appendLog(s.GListItem, s.copy->endDescription());
    const BatchOptions options = m_currentOptions();
    if (exitCode != 0)
        book(slot, JobStatus::Interrupted);
    else
        bookDone(slot, options);
    continueOrEnd(options);
}

void BatchRunner::joinSelfExtractor(int slot, const BatchOptions &options) {
    const Slot &s = m_slots[size_t(slot)];
    const SelfExtractorFiles &files = s.plan.selfExtractor;
    const QPersistentModelIndex &entry = s.GListItem;
    m_jobs->appendLog(entry, tr("自己展開実行ファイルを作成: %1").arg(files.target));
    QString reason;
    const bool joined =
        joinFiles({files.stub, files.compressed}, files.target, s.plan.replace, &reason);
    if (!joined)
        m_jobs->appendLog(entry, reason);
    // As after a copy command: a failed one reads "中断".
    if (joined)
        bookDone(slot, options);
    else
        book(slot, JobStatus::Interrupted);
}

bool BatchRunner::runLogged(const Slot &slot, ChildProcess *process, QString *errorMessage) {
    // The command line is logged once the child is under way, so that building its text does not
    // hold up the start; no output of the child reaches the log before control returns to the
    // event loop, so the log reads the same.
    const bool started = process->run(errorMessage);
    const QString feeder =
        process->feeder() ? process->feeder()->displayText() + QStringLiteral(" | ") : QString();
    m_jobs->appendLog(slot.GListItem,
                      QStringLiteral("$ ") + feeder + process->command().displayText());
    if (started)
        return true;
    m_jobs->appendLog(slot.GListItem, tr("起動できません: %1").arg(*errorMessage));
    return false;
}

void BatchRunner::book(int slot, JobStatus status) {
    Slot &s = m_slots[size_t(slot)];
    m_jobs->setStatus(s.GListItem, status);
    s.GListItem = QPersistentModelIndex();
}

void BatchRunner::continueOrEnd(const BatchOptions &options) {
    if (m_state == State::Running)
        startEntries(options);
    else if (m_state == State::Breaking && !childRunning())
        endBatch();
    emit progressChanged();
    if (!childRunning())
        emit childrenEnded();
}

void BatchRunner::halt() {
    m_state = State::Halted;
}

void BatchRunner::endBatch() {
    interruptWaitingGain();
    m_state = State::Idle;
    emit batchEnded();
}

void BatchRunner::requestBreak() {
    FBreakExec = true;
    // The batch goes on breaking off whatever could be reached; the entry's log says why its
    // child ran on.
    breakChildren([this](Slot &s, const QString &reason) {
        m_jobs->appendLog(s.GListItem, tr("中断を送れません: %1").arg(reason));
    });
    if (childRunning()) {
        // Each child is booked when it ends; the batch ends after the last.
        m_state = State::Breaking;
        return;
    }
    interruptWaitingGain();
    m_state = State::Idle;
    emit breakReleased();
}

int BatchRunner::progressPercent() const {
    const int total = m_jobs->count();
    if (total == 0)
        return 0;
    // The statuses are this batch's (reset at its start), and an album's entries may run ahead of
    // FItemIndex. What came to an end of its own counts whole, a running entry by its percentage,
    // a broken-off one not at all: nothing came of it.
    qint64 hundredths = 0;
    for (int row = 0; row < total; ++row) {
        const JobStatus &status = m_jobs->entry(row).status;
        switch (status.kind()) {
        case JobStatus::Done:
        case JobStatus::Error:
        case JobStatus::Skipped:
            hundredths += 100;
            break;
        case JobStatus::Percentage:
            hundredths += std::min(status.percent(), 100);
            break;
        case JobStatus::None:
        case JobStatus::Interrupted:
            break;
        }
    }
    return int(hundredths / total);
}

void BatchRunner::onRowsRemoved(const QModelIndex &, int first, int last) {
    // Keep FItemIndex on the entry started last, or just before the entry that followed it
    // when that entry itself is gone, so that nothing is skipped or run twice.
    if (FItemIndex > last)
        FItemIndex -= last - first + 1;
    else if (FItemIndex >= first)
        FItemIndex = first - 1;
    if (isRunning())
        emit progressChanged();
}

#include "BatchRunner.h"

#include "ChildProcess.h"
#include "CommandLines.h"
#include "FileJoin.h"
#include "FlacPipes.h"
#include "JobList.h"
#include "Modes.h"
#include "OutputFolder.h"
#include "PipedAudioEnd.h"
#include "Platform.h"
#include "Progress.h"
#include "RestoredExtension.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// A name taken in the folder, by a file, a folder or a link that leads nowhere.
bool isThere(const QString &path) {
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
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
    : QObject(parent), m_jobs(jobs), m_tools(tools), m_currentOptions(std::move(currentOptions)) {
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
    };
    while (m_state == State::Running && mode && FItemIndex + 1 < m_jobs->count() &&
           runningCount() < jobs) {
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

bool BatchRunner::startEntry(int slot, const EntryPlan &plan) {
    Slot &s = m_slots[size_t(slot)];
    s.GListItem = m_jobs->reference(FItemIndex);
    s.plan = plan;
    if (plan.piped) {
        QStringList toolOutputs = plan.files;
        toolOutputs.removeAll(plan.selfExtractor.target);
        s.outputsBefore = FileStamps(toolOutputs);
    }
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
    // The tab active now decides, as with every option read when an entry ends.
    const BatchOptions options = m_currentOptions();
    const Mode *mode = modeOfTab(options.activeTab);
    bool selfExtractor =
        exitCode == 0 && s.GListItem.isValid() && mode && mode->wantsSelfExtractor(options);
    if (!selfExtractor)
        explainToolEnd(s, exitCode);
    m_jobs->appendLog(s.GListItem, s.tool->endDescription());
    if (s.plan.piped && !finishPiped(s, exitCode)) {
        selfExtractor = false;
        exitCode = exitCode != 0 ? exitCode : 1;
    }
    if (selfExtractor) {
        if (s.plan.piped)
            m_jobs->appendLog(
                s.GListItem,
                tr("自己展開実行ファイルが復元するのは、FLAC をデコードした WAV です"));
        if (!s.plan.selfExtractorCommand) {
            joinSelfExtractor(slot);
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
    else
        book(slot, exitCode != 0 ? JobStatus::Error : JobStatus::Done);
    continueOrEnd(options);
}

bool BatchRunner::finishPiped(Slot &slot, quint32 exitCode) {
    const PipedToolsEnd end{
        .succeeded = exitCode == 0,
        .broken = FBreakExec,
        .failedFeedersLine = slot.tool->feederSucceeded() ? QString() : slot.tool->feederMessage(),
    };
    const QPersistentModelIndex entry = slot.GListItem;
    return finishPipedAudio(*slot.plan.piped, slot.plan.toolOutput, slot.outputsBefore, end,
                            [this, entry](const QString &text, JobLog::Note kind) {
                                m_jobs->appendLog(entry, text, kind);
                            });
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
    book(slot, exitCode != 0 ? JobStatus::Interrupted : JobStatus::Done);
    continueOrEnd(m_currentOptions());
}

void BatchRunner::joinSelfExtractor(int slot) {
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
    book(slot, joined ? JobStatus::Done : JobStatus::Interrupted);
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
    m_state = State::Idle;
    emit breakReleased();
}

int BatchRunner::progressPercent() const {
    const int total = m_jobs->count();
    if (total == 0)
        return 0;
    // Every entry up to FItemIndex has been started or skipped. What came to an end of its own
    // counts whole, a running entry by its percentage, a broken-off one not at all: nothing came
    // of it.
    qint64 hundredths = 0;
    for (int row = 0; row <= FItemIndex && row < total; ++row) {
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

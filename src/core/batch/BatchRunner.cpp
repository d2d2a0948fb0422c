#include "BatchRunner.h"

#include "ChildProcess.h"
#include "CommandLines.h"
#include "FileJoin.h"
#include "JobList.h"
#include "Modes.h"
#include "OutputFolder.h"
#include "Platform.h"
#include "Progress.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The first slot's children keep the names they have always had.
QString slotName(const char *name, int slot) {
    const QString base = QString::fromLatin1(name);
    return slot == 0 ? base : QStringLiteral("%1_%2").arg(base).arg(slot + 1);
}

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

BatchRunner::BatchRunner(JobList *jobs, std::function<RunSettings()> currentSettings,
                         QObject *parent)
    : QObject(parent), m_jobs(jobs), m_currentSettings(std::move(currentSettings)) {
    for (int slot = 0; slot < MaxJobs; ++slot) {
        Slot &s = m_slots[size_t(slot)];
        s.tool = new ChildProcess(this);
        s.copy = new ChildProcess(this);
        s.tool->setObjectName(slotName("JvCreateProcess1", slot));
        s.copy->setObjectName(slotName("JvCreateProcess2", slot));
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
    startEntries(m_currentSettings());
    emit progressChanged();
}

void BatchRunner::startEntries(const RunSettings &settings) {
    const Mode *mode = modeOfTab(settings.activeTab);
    const int jobs = std::clamp(settings.jobs, MinJobs, MaxJobs);
    while (m_state == State::Running && mode && FItemIndex + 1 < m_jobs->count() &&
           runningCount() < jobs) {
        const QString input = m_jobs->entry(FItemIndex + 1).path();
        const std::optional<Command> command = mode->ExecCmd(settings, input);
        if (!command) {
            ++FItemIndex;
            skipEntry(tr("このモードで扱うのは %1 です")
                          .arg(mode->extensions.join(QStringLiteral(", "))));
            continue;
        }
        const OutputPlan plan = planEntry(*mode, settings, input, *command);
        if (plan.action == OutputPlan::Wait)
            break; // it starts when the entry writing the same file has ended
        ++FItemIndex;
        if (plan.action == OutputPlan::SkipExists || plan.action == OutputPlan::SkipRunning) {
            const QString reason = plan.action == OutputPlan::SkipExists
                                       ? tr("出力先にファイルがあります: %1")
                                       : tr("同じ出力先に書く項目が実行中です: %1");
            skipEntry(reason.arg(plan.file));
            continue;
        }
        const std::optional<QString> outputFolder = prepareOutputFolder(*mode, settings);
        if (!outputFolder)
            continue;
        const bool asBuilt = plan.file.isEmpty() && plan.replace;
        const Command chosen =
            asBuilt ? *command : *mode->ExecCmd(settings, input, {plan.file, plan.replace});
        const QString toolOutput =
            plan.files.isEmpty() ? mode->outputPath(input, *outputFolder) : plan.files.first();
        if (!startEntry(freeSlot(), chosen, toolOutput, plan))
            return;
    }
    if (m_state == State::Running && !childRunning())
        endBatch();
}

void BatchRunner::skipEntry(const QString &reason) {
    m_jobs->appendLog(m_jobs->reference(FItemIndex), reason);
    m_jobs->setStatus(FItemIndex, JobStatus::Skipped);
}

OutputPlan BatchRunner::planEntry(const Mode &mode, const RunSettings &settings,
                                  const QString &inputPath, const Command &command) const {
    // Sorvane knows nothing of what the user's own words write, and a check writes nothing.
    if (mode.writesNothing(settings) ||
        outputLeftToUser(command, inputPath, mode.outputFolderText(settings)))
        return {};
    const QString toolOutput =
        mode.outputPath(inputPath, mode.outputFolder(settings).value_or(QString()));
    const QStringList files = entryFiles(toolOutput, mode.wantsCorrectionFile(settings),
                                         mode.wantsSelfExtractor(settings));
    return planOutput(settings.existing, files, isThere,
                      [this](const QString &file) { return writtenByRunning(file); });
}

bool BatchRunner::writtenByRunning(const QString &file) const {
    return std::any_of(m_slots.begin(), m_slots.end(), [&file](const Slot &s) {
        return s.busy() && std::any_of(s.files.begin(), s.files.end(),
                                       [&file](const QString &f) { return sameFile(f, file); });
    });
}

bool BatchRunner::startEntry(int slot, const Command &command, const QString &toolOutput,
                             const OutputPlan &plan) {
    Slot &s = m_slots[size_t(slot)];
    s.GListItem = m_jobs->reference(FItemIndex);
    s.toolOutput = toolOutput;
    s.replace = plan.replace;
    s.files = plan.files;
    s.tool->setCommand(command);
    QString error;
    if (runLogged(s, s.tool, &error))
        return true;
    s.GListItem = QPersistentModelIndex();
    // No end event comes for it; the running ones finish, and Break releases the batch.
    halt();
    emit startFailed(error);
    return false;
}

std::optional<QString> BatchRunner::prepareOutputFolder(const Mode &mode,
                                                        const RunSettings &settings) {
    const QString folder = mode.outputFolder(settings).value_or(QString());
    QString reason;
    if (folder.isEmpty() || makeOutputFolder(folder, &reason))
        return folder;
    // The tool would fail on the missing folder, or worse, take it for a file name.
    m_jobs->appendLog(m_jobs->reference(FItemIndex), reason);
    m_jobs->setStatus(FItemIndex, JobStatus::Error);
    return std::nullopt;
}

void BatchRunner::onToolRead(int slot, const QString &line, bool finished) {
    // Read once for the status and for the log, which tells progress from the tool's messages.
    const QString digits = GetProgress(line);
    const QPersistentModelIndex &entry = m_slots[size_t(slot)].GListItem;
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
    const RunSettings settings = m_currentSettings();
    const Mode *mode = modeOfTab(settings.activeTab);
    const bool selfExtractor =
        exitCode == 0 && s.GListItem.isValid() && mode && mode->wantsSelfExtractor(settings);
    if (!selfExtractor)
        explainToolEnd(s, exitCode);
    m_jobs->appendLog(s.GListItem, s.tool->endDescription());
    if (selfExtractor) {
        const std::optional<Command> copy =
            SelfExtractorCmd(settings.tools, s.toolOutput, s.replace);
        if (!copy) {
            joinSelfExtractor(slot, SelfExtractorFilesFor(settings.tools, s.toolOutput), s.replace);
            continueOrEnd(settings);
            return;
        }
        s.copy->setCommand(*copy);
        QString error;
        if (runLogged(s, s.copy, &error))
            return; // the entry keeps its last percentage until the copy ends
        s.GListItem = QPersistentModelIndex();
        halt(); // as after a failed tool start
        emit errorOccurred(error);
        continueOrEnd(settings);
        return;
    }

    if (FBreakExec)
        book(slot, JobStatus::Interrupted);
    else
        book(slot, exitCode != 0 ? JobStatus::Error : JobStatus::Done);
    continueOrEnd(settings);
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
    if (exitCode == 0 || slot.files.isEmpty())
        return;
    const QString trouble = outputFolderTrouble(slot.files.first());
    if (!trouble.isEmpty())
        m_jobs->appendLog(slot.GListItem, trouble, JobLog::Note::Detail);
}

void BatchRunner::onCopyEnded(int slot, quint32 exitCode) {
    const Slot &s = m_slots[size_t(slot)];
    if (FBreakExec && exitCode != 0)
        noteStopped(s);
    m_jobs->appendLog(s.GListItem, s.copy->endDescription());
    book(slot, exitCode != 0 ? JobStatus::Interrupted : JobStatus::Done);
    continueOrEnd(m_currentSettings());
}

void BatchRunner::joinSelfExtractor(int slot, const SelfExtractorFiles &files, bool replace) {
    const QPersistentModelIndex &entry = m_slots[size_t(slot)].GListItem;
    m_jobs->appendLog(entry, tr("自己展開実行ファイルを作成: %1").arg(files.target));
    QString reason;
    const bool joined = joinFiles({files.stub, files.compressed}, files.target, replace, &reason);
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
    m_jobs->appendLog(slot.GListItem, QStringLiteral("$ ") + process->command().displayText());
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

void BatchRunner::continueOrEnd(const RunSettings &settings) {
    if (m_state == State::Running)
        startEntries(settings);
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
    int running = 0;
    qint64 hundredths = 0;
    for (const Slot &s : m_slots) {
        if (!s.busy() || !s.GListItem.isValid())
            continue;
        ++running;
        const JobStatus &status = m_jobs->entry(s.GListItem.row()).status;
        if (status.kind() == JobStatus::Percentage)
            hundredths += std::min(status.percent(), 100);
    }
    // Every entry up to FItemIndex has been started or skipped; those not running are done.
    hundredths += qint64(FItemIndex + 1 - running) * 100;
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

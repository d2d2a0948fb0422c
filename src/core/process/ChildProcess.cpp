#include "ChildProcess.h"

#include "Platform.h"
#include "Progress.h"

#include <QFileInfo>

namespace {

const QString RunningError =
    QStringLiteral("Cannot perform this operation when process is running");

bool fail(QString *errorMessage, const QString &message) {
    if (errorMessage)
        *errorMessage = message;
    return false;
}

QProcess *newProcess(const Command &command, Platform::ChildRole role, QObject *parent) {
    auto *process = new QProcess(parent);
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    process->setStandardInputFile(command.inputFile.isEmpty() ? QProcess::nullDevice()
                                                              : command.inputFile);
    Platform::prepareChild(*process, role);
    return process;
}

// Breaks the child off and waits for it, so that it cleans up after itself, before it is deleted
// (deleting a running QProcess kills it).
void breakAndDelete(QProcess *process) {
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        Platform::sendBreak(process->processId());
        process->waitForFinished(5000);
    }
    delete process;
}

} // namespace

ChildProcess::ChildProcess(QObject *parent) : QObject(parent) {}

ChildProcess::~ChildProcess() {
    // Every child gets the break before any is waited for.
    for (QProcess *process : {m_process.data(), m_feeder.process.data()}) {
        if (process) {
            process->disconnect(this);
            if (process->state() != QProcess::NotRunning)
                Platform::sendBreak(process->processId());
        }
    }
    breakAndDelete(m_process);
    breakAndDelete(m_feeder.process);
}

bool ChildProcess::run(QString *errorMessage) {
    if (state() == State::Running)
        return fail(errorMessage, RunningError);

    if (m_command.program.isEmpty())
        return fail(errorMessage, QStringLiteral("The command line is empty"));
    if (m_feeder.command && !m_command.inputFile.isEmpty())
        return fail(errorMessage, QStringLiteral("A fed program cannot read a file as its input"));

    // A new QProcess per run, so that a terminated() handler may start the next run at once.
    QProcess *process = newProcess(m_command, Platform::ChildRole::Tool, this);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // The pipe is made when the first of the two starts, so it is set up before either does.
    QProcess *feeder =
        m_feeder.command ? newProcess(*m_feeder.command, Platform::ChildRole::Feeder, this) : nullptr;
    if (feeder)
        feeder->setStandardOutputProcess(process);
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        const QString message = process->errorString();
        delete feeder;
        delete process;
        return fail(errorMessage, message);
    }
    m_feeder.exitCode = 0;
    m_feeder.followedTool = false;
    if (feeder && !startFeeder(feeder, process, errorMessage))
        return false;

    m_console = {Platform::toolOutputDecoder(m_command.program), ConsoleLine(), ConsoleMessage()};
    m_toolEnd.reset();
    m_endDescription.clear();
    m_process = process;
    connect(process, &QProcess::readyReadStandardOutput, this, &ChildProcess::readTool);
    connect(process, &QProcess::finished, this, &ChildProcess::onFinished);
    return true;
}

bool ChildProcess::startFeeder(QProcess *feeder, QProcess *tool, QString *errorMessage) {
    feeder->start(QIODevice::ReadOnly);
    if (!feeder->waitForStarted(-1)) {
        const QString message = feeder->errorString();
        // The tool waits for an input that never comes; deleting the feeder closes the pipe.
        delete feeder;
        breakAndDelete(tool);
        return fail(errorMessage, message);
    }
    m_feeder.process = feeder;
    m_feeder.console = {Platform::toolOutputDecoder(m_feeder.command->program), ConsoleLine(),
                        ConsoleMessage()};
    m_feeder.endDescription.reset();
    connect(feeder, &QProcess::readyReadStandardError, this, &ChildProcess::readFeeder);
    connect(feeder, &QProcess::finished, this, &ChildProcess::onFeederFinished);
    return true;
}

bool ChildProcess::closeApplication(QString *errorMessage) {
    if (state() != State::Running)
        return fail(errorMessage, QStringLiteral("Process is not running"));
    // The tool that writes the output first, so that it stops before its input runs dry and
    // takes the end of its input for the end of the audio.
    for (QProcess *process : {m_process.data(), m_feeder.process.data()}) {
        if (process && process->state() != QProcess::NotRunning &&
            !Platform::sendBreak(process->processId()))
            return fail(errorMessage, qt_error_string());
    }
    return true;
}

void ChildProcess::readSlices(QProcess *process, QProcess::ProcessChannel channel,
                              Console &console) {
    process->setReadChannel(channel);
    char buffer[SliceSize];
    for (;;) {
        const qint64 size = process->read(buffer, SliceSize);
        if (size <= 0)
            return;
        const QString text = console.decoder.decode(QByteArrayView(buffer, size));
        emitAll(console.lines.writeSlice(text), console);
    }
}

void ChildProcess::readFeeder() {
    readSlices(m_feeder.process, QProcess::StandardError, m_feeder.console);
}

QString ChildProcess::describeEnd(int exitCode, QProcess::ExitStatus exitStatus) {
    // A child killed by a signal has no exit code of its own; it must never read as success.
    // Qt gives what ended it in place of the exit code, which the log names.
    return exitStatus == QProcess::CrashExit ? Platform::forcedEndDescription(exitCode)
                                             : tr("終了コード %1").arg(quint32(exitCode));
}

void ChildProcess::onFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    readTool();
    if (auto last = m_console.lines.finish())
        emitAll({*last}, m_console);
    m_toolEnd = describeEnd(exitCode, exitStatus);
    m_exitCode = exitStatus == QProcess::CrashExit ? 255u : quint32(exitCode);
    // Asked of the system, since both ends may be reported at once: a feeder that outlives its
    // tool fails, if it does, on the pipe its tool closed.
    if (m_feeder.process && !m_feeder.endDescription &&
        Platform::isRunning(m_feeder.process->processId()))
        m_feeder.followedTool = true;
    endWhenBothHave();
}

void ChildProcess::onFeederFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    readFeeder();
    if (auto last = m_feeder.console.lines.finish())
        emitAll({*last}, m_feeder.console);
    m_feeder.endDescription = describeEnd(exitCode, exitStatus);
    m_feeder.exitCode = exitStatus == QProcess::CrashExit ? 255u : quint32(exitCode);
    if (exitStatus == QProcess::CrashExit && Platform::diedOfClosedPipe(exitCode))
        m_feeder.followedTool = true;
    endWhenBothHave();
}

void ChildProcess::endWhenBothHave() {
    if (!m_toolEnd || (m_feeder.process && !m_feeder.endDescription))
        return;
    for (QProcess *process : {m_process.data(), m_feeder.process.data()}) {
        if (process) {
            process->disconnect(this);
            process->deleteLater();
        }
    }
    m_process = nullptr;
    const bool fed = m_feeder.process;
    m_feeder.process = nullptr;
    const auto name = [](const Command &command) {
        return QFileInfo(command.typedProgram()).fileName();
    };
    m_endDescription = fed ? tr("%1: %2、%3: %4")
                                 .arg(name(*m_feeder.command), *m_feeder.endDescription,
                                      name(m_command), *m_toolEnd)
                           : *m_toolEnd;
    // The tool's failure first: it says why the output is missing.
    emit terminated(m_exitCode != 0 ? m_exitCode : m_feeder.exitCode);
}

void ChildProcess::emitAll(const QList<ConsoleDelivery> &deliveries, Console &console) {
    for (const ConsoleDelivery &delivery : deliveries) {
        if (delivery.finished)
            console.message.read(delivery.line, !GetProgress(delivery.line).isEmpty());
        emit read(delivery.line, delivery.finished);
    }
}

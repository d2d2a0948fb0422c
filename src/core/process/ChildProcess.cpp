#include "ChildProcess.h"

#include "Platform.h"

namespace {

const QString RunningError =
    QStringLiteral("Cannot perform this operation when process is running");

bool fail(QString *errorMessage, const QString &message) {
    if (errorMessage)
        *errorMessage = message;
    return false;
}

} // namespace

ChildProcess::ChildProcess(QObject *parent) : QObject(parent) {}

ChildProcess::~ChildProcess() {
    // Deleting a running QProcess kills the child, which would leave its partial output behind;
    // the break first lets the tool clean up after itself.
    if (m_process) {
        m_process->disconnect(this);
        Platform::sendBreak(m_process->processId());
        m_process->waitForFinished(5000);
        delete m_process;
    }
}

bool ChildProcess::run(QString *errorMessage) {
    if (state() == State::Running)
        return fail(errorMessage, RunningError);

    if (m_command.program.isEmpty())
        return fail(errorMessage, QStringLiteral("The command line is empty"));

    // A new QProcess per run, so that a terminated() handler may start the next run at once.
    auto *process = new QProcess(this);
    process->setProgram(m_command.program);
    process->setArguments(m_command.arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::MergedChannels);
    Platform::prepareChild(*process);
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        const QString message = process->errorString();
        delete process;
        return fail(errorMessage, message);
    }

    m_decoder = Platform::toolOutputDecoder();
    m_console = ConsoleLine();
    m_process = process;
    connect(process, &QProcess::readyReadStandardOutput, this, &ChildProcess::readSlices);
    connect(process, &QProcess::finished, this, &ChildProcess::onFinished);
    return true;
}

bool ChildProcess::closeApplication(QString *errorMessage) {
    if (state() != State::Running)
        return fail(errorMessage, QStringLiteral("Process is not running"));
    if (!Platform::sendBreak(m_process->processId()))
        return fail(errorMessage, qt_error_string());
    return true;
}

void ChildProcess::readSlices() {
    char buffer[SliceSize];
    for (;;) {
        const qint64 size = m_process->read(buffer, SliceSize);
        if (size <= 0)
            return;
        const QString text = m_decoder.decode(QByteArrayView(buffer, size));
        emitAll(m_console.writeSlice(text));
    }
}

void ChildProcess::onFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    QProcess *process = m_process;
    readSlices();
    if (auto last = m_console.finish())
        emitAll({*last});

    m_process = nullptr;
    process->disconnect(this);
    process->deleteLater();
    // A child killed by a signal has no exit code of its own; it must never read as success.
    // Qt gives what ended it in place of the exit code, which the log names.
    const bool crashed = exitStatus == QProcess::CrashExit;
    m_endDescription = crashed ? Platform::forcedEndDescription(exitCode)
                               : tr("終了コード %1").arg(quint32(exitCode));
    emit terminated(crashed ? 255u : quint32(exitCode));
}

void ChildProcess::emitAll(const QList<ConsoleDelivery> &deliveries) {
    for (const ConsoleDelivery &delivery : deliveries)
        emit read(delivery.line, delivery.finished);
}

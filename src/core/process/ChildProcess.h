#pragma once

#include "Command.h"
#include "ConsoleLine.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>

// Runs one console program at a time, hidden, with its standard output and standard error merged
// and read as console lines, and reports its end exactly once per started run. Standard input is
// the null device, so a tool that asks a question fails instead of waiting for ever.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    enum class State { Ready, Running };

    explicit ChildProcess(QObject *parent = nullptr);
    ~ChildProcess() override;

    // What the next run starts; no shell is involved.
    void setCommand(const Command &command) { m_command = command; }
    const Command &command() const { return m_command; }

    // Starts the child and returns at once. Fails while running, or with the system's text when
    // the child cannot be started; no terminated() follows a failed run.
    [[nodiscard]] bool run(QString *errorMessage);
    State state() const { return m_process ? State::Running : State::Ready; }

    // How the last run ended, for its log: the exit code, or what ended the child by force.
    const QString &endDescription() const { return m_endDescription; }

    // Asks the child to break off, as Ctrl-C would; neither waits nor kills. Fails when idle.
    [[nodiscard]] bool closeApplication(QString *errorMessage);

signals:
    // The current console line, at every line feed and at the end of every slice read;
    // finished once the child has ended it: at a line feed, or at the end of its output.
    void read(const QString &line, bool finished);
    // After every read() of the run, with the component already Ready.
    void terminated(quint32 exitCode);

private:
    static constexpr qint64 SliceSize = 1024;

    void readSlices();
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void emitAll(const QList<ConsoleDelivery> &deliveries);

    Command m_command;

    QPointer<QProcess> m_process; // set while running
    QStringDecoder m_decoder;
    ConsoleLine m_console;
    QString m_endDescription;
};

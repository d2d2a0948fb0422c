#pragma once

#include "Command.h"
#include "ConsoleLine.h"
#include "ConsoleMessage.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>

#include <optional>

// Runs one console program at a time, hidden, with its standard output and standard error merged
// and read as console lines, each program's in the encoding it writes, and reports its end exactly
// once per started run. Standard input is the command's input file, or else the null device, so a
// tool that asks a question fails instead of waiting for ever, unless a feeder runs with it: a
// second program whose standard output is the first one's standard input, and whose standard
// error is read as its console lines. A run with a feeder ends when both have.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    enum class State { Ready, Running };

    explicit ChildProcess(QObject *parent = nullptr);
    ~ChildProcess() override;

    // What the next run starts; no shell is involved. Each run starts its own command and feeder,
    // so that setting them is all a later run needs.
    void setCommand(const Command &command, const std::optional<Command> &feeder = std::nullopt) {
        m_command = command;
        m_feeder.command = feeder;
    }
    const Command &command() const { return m_command; }
    const std::optional<Command> &feeder() const { return m_feeder.command; }

    // Starts the child and returns at once. Fails while running, for a fed command with an input
    // file, or with the system's text when the child cannot be started (an input file that cannot
    // be opened included); no terminated() follows a failed run.
    [[nodiscard]] bool run(QString *errorMessage);
    State state() const { return m_process ? State::Running : State::Ready; }

    // How the last run ended, for its log: the exit code, or what ended the child by force; with
    // a feeder, how each ended.
    const QString &endDescription() const { return m_endDescription; }
    // Whether the last run's tool, and its feeder, ended with an exit code of 0; the feeder's is
    // true when it had none.
    bool toolSucceeded() const { return m_exitCode == 0; }
    bool feederSucceeded() const { return m_feeder.exitCode == 0; }
    // The last message the last run's tool, or its feeder, printed (see ConsoleMessage); empty
    // when it printed none.
    QString toolMessage() const { return m_console.message.text(); }
    QString feederMessage() const { return m_feeder.console.message.text(); }
    // Whether the last run's feeder ended after its tool, on the pipe that closed with it (it
    // died of it, or ran on when the tool's end came), so that a failure of the feeder follows
    // from its tool's and does not say why the run failed.
    bool feederFollowedTool() const { return m_feeder.followedTool; }

    // Asks the child and its feeder to break off, as Ctrl-C would; neither waits nor kills. Fails
    // when idle.
    [[nodiscard]] bool closeApplication(QString *errorMessage);

signals:
    // The current console line, at every line feed and at the end of every slice read;
    // finished once the child has ended it: at a line feed, or at the end of its output.
    void read(const QString &line, bool finished);
    // After every read() of the run, with the component already Ready.
    void terminated(quint32 exitCode);

private:
    static constexpr qint64 SliceSize = 1024;

    // A program's output as console lines, and the message they say last.
    struct Console {
        QStringDecoder decoder;
        ConsoleLine lines;
        ConsoleMessage message;
    };
    struct Feeder {
        std::optional<Command> command;
        QPointer<QProcess> process; // set while running
        Console console;
        quint32 exitCode = 0;
        bool followedTool = false;
        std::optional<QString> endDescription; // once it has ended
    };

    bool startFeeder(QProcess *feeder, QProcess *tool, QString *errorMessage);
    // Reads what the process has written on channel.
    void readSlices(QProcess *process, QProcess::ProcessChannel channel, Console &console);
    void readTool() { readSlices(m_process, QProcess::StandardOutput, m_console); }
    void readFeeder();
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onFeederFinished(int exitCode, QProcess::ExitStatus exitStatus);
    // Reports the run's end once the tool and its feeder have both ended.
    void endWhenBothHave();
    void emitAll(const QList<ConsoleDelivery> &deliveries, Console &console);
    static QString describeEnd(int exitCode, QProcess::ExitStatus exitStatus);

    Command m_command;

    QPointer<QProcess> m_process; // set while the tool or its feeder runs
    Console m_console;
    std::optional<QString> m_toolEnd; // how the tool ended, once it has
    quint32 m_exitCode = 0;           // the tool's
    Feeder m_feeder;
    QString m_endDescription;
};

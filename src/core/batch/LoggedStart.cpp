/*
 * Starts a child process and records its command line, then the error where the start failed;
 * errorMessage is read in that case, so it must not be null.
 */
#include "LoggedStart.h"

#include "ChildProcess.h"

#include <QCoreApplication>

QString commandLineNote(const ChildProcess &child) {
    const QString feeder =
        child.feeder() ? child.feeder()->displayText() + QStringLiteral(" | ") : QString();
    return QStringLiteral("$ ") + feeder + child.command().displayText();
}

bool startLogged(ChildProcess &child, const LogNote &log, QString *errorMessage) {
    const bool started = child.run(errorMessage);
    // Logged for a failed start too, so the error that follows has its command above it.
    log(commandLineNote(child), JobLog::Note::Plain);
    if (!started)
        log(QCoreApplication::translate("LoggedStart", "起動できません: %1").arg(*errorMessage),
            JobLog::Note::Plain);
    return started;
}

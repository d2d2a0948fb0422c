/*
 * Chooses the settings path when compiled: on Windows beside the program under its base name,
 * elsewhere a fixed file below the user's configuration folder.
 */
#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

QString settingsFilePath() {
#ifdef Q_OS_WIN
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() +
           QStringLiteral(".ini");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/sorvane/sorvane.ini");
#endif
}

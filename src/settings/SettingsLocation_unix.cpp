/*
 * Builds one fixed path under the user's configuration folder, which both functions return.
 */
#include "SettingsLocation.h"

#include <QStandardPaths>

QString settingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/sorvane/sorvane.ini");
}

QString windowSettingsFilePath() {
    return settingsFilePath();
}

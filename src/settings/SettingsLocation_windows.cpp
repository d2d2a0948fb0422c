#include "SettingsLocation.h"
#include "WindowsSettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Tried rather than read from permissions or attributes, which do not tell it on Windows: the
// read-only attribute does not keep files out of a folder, an access list of Program Files does.
bool canMakeFileIn(const QString &folder) {
    QTemporaryFile probe(folder + QStringLiteral("/.sorvane-XXXXXX"));
    return probe.open();
}

} // namespace

QString settingsFileFor(const QString &programFile, const QString &userFolder) {
    const QFileInfo program(programFile);
    const QString name = program.completeBaseName() + QStringLiteral(".ini");
    const QString beside = program.absolutePath() + QLatin1Char('/') + name;
    if (userFolder.isEmpty())
        return beside;
    const QString own = userFolder + QStringLiteral("/Sorvane/") + name;
    const bool writable = canMakeFileIn(program.absolutePath());
    if (writable && QFileInfo::exists(beside))
        return beside;
    if (!writable || QFileInfo::exists(own))
        return own;
    return beside;
}

QString settingsFilePath() {
    return settingsFileFor(QCoreApplication::applicationFilePath(),
                           QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")));
}

QString windowSettingsFilePath() {
    // Named after the window's program, which sits in the same folder.
    return settingsFileFor(QCoreApplication::applicationDirPath() + QStringLiteral("/Sorvane.exe"),
                           QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")));
}

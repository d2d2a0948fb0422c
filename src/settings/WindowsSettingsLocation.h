#pragma once

#include <QString>

// The settings file settingsFilePath() chooses on Windows for the program at programFile, with
// userFolder the user's application data (%APPDATA%, with '/' separators; empty when unknown):
// - the file beside the program, where it is there and a file can be made in its folder;
// - else Sorvane\ in userFolder, where a file is there already or none can be made beside the
//   program (Program Files);
// - else the file beside the program, which a first save makes.
QString settingsFileFor(const QString &programFile, const QString &userFolder);

#pragma once

#include <QString>

// Where the settings live. On Linux sorvane/sorvane.ini in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), because an installed program's folder is not writable. On
// Windows beside the executable with the extension ".ini" where that folder can be written, so
// that a copy unpacked anywhere keeps its settings with it; under Program Files and wherever
// else it cannot, in Sorvane\ of the user's application data (%APPDATA%) under the same name.
QString settingsFilePath();

// The window's settings file as another program of Sorvane's reads it, sorvane-batch beside
// Sorvane.exe on Windows: the file settingsFilePath() gives the window itself.
QString windowSettingsFilePath();

#pragma once

#include <QString>

// Where the settings live: beside the executable with the extension ".ini" on Windows, elsewhere
// sorvane/sorvane.ini in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config),
// because an installed program's folder is not writable.
QString settingsFilePath();

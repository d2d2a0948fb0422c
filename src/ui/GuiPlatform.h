#pragma once

// Sets the options of Qt's platform plugin that this system needs, before the application object
// exists; a -platform argument given to the program still wins.
void chooseGuiPlatformOptions();

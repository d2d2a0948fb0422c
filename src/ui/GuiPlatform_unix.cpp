#include "GuiPlatform.h"

// Qt's own choices serve here.
void chooseGuiPlatformOptions() {}

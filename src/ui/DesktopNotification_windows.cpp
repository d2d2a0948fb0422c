#include "DesktopNotification.h"

// The taskbar button's flash (QApplication::alert) is how Windows draws attention to a window;
// its toasts need an application identity the program does not register.
void showDesktopNotification(const QString &) {}

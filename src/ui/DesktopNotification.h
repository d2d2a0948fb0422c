#pragma once

#include <QString>

// Shows text in a notification of the desktop, where it has a service for them; where it has
// none, nothing happens and nothing is said. Returns at once, without waiting for an answer.
void showDesktopNotification(const QString &text);

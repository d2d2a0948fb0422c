#include "DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

// Through the freedesktop notification service on the session bus. The bus is first reached
// here, so a start of the program never waits for it.
void showDesktopNotification(const QString &text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The desktop entry lets the desktop show our name and icon and group the notifications.
    const QVariantMap hints = {
        {QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()}};
    notify << QGuiApplication::applicationDisplayName() << quint32(0) << QStringLiteral("sorvane")
           << text << QString() << QStringList() << hints << qint32(-1);
    // Sent without waiting for the answer, which is of no use here: an error, where no service
    // answers, goes unread.
    bus.send(notify);
}

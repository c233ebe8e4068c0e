// Routing a message to the tray's balloon or the desktop's notification service.
#include "ui/notifier.h"

#include "platform/platform.h"

#include <QTimer>

Notifier::Notifier(QObject* parent)
    : QObject(parent)
{
}

void Notifier::setTrayIcon(QSystemTrayIcon* icon)
{
    tray = icon;
    platform::Notifications* desktop = platform::services().notifications;
    // Asked once, when the tray icon is made, as the toolkit itself decides then.
    ownBalloons = icon && !(desktop && desktop->servesTray());
}

Notifier::Route Notifier::notify(
    const QString& title, const QString& text, Kind kind, int displayMs)
{
    // A tray icon shows its balloons only while it is itself shown, that is while the window
    // is hidden in the tray; otherwise they would be lost.
    if (ownBalloons && tray && tray->isVisible() && QSystemTrayIcon::supportsMessages()) {
        pending = Balloon { title, text,
            kind == Kind::Information ? QSystemTrayIcon::Information : QSystemTrayIcon::Warning,
            displayMs };
        placeWait.start();
        deliverBalloon();
        return Route::Tray;
    }
    platform::Notifications* desktop = platform::services().notifications;
    if (desktop && desktop->show(platform::Notice { title, text, kind == Kind::Refusal }))
        return Route::Desktop;
    return Route::Nowhere;
}

void Notifier::deliverBalloon()
{
    if (!pending || !tray)
        return;
    // Until the tray has placed a freshly shown icon, the icon lies at the screen's top-left
    // corner, and the balloon would point there. Trays that tell no place at all give an empty
    // geometry; an icon that really sits in the corner gets its message after a second.
    const QRect place = tray->geometry();
    if (!place.isEmpty() && place.topLeft() == QPoint(0, 0) && !placeWait.hasExpired(1000)) {
        QTimer::singleShot(50, this, &Notifier::deliverBalloon);
        return;
    }
    const Balloon balloon = *pending;
    pending.reset();
    tray->showMessage(balloon.title, balloon.text, balloon.icon, balloon.displayMs);
}

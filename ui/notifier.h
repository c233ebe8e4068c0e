// Messages for a user who may not be watching the window: the tray's balloon where it can show
// one, the desktop's notification service otherwise.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <optional>

class Notifier : public QObject {
    Q_OBJECT

public:
    enum class Kind {
        Information,
        Warning,
        // A task the system refused: the desktop keeps it on screen until it is seen.
        Refusal,
    };
    // Where a message went. Nowhere: neither a showing tray icon nor a notification service;
    // the caller's status line and tool tip are then all that carry it.
    enum class Route { Tray, Desktop, Nowhere };

    explicit Notifier(QObject* parent = nullptr);

    // The program's tray icon, or null without a tray. Its balloons are used while it shows,
    // where the tray draws them itself.
    void setTrayIcon(QSystemTrayIcon* icon);

    // Returns at once, whatever answers or does not. A newer message takes the place of an
    // older one not yet shown, and of the program's previous desktop notice.
    Route notify(const QString& title, const QString& text, Kind kind = Kind::Information,
        int displayMs = kReadableMs);

    // Long enough to read a balloon; Windows shows none for less.
    static constexpr int kReadableMs = 10000;

private:
    void deliverBalloon();

    struct Balloon {
        QString title;
        QString text;
        QSystemTrayIcon::MessageIcon icon;
        int displayMs;
    };
    QPointer<QSystemTrayIcon> tray;
    // False where the tray's balloons would reach the desktop's notification service under
    // the toolkit's name: the program's notices go there the program's own way instead.
    bool ownBalloons = false;
    std::optional<Balloon> pending;
    QElapsedTimer placeWait;
};

// Start, Pause/Resume and Stop in the tray icon's menu, doing what the window's buttons do.
#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;

class TrayCommands : public QObject {
    Q_OBJECT

public:
    // Adds the three entries to the top of `menu`. Each presses the window's own button, so the
    // window's rules hold (a locked window refuses Pause and Stop), and each is enabled exactly
    // when its button is; `taskText` names what Start would start.
    TrayCommands(QMenu* menu, QAbstractButton* start, QAbstractButton* pause,
        QAbstractButton* stop, std::function<QString()> taskText);

    QAction* startAction() const { return start; }
    QAction* pauseAction() const { return pause; }
    QAction* stopAction() const { return stop; }

    // Brings texts and enabled states up to date (after a language change, say).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A paused run: Start resumes it, Stop ends it.
    bool isPaused() const;

    QAbstractButton* startButton;
    QAbstractButton* pauseButton;
    QAbstractButton* stopButton;
    std::function<QString()> taskText;
    QAction* start;
    QAction* pause;
    QAction* stop;
};

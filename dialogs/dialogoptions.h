// The options dialog: the language and the start with the session take effect at the click,
// everything else when it closes.
#pragma once

#include <QDialog>

namespace Ui {
class DialogOptions;
}

class DialogOptions : public QDialog {
    Q_OBJECT

public:
    DialogOptions(QWidget* parent, Qt::WindowFlags flags);
    // Stores what the dialog shows, however it was closed: there is no cancel.
    ~DialogOptions() override;

    Ui::DialogOptions* form() const { return ui; }

public slots:
    void retranslate();
    void checkUpdate();
    // Writes or removes the autostart entry as the box now says; a failure is told at once and
    // the box goes back.
    void applyAutostart(bool on);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The 24-hour box is English's choice; the other languages always use that clock, shown
    // checked and disabled while the user's own choice is kept for English.
    void showClockChoice();
    // In a build without an update server, tells on the disabled update controls why.
    void explainUpdates();
    // On a disabled tracker box, tells why the user cannot change it.
    void explainTracker();

    Ui::DialogOptions* ui = nullptr;
    bool clock24hChoice = false;
    // What the tracker box showed at the start: only a change is written.
    bool trackerShown = false;
};

// Restoring the main window from the settings, and saving it back at exit.
#include "scheduler/maindialog.h"

#include "app/settingsstore.h"
#include "scheduler/schedulerlogic.h"
#include "ui_maindialog.h"

#include <QMessageBox>

namespace {

// Copies the stored settings into the window's controls and members, and copies them back in the
// same text forms and units. Both directions work on the store behind globalSettings, which must
// exist before either runs. A stored mode, time or opacity that cannot be used falls back to a
// fixed choice or leaves the control as it was. The setters change values in memory; the file
// itself is written by the store's own save().
int indexForChoice(const QComboBox* combo, int value)
{
    const int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly);
    return (index < 0 || index > combo->count() - 1) ? 0 : index;
}

// With nothing selected the index is -1, the item data is empty and the answer is 0.
int choiceOf(const QComboBox* combo)
{
    return combo->itemData(combo->currentIndex(), Qt::UserRole).toInt();
}

} // namespace

void MainDialog::restoreFromSettings()
{
    SettingsStore& s = *globalSettings;

    // The stored number is the entry's data, not its position, so entries can be reordered without
    // changing a saved choice.
    ui->comboBoxEvent->setCurrentIndex(
        indexForChoice(ui->comboBoxEvent, s.getInt(QStringLiteral("event_mode"))));
    ui->comboBoxTask->setCurrentIndex(
        indexForChoice(ui->comboBoxTask, s.getInt(QStringLiteral("task_mode"))));
    ui->slider_Cpu->setValue(s.getInt(QStringLiteral("threshold_cpu")));
    ui->sliderNetwork->setValue(s.getInt(QStringLiteral("threshold_net")));
    // Stored in thousandths: 2000 becomes 2.0 in the box. Saving multiplies by 1000 again, so both
    // factors must change together.
    ui->spinBoxBandwidth->setValue(s.getInt(QStringLiteral("bandwidth")) * 0.001);
    ui->spinBoxTimeCondition->setValue(s.getInt(QStringLiteral("idle_time")));
    onTop = s.getBool(QStringLiteral("stay_on_top"));
    opacityLevel = s.getInt(QStringLiteral("opacity"));

    const QTime eventTime
        = QTime::fromString(s.getString(QStringLiteral("event_time")), QStringLiteral("hh:mm:ss"));
    // A text such as "25:00:00" gives an invalid time, and the form's own time stays.
    if (eventTime.isValid())
        ui->timeEditEvent->setTime(eventTime);
    const QTime wakeupTime
        = QTime::fromString(s.getString(QStringLiteral("wakeup_time")), QStringLiteral("hh:mm:ss"));
    if (wakeupTime.isValid())
        ui->timeEditWakeup->setTime(wakeupTime);

    // Fields the scan does not reach keep what the form shows.
    int full[4] = { ui->spinBoxDay->value(), ui->spinBoxHour->value(), ui->spinBoxMin->value(),
        ui->spinBoxSec->value() };
    scheduler::scanIntegers(
        s.getString(QStringLiteral("event_time_full")), QLatin1Char(':'), 4, full);
    ui->spinBoxDay->setValue(full[0]);
    ui->spinBoxHour->setValue(full[1]);
    ui->spinBoxMin->setValue(full[2]);
    ui->spinBoxSec->setValue(full[3]);

    // The text holds the slider value and the unit's position: "30|1" sets the slider to 30 and
    // picks the second unit.
    int easy[2] = { ui->sliderTime->value(), ui->comboBoxUnit->currentIndex() };
    scheduler::scanIntegers(
        s.getString(QStringLiteral("event_time_easy")), QLatin1Char('|'), 2, easy);
    ui->sliderTime->setValue(easy[0]);
    ui->comboBoxUnit->setCurrentIndex(
        (easy[1] < 0 || easy[1] > ui->comboBoxUnit->count() - 1) ? 0 : easy[1]);

    ui->lineEditFilePath->setText(s.getString(QStringLiteral("execute_file_path")));

    audioFilePath = s.getString(QStringLiteral("audio_file_path"));
    // The word "default" is a marker, not a path, so it skips setAudioFile. Any path that
    // setAudioFile refuses ends at the default too, and the next save then stores "default".
    if (audioFilePath == QLatin1String("default") || !setAudioFile(audioFilePath))
        buttonDefaultAlarmClicked();

    // A missing number has a default, but an unreadable one arrives as 0, which would make the
    // window fully transparent. The four levels are quarters: 2 gives 0.5 and 4 gives 1.0.
    if (opacityLevel < 1 || opacityLevel > 4)
        opacityLevel = 4;
    setWindowOpacity(opacityLevel * 0.25);

    // Qt hides a visible window when its flags change, so a window already on screen needs show()
    // afterwards.
    if (onTop) {
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
        ui->buttonOnTop->setChecked(true);
    }
}

void MainDialog::saveToSettings()
{
    SettingsStore& s = *globalSettings;

    if (s.getBool(QStringLiteral("first_start"))) {
        const QString text = QStringLiteral("<b>") + tr("Please make a donation")
            + QStringLiteral("</b>, ")
            + tr("if you like this software and want to keep our service alive.")
            + QStringLiteral(" <b>") + tr("This message won't show up again.")
            + QStringLiteral("</b> ")
            + tr("You still can find a link to our website in the info dialog.")
            + QStringLiteral(" <b>") + tr("Thank you!") + QStringLiteral("</b>");
        QMessageBox::information(
            this, tr("First start notice!"), text, QMessageBox::Ok, QMessageBox::NoButton);
        (void)platform::services().shell->open(QStringLiteral(VESPERON_DONATION_URL), QString());
        // Cleared only after the message was shown. If the store has nowhere to save, the flag is
        // lost and the message returns on the next start.
        s.setBool(QStringLiteral("first_start"), false);
    }

    s.setBool(QStringLiteral("stay_on_top"), onTop);
    s.setInt(QStringLiteral("event_mode"), choiceOf(ui->comboBoxEvent));
    s.setInt(QStringLiteral("task_mode"), choiceOf(ui->comboBoxTask));
    s.setInt(QStringLiteral("threshold_cpu"), ui->slider_Cpu->value());
    s.setInt(QStringLiteral("threshold_net"), ui->sliderNetwork->value());
    s.setInt(QStringLiteral("bandwidth"), int(ui->spinBoxBandwidth->value() * 1000));
    s.setInt(QStringLiteral("opacity"), opacityLevel);
    s.setInt(QStringLiteral("idle_time"), ui->spinBoxTimeCondition->value());
    s.setString(QStringLiteral("wakeup_time"),
        ui->timeEditWakeup->time().toString(QStringLiteral("hh:mm:ss")));
    s.setString(QStringLiteral("event_time"),
        ui->timeEditEvent->time().toString(QStringLiteral("hh:mm:ss")));
    s.setString(QStringLiteral("event_time_full"),
        QStringLiteral("%1:%2:%3:%4")
            .arg(ui->spinBoxDay->value())
            .arg(ui->spinBoxHour->value())
            .arg(ui->spinBoxMin->value())
            .arg(ui->spinBoxSec->value()));
    // Unlike the two modes, the unit is saved by position, so reordering the unit entries changes
    // what an existing file means.
    s.setString(QStringLiteral("event_time_easy"),
        QStringLiteral("%1|%2").arg(ui->sliderTime->value()).arg(ui->comboBoxUnit->currentIndex()));
    s.setString(QStringLiteral("audio_file_path"), audioFilePath);
    s.setString(QStringLiteral("execute_file_path"), ui->lineEditFilePath->text());
}

// Restoring the main window from the settings, and saving it back at exit.
#include "dialogs/links.h"
#include "scheduler/schedulerlogic.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "ui/maindialog.h"
#include "ui_maindialog.h"

#include <QMessageBox>

namespace {

// Moves the main window's state between its widgets and the settings store, with one method for
// each direction. The two must agree on keys, units and text formats, since what saveToSettings
// writes is what restoreFromSettings parses at the next start. Event and task are stored as the
// combo entry's user data and not its position, so reordering the list does not change a saved
// choice. A value the list lacks selects the first entry.
int indexForChoice(const QComboBox* combo, int value)
{
    const int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly);
    return (index < 0 || index > combo->count() - 1) ? 0 : index;
}

// With nothing selected the item data is invalid and toInt gives 0.
int choiceOf(const QComboBox* combo)
{
    return combo->itemData(combo->currentIndex(), Qt::UserRole).toInt();
}

} // namespace

void MainDialog::restoreFromSettings()
{
    SettingsStore& s = *globalSettings;

    ui->comboBoxEvent->setCurrentIndex(
        indexForChoice(ui->comboBoxEvent, s.getInt(keys::eventMode)));
    const int storedTask = s.getInt(keys::taskMode);
    ui->comboBoxTask->setCurrentIndex(indexForChoice(ui->comboBoxTask, storedTask));
    if (ui->comboBoxTask->findData(storedTask, Qt::UserRole, Qt::MatchExactly) < 0)
        unofferedStoredTask = storedTask;
    else
        unofferedStoredTask.reset();
    ui->slider_Cpu->setValue(s.getInt(keys::thresholdCpu));
    ui->sliderNetwork->setValue(s.getInt(keys::thresholdNet));
    ui->spinBoxBandwidth->setValue(s.getInt(keys::bandwidth) * 0.001);
    ui->spinBoxTimeCondition->setValue(s.getInt(keys::idleTime));
    // Where the pin cannot work the window is not pinned, whatever an X11 session saved.
    onTop = pinAvailable && s.getBool(keys::stayOnTop);
    opacityLevel = s.getInt(keys::opacity);

    const QTime eventTime
        = QTime::fromString(s.getString(keys::eventTime), QStringLiteral("hh:mm:ss"));
    if (eventTime.isValid())
        ui->timeEditEvent->setTime(eventTime);
    // Anything but a day in the stored pattern leaves the day to follow the time.
    setEventDate(QDate::fromString(s.getString(keys::timeOfDayDate), QStringLiteral("yyyy-MM-dd")));
    dropPickedDayIfGone();
    const QTime wakeupTime
        = QTime::fromString(s.getString(keys::wakeupTime), QStringLiteral("hh:mm:ss"));
    if (wakeupTime.isValid())
        ui->timeEditWakeup->setTime(wakeupTime);

    // Fields the scan does not reach keep what the form shows.
    int full[4] = { ui->spinBoxDay->value(), ui->spinBoxHour->value(), ui->spinBoxMin->value(),
        ui->spinBoxSec->value() };
    scheduler::scanIntegers(s.getString(keys::eventTimeFull), QLatin1Char(':'), 4, full);
    ui->spinBoxDay->setValue(full[0]);
    ui->spinBoxHour->setValue(full[1]);
    ui->spinBoxMin->setValue(full[2]);
    ui->spinBoxSec->setValue(full[3]);

    int easy[2] = { ui->sliderTime->value(), ui->comboBoxUnit->currentIndex() };
    scheduler::scanIntegers(s.getString(keys::eventTimeEasy), QLatin1Char('|'), 2, easy);
    ui->sliderTime->setValue(easy[0]);
    ui->comboBoxUnit->setCurrentIndex(
        (easy[1] < 0 || easy[1] > ui->comboBoxUnit->count() - 1) ? 0 : easy[1]);

    ui->lineEditFilePath->setText(s.getString(keys::executeFilePath));

    restoreAudioFile(s.getString(keys::audioFilePath), true);

    if (opacityLevel < 1 || opacityLevel > 4)
        opacityLevel = 4;
    setWindowOpacity(opacityLevel * 0.25);

    if (onTop) {
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
        ui->buttonOnTop->setChecked(true);
    }
}

void MainDialog::showFirstStartNotice()
{
    // The notice asks for a donation and opens the page: a build without one has nothing to say.
    if (links::donationPage().isEmpty()) {
        globalSettings->setBool(keys::firstStart, false);
        return;
    }
    // A sentence is one text, with its markup: the languages order its parts and punctuate
    // them in their own ways.
    const QString text
        = tr("<b>Please make a donation</b>, if you like this software and want to keep our "
             "service alive.")
        + QStringLiteral(" <b>") + tr("This message won't show up again.") + QStringLiteral("</b> ")
        + tr("You still can find a link to our website in the info dialog.")
        + QStringLiteral(" <b>") + tr("Thank you!") + QStringLiteral("</b>");
    QMessageBox::information(
        this, tr("First start notice!"), text, QMessageBox::Ok, QMessageBox::NoButton);
    (void)platform::services().shell->open(links::donationPage(), QString());
    globalSettings->setBool(keys::firstStart, false);
}

void MainDialog::saveNow()
{
    // A run from outside shows its own choices; the user's go to the file.
    if (keptChoices) {
        const FormChoices shown = formChoices();
        showChoices(*keptChoices);
        saveToSettings();
        showChoices(shown);
    } else {
        saveToSettings();
    }
    globalSettings->save();
}

void MainDialog::saveToSettings()
{
    SettingsStore& s = *globalSettings;
    // Only a save made as the session ends finds a run still on and worth telling of.
    if (!sessionEnding)
        s.setBool(keys::runEndedWithSession, false);

    // The choice made where the pin works is kept for the next such session.
    if (pinAvailable)
        s.setBool(keys::stayOnTop, onTop);
    s.setInt(keys::eventMode, choiceOf(ui->comboBoxEvent));
    s.setInt(keys::taskMode, unofferedStoredTask.value_or(choiceOf(ui->comboBoxTask)));
    s.setInt(keys::thresholdCpu, ui->slider_Cpu->value());
    s.setInt(keys::thresholdNet, ui->sliderNetwork->value());
    s.setInt(keys::bandwidth, int(ui->spinBoxBandwidth->value() * 1000));
    s.setInt(keys::opacity, opacityLevel);
    s.setInt(keys::idleTime, ui->spinBoxTimeCondition->value());
    s.setString(keys::wakeupTime, ui->timeEditWakeup->time().toString(QStringLiteral("hh:mm:ss")));
    s.setString(keys::eventTime, ui->timeEditEvent->time().toString(QStringLiteral("hh:mm:ss")));
    s.setString(keys::timeOfDayDate, chosenEventDate().toString(QStringLiteral("yyyy-MM-dd")));
    s.setString(keys::eventTimeFull,
        QStringLiteral("%1:%2:%3:%4")
            .arg(ui->spinBoxDay->value())
            .arg(ui->spinBoxHour->value())
            .arg(ui->spinBoxMin->value())
            .arg(ui->spinBoxSec->value()));
    s.setString(keys::eventTimeEasy,
        QStringLiteral("%1|%2").arg(ui->sliderTime->value()).arg(ui->comboBoxUnit->currentIndex()));
    s.setString(keys::audioFilePath, audioFilePath);
    s.setString(keys::executeFilePath, ui->lineEditFilePath->text());
}

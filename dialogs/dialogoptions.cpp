// The options dialog: program-wide preferences and the shutdown event tracker policy.
#include "dialogs/dialogoptions.h"

#include "dialogs/windowcolours.h"
#include "platform/platform.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "ui_dialogoptions.h"
#include "update/update.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QSignalBlocker>

namespace {

// The tracker asks for a shutdown reason exactly when the policy value is 1.
bool trackerDisabled()
{
    platform::PolicyValue* policy = platform::services().shutdownTracker;
    const std::optional<quint32> value = policy ? policy->read() : std::nullopt;
    return value != 1u;
}

} // namespace

DialogOptions::DialogOptions(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    ui = new Ui::DialogOptions;
    ui->setupUi(this);
    colours::paint(this);

    SettingsStore& s = *globalSettings;
    const QString& language = s.getString(keys::language);
    if (language == QLatin1String("german"))
        ui->radioButtonGerman->setChecked(true);
    else if (language == QLatin1String("french"))
        ui->radioButtonFrench->setChecked(true);
    else if (language == QLatin1String("greek"))
        ui->radioButtonGreek->setChecked(true);
    else
        ui->radioButtonEnglish->setChecked(true);

    ui->checkBoxAcousticWarning->setChecked(s.getBool(keys::acousticWarning));
    ui->checkBoxForceActions->setChecked(s.getBool(keys::forceTasks));
    clock24hChoice = s.getBool(keys::clock24h);
    ui->checkBoxTimeMode24->setChecked(clock24hChoice);
    showClockChoice();
    ui->checkBoxNoTrayicon->setChecked(s.getBool(keys::noTrayicon));
    ui->checkBoxBalloonWarning->setChecked(s.getBool(keys::noBalloonWarning));
    ui->checkBoxWindowWarning->setChecked(s.getBool(keys::noOverlayWarning));
    ui->checkBoxUpdate->setChecked(s.getBool(keys::autoUpdate));
    ui->checkBoxShowSplash->setChecked(s.getBool(keys::showSplashscreen));
    ui->checkBoxDoScreenshot->setChecked(s.getBool(keys::makeScreenshot));
    ui->checkBoxLoopAudio->setChecked(s.getBool(keys::loopAudio));
    ui->sliderVolume->setValue(s.getInt(keys::audioVolume));

    // Connected only now: checking the stored language above must not switch it again.
    connect(ui->radioButtonEnglish, &QRadioButton::clicked, this, &DialogOptions::retranslate);
    connect(ui->radioButtonGerman, &QRadioButton::clicked, this, &DialogOptions::retranslate);
    connect(ui->radioButtonFrench, &QRadioButton::clicked, this, &DialogOptions::retranslate);
    connect(ui->radioButtonGreek, &QRadioButton::clicked, this, &DialogOptions::retranslate);
    connect(ui->buttonUpdate, &QPushButton::clicked, this, &DialogOptions::checkUpdate);

    // Where the platform keeps no entry of ours (Windows: the installer's choice), no box.
    if (const std::optional<bool> autostart = platform::startsWithSession()) {
        ui->checkBoxAutostart->setChecked(*autostart);
        connect(ui->checkBoxAutostart, &QCheckBox::clicked, this, &DialogOptions::applyAutostart);
    } else {
        ui->checkBoxAutostart->hide();
    }

    trackerShown = trackerDisabled();
    ui->checkBoxEventTracker->setChecked(trackerShown);
    // A machine-wide policy: a user without the right to change it sees it, and why it stays.
    platform::PolicyValue* policy = platform::services().shutdownTracker;
    if (policy && !policy->canWrite())
        ui->checkBoxEventTracker->setEnabled(false);
    // Only Windows has a shutdown event tracker; elsewhere the box would promise an effect that
    // never comes.
    if (platform::operatingSystem() != platform::OperatingSystem::Windows)
        ui->checkBoxEventTracker->hide();
    if (!Update::serverBuiltIn()) {
        ui->checkBoxUpdate->setChecked(false);
        ui->checkBoxUpdate->setEnabled(false);
        ui->buttonUpdate->setEnabled(false);
    }
    explainUpdates();
    explainTracker();

    adjustSize();
}

DialogOptions::~DialogOptions()
{
    // Written only when the user changed it: the value is the whole machine's, not ours.
    platform::PolicyValue* policy = platform::services().shutdownTracker;
    if (policy && ui->checkBoxEventTracker->isEnabled()
        && ui->checkBoxEventTracker->isChecked() != trackerShown)
        (void)policy->write(ui->checkBoxEventTracker->isChecked() ? 0 : 1);

    SettingsStore& s = *globalSettings;
    s.setBool(keys::forceTasks, ui->checkBoxForceActions->isChecked());
    s.setBool(keys::noTrayicon, ui->checkBoxNoTrayicon->isChecked());
    s.setBool(keys::noBalloonWarning, ui->checkBoxBalloonWarning->isChecked());
    s.setBool(keys::noOverlayWarning, ui->checkBoxWindowWarning->isChecked());
    s.setBool(keys::acousticWarning, ui->checkBoxAcousticWarning->isChecked());
    s.setBool(keys::clock24h,
        ui->checkBoxTimeMode24->isEnabled() ? ui->checkBoxTimeMode24->isChecked() : clock24hChoice);
    // A build without an update server leaves the choice as a build with one last stored it.
    if (ui->checkBoxUpdate->isEnabled())
        s.setBool(keys::autoUpdate, ui->checkBoxUpdate->isChecked());
    s.setBool(keys::showSplashscreen, ui->checkBoxShowSplash->isChecked());
    s.setBool(keys::makeScreenshot, ui->checkBoxDoScreenshot->isChecked());
    s.setBool(keys::loopAudio, ui->checkBoxLoopAudio->isChecked());
    s.setInt(keys::audioVolume, ui->sliderVolume->value());

    delete ui;
}

void DialogOptions::retranslate()
{
    QString language = QStringLiteral("english");
    if (ui->radioButtonGerman->isChecked())
        language = QStringLiteral("german");
    else if (ui->radioButtonFrench->isChecked())
        language = QStringLiteral("french");
    else if (ui->radioButtonGreek->isChecked())
        language = QStringLiteral("greek");
    globalSettings->setLanguage(language);
}

void DialogOptions::checkUpdate()
{
    // The update checker is found by its name, so that the dialog does not depend on it; a
    // build or a run without one finds nothing and does nothing.
    QObject* updater = QCoreApplication::instance()->findChild<QObject*>(QStringLiteral("updater"));
    if (updater)
        QMetaObject::invokeMethod(updater, "startCheck", Q_ARG(bool, true));
}

void DialogOptions::applyAutostart(bool on)
{
    if (platform::setStartsWithSession(on))
        return;
    const QSignalBlocker still(ui->checkBoxAutostart);
    ui->checkBoxAutostart->setChecked(!on);
    QMessageBox::warning(this, globalSettings->appTitle,
        on ? tr("Vesperon could not write the entry that starts it with the session.")
           : tr("Vesperon could not remove the entry that starts it with the session."));
}

void DialogOptions::showClockChoice()
{
    QCheckBox* box = ui->checkBoxTimeMode24;
    const bool fixed
        = !SettingsStore::languageCode(globalSettings->getString(keys::language)).isEmpty();
    if (fixed && box->isEnabled()) {
        clock24hChoice = box->isChecked();
        box->setChecked(true);
        box->setEnabled(false);
    } else if (!fixed && !box->isEnabled()) {
        box->setChecked(clock24hChoice);
        box->setEnabled(true);
    }
}

void DialogOptions::explainUpdates()
{
    if (Update::serverBuiltIn())
        return;
    const QString why = tr("This installation is updated through the system's software updates.");
    ui->checkBoxUpdate->setToolTip(why);
    ui->buttonUpdate->setToolTip(why);
}

void DialogOptions::explainTracker()
{
    if (!ui->checkBoxEventTracker->isEnabled())
        ui->checkBoxEventTracker->setToolTip(
            tr("Only an administrator can change this setting of the system."));
}

void DialogOptions::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        explainTracker();
        showClockChoice();
        explainUpdates();
    }
    QDialog::changeEvent(event);
    resize(sizeHint());
}

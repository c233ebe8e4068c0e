// The main window's sounds: binding the sound library, the warning sound, the alarm and the
// choice of the alarm file.
#include "ui/maindialog.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "audio/audioengine.h"
#include "audio/audiotext.h"
#include "ui/notifier.h"
#include "ui_maindialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QResource>

void MainDialog::bindSoundLibrary()
{
    QString problem;
    switch (runEngine->audio()->bind(audio::soundLibraryCandidates(globalSettings->appDir))) {
    case AudioEngine::Binding::Bound:
        break;
    case AudioEngine::Binding::Missing:
        problem = tr("Could not find module: audio.dll");
        break;
    case AudioEngine::Binding::InitFailed:
        problem = tr("Could not initialize audio engine");
        break;
    }
    runEngine->audio()->setVolume(globalSettings->getInt(keys::audioVolume));
    if (problem.isEmpty())
        return;
    const QString text = tr("Audio output will not be available!");
    if (!unattended) {
        // Both sentences in the box: a window manager cuts a long title, in most languages
        // before its end.
        const QMessageBox::StandardButton pressed = QMessageBox::warning(
            this, globalSettings->appTitle, problem + QLatin1Char('\n') + text, QMessageBox::Ok);
        // Closed without OK, it was closed for a run that came from outside: nobody read it.
        if (pressed == QMessageBox::Ok)
            return;
    }
    // A box would hold the run until somebody came to press OK: the run starts on time, and
    // the reason for its silence stays where the user will look.
    soundProblem = problem;
    notices->notify(problem, text, Notifier::Kind::Warning);
}

void MainDialog::stopSound()
{
    runEngine->stopSound();
}

void MainDialog::setSoundVolume(int volume)
{
    runEngine->audio()->setVolume(volume);
}

void MainDialog::playAlarm()
{
    ui->buttonPause->setEnabled(false);
    runEngine->playAlarm(audioFilePath);
}

bool MainDialog::setAudioFile(const QString& path)
{
    if (!runEngine->audio()->probeFile(audio::soundFileName(path).constData()))
        return false;
    showAudioFile(path, false);
    return true;
}

void MainDialog::showAudioFile(const QString& path, bool missing)
{
    audioFilePath = path;
    audioFileMissing = missing;
    ui->buttonPathAudio->setText(audio::audioButtonText(
        path, ui->buttonPathAudio->width(), ui->buttonPathAudio->font().pointSize()));
    ui->buttonPathAudio->setToolTip(missing ? missingAudioFileText(path) : path);
}

QString MainDialog::missingAudioFileText(const QString& path)
{
    return tr("The sound file \"%1\" is not there now: it stays chosen, and the built-in alarm "
              "plays while it is missing.")
        .arg(path);
}

void MainDialog::restoreAudioFile(const QString& path, bool tell)
{
    if (path.isEmpty() || path == QLatin1String("default")) {
        buttonDefaultAlarmClicked();
        return;
    }
    if (setAudioFile(path))
        return;
    const bool missing = !QFileInfo::exists(path);
    // A library that read the file and refused it has the last word; without one nothing can
    // tell, and the choice waits for a start with sound.
    if (!missing && runEngine->audio()->isBound()) {
        buttonDefaultAlarmClicked();
        return;
    }
    showAudioFile(path, missing);
    if (!missing || !tell)
        return;
    showStatus([path] { return missingAudioFileText(path); });
    notices->notify(tr("Warning!"), missingAudioFileText(path), Notifier::Kind::Warning);
}

void MainDialog::buttonPathAudioClicked()
{
    const QString start = QFileInfo::exists(audioFilePath) ? audioFilePath : QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(this, tr("Select audio file"), start,
        tr("Supported files") + QStringLiteral(" (*.mp3 *.ogg *.flac *.wav);;") + tr("All files")
            + QStringLiteral(" (*.*)"));
    if (!path.isEmpty() && QFileInfo::exists(path))
        setAudioFile(path);
}

void MainDialog::buttonDefaultAlarmClicked()
{
    audioFilePath = QStringLiteral("default");
    audioFileMissing = false;
    showBuiltInAlarm();
}

void MainDialog::showBuiltInAlarm()
{
    //: On the alarm button while the built-in alarm sound is chosen
    ui->buttonPathAudio->setText(tr("default"));
    ui->buttonPathAudio->setToolTip(tr("click here to choose your own audio signal"));
}

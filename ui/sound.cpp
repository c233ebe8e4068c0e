// The main window's sounds: binding the sound library, the warning sound, the alarm and the
// choice of the alarm file.
#include "ui/maindialog.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "audio/audioengine.h"
#include "audio/audiotext.h"
#include "ui_maindialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QResource>

void MainDialog::bindSoundLibrary()
{
    switch (runEngine->audio()->bind(audio::soundLibraryCandidates(globalSettings->appDir))) {
    case AudioEngine::Binding::Bound:
        break;
    case AudioEngine::Binding::Missing:
        QMessageBox::warning(this, tr("Could not find module: audio.dll"),
            tr("Audio output will not be available!"), QMessageBox::Ok);
        break;
    case AudioEngine::Binding::InitFailed:
        QMessageBox::warning(this, tr("Could not initialize audio engine"),
            tr("Audio output will not be available!"), QMessageBox::Ok);
        break;
    }
    runEngine->audio()->setVolume(globalSettings->getInt(keys::audioVolume));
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
    audioFilePath = path;
    ui->buttonPathAudio->setText(audio::audioButtonText(
        path, ui->buttonPathAudio->width(), ui->buttonPathAudio->font().pointSize()));
    ui->buttonPathAudio->setToolTip(path);
    return true;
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
    ui->buttonPathAudio->setText(QStringLiteral("default"));
    ui->buttonPathAudio->setToolTip(tr("click here to choose your own audio signal"));
}

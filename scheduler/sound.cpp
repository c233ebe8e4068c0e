// The alarm and warning sounds of the main window, and the choice of the alarm file.
#include "scheduler/maindialog.h"

#include "ui_maindialog.h"

// There is no sound output yet: every sound request is a no-op, exactly as when the sound
// library is missing, and no file can be chosen.

bool MainDialog::soundPlaying() const
{
    return false;
}

void MainDialog::stopSound()
{
}

void MainDialog::playWarningSound()
{
}

void MainDialog::setSoundVolume(int volume)
{
    Q_UNUSED(volume);
}

void MainDialog::playAlarm()
{
    stopSound();
    ui->buttonPause->setEnabled(false);
}

bool MainDialog::setAudioFile(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

void MainDialog::buttonPathAudioClicked()
{
}

void MainDialog::buttonDefaultAlarmClicked()
{
    audioFilePath = QStringLiteral("default");
    ui->buttonPathAudio->setText(QStringLiteral("default"));
    ui->buttonPathAudio->setToolTip(tr("click here to choose your own audio signal"));
}

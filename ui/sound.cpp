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

namespace {

const char* const kAlarmSound = ":/Vesperon/sounds/alarm_clock.mp3";
const char* const kWarningSound = ":/Vesperon/sounds/warning.mp3";

} // namespace

void MainDialog::bindSoundLibrary()
{
    QString title;
    switch (audio->bind(audio::soundLibraryCandidates(globalSettings->appDir))) {
    case AudioEngine::Binding::Bound:
        break;
    case AudioEngine::Binding::Missing:
        title = tr("Could not find module: audio.dll");
        break;
    case AudioEngine::Binding::InitFailed:
        title = tr("Could not initialize audio engine");
        break;
    }
    audio->setVolume(globalSettings->getInt(keys::audioVolume));
    if (title.isEmpty())
        return;
    const QString text = tr("Audio output will not be available!");
    if (!unattended) {
        QMessageBox::warning(this, title, text, QMessageBox::Ok);
        return;
    }
    // A box would hold the run until somebody came to press OK: the run starts on time, and
    // the reason for its silence stays where the user will look.
    soundProblem = title + QLatin1Char('\n') + text;
    notices->notify(title, text, Notifier::Kind::Warning);
}

bool MainDialog::soundPlaying() const
{
    return audio->isPlaying();
}

void MainDialog::stopSound()
{
    audio->stop();
}

bool MainDialog::playEmbeddedSound(const QString& resource, bool loop)
{
    const QResource sound(resource);
    if (!sound.isValid())
        return false;
    if (sound.compressionAlgorithm() == QResource::NoCompression)
        return audio->playData(sound.data(), int(sound.size()), loop);
    // The library reads the data while it plays, so an unpacked copy must stay too.
    static QHash<QString, QByteArray> unpacked;
    QByteArray& data = unpacked[resource];
    if (data.isEmpty())
        data = sound.uncompressedData();
    return audio->playData(data.constData(), int(data.size()), loop);
}

void MainDialog::playWarningSound()
{
    // The warning repeats through the whole last minute, whatever the alarm does.
    playEmbeddedSound(QLatin1String(kWarningSound), true);
}

void MainDialog::setSoundVolume(int volume)
{
    audio->setVolume(volume);
}

void MainDialog::playAlarm()
{
    stopSound();
    ui->buttonPause->setEnabled(false);
    const bool loop = globalSettings->getBool(keys::loopAudio);
    // Whether anything plays is asked later, by the tick.
    if (audioFilePath == QLatin1String("default"))
        playEmbeddedSound(QLatin1String(kAlarmSound), loop);
    else
        audio->playFile(audio::soundFileName(audioFilePath).constData(), loop);
}

bool MainDialog::setAudioFile(const QString& path)
{
    if (!audio->probeFile(audio::soundFileName(path).constData()))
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

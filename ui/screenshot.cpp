// Desktop screenshots.
#include "ui/screenshot.h"

#include "platform/displaysession.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>

QString screenshotFolder(const QString& appDir)
{
    const QString beside = appDir + QLatin1String("Screenshots");
    // A folder left from an earlier run decides by itself; otherwise the program's folder does.
    const bool writable = QFileInfo::exists(beside) ? platform::isWritablePath(beside)
                                                    : platform::isWritablePath(appDir);
    // An installed copy keeps the pictures with the user's, not in the program's folder.
    if (!appDir.isEmpty() && writable && !platform::isSystemFolder(appDir))
        return beside;

    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QLatin1String("/Pictures");
    return pictures + QLatin1String("/Vesperon");
}

QString screenshotFileName(const QDateTime& when)
{
    return when.toString(QStringLiteral("ddMM-yyyy-HHmmss")) + QLatin1String(".png");
}

QString screenshotPath(const QString& folder, const QDateTime& when)
{
    const QString stem
        = folder + QLatin1Char('/') + when.toString(QStringLiteral("ddMM-yyyy-HHmmss"));
    QString path = stem + QLatin1String(".png");
    for (int counter = 2; QFileInfo::exists(path); ++counter)
        path = stem + QStringLiteral("-%1.png").arg(counter);
    return path;
}

namespace {

bool savePicture(const QImage& picture, const QString& filePath)
{
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    return picture.save(filePath, "png");
}

bool savePortalScreenshot(const QString& filePath, int timeoutMs)
{
    platform::DesktopPicture* portal = platform::services().picture;
    if (!portal)
        return false;
    const QString delivered = portal->request(timeoutMs);
    if (delivered.isEmpty())
        return false;
    // Whatever format the desktop wrote, the file we name ".png" is a PNG.
    QImage picture;
    if (!picture.load(delivered))
        return false;
    return savePicture(picture, filePath);
}

} // namespace

bool saveDesktopScreenshot(const QString& filePath, int portalTimeoutMs)
{
    // Under XWayland too: the X server there sees only X clients' windows, on black.
    if (isWaylandSession(DisplayEnvironment::fromProcess()))
        return savePortalScreenshot(filePath, portalTimeoutMs);

    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return false;

    QRect desktop;
    qreal ratio = 1.0;
    for (const QScreen* screen : screens) {
        desktop |= screen->geometry();
        ratio = qMax(ratio, screen->devicePixelRatio());
    }
    if (desktop.isEmpty())
        return false;

    // Sized for the sharpest screen, so that no screen loses detail.
    QImage picture(desktop.size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    bool grabbed = false;
    {
        QPainter painter(&picture);
        for (QScreen* screen : screens) {
            const QPixmap grab = screen->grabWindow(0);
            if (grab.isNull())
                continue;
            const QRect target(
                screen->geometry().topLeft() - desktop.topLeft(), screen->geometry().size());
            painter.drawPixmap(target, grab);
            grabbed = true;
        }
    }
    // A black picture would claim a desktop that nobody saw.
    if (!grabbed)
        return false;
    return savePicture(picture, filePath);
}

// Pieces of the start-up sequence that do not need the whole program.
#include "app/startup.h"

#include <QCoreApplication>
#include <QSplashScreen>
#include <QThread>

bool hasAutoSwitch(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.toLower() == QLatin1String("-auto"))
            return true;
    }
    return false;
}

void showSplashMessage(QSplashScreen& splash, const char* message, int pauseMs)
{
    splash.showMessage(QString::fromLatin1(message), Qt::AlignLeft | Qt::AlignBottom, Qt::white);
    QCoreApplication::processEvents();
    QThread::msleep(pauseMs);
}

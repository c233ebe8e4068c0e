// The tray balloons on screen. Where no notification service answers, Qt draws them itself as
// windows of its own, which is where a test can read them.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace testsupport {

inline QList<QWidget*> balloons()
{
    QList<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && QByteArray(top->metaObject()->className()) == "QBalloonTip")
            shown << top;
    return shown;
}

// The texts of every balloon on screen, title and message, joined by " | "; the icon's label
// has none.
inline QString balloonText()
{
    QStringList texts;
    for (QWidget* balloon : balloons())
        for (QLabel* label : balloon->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
    return texts.join(QLatin1String(" | "));
}

// Balloons outlive their window by design; one test's must not be read by the next.
inline void closeBalloons()
{
    for (QWidget* balloon : balloons())
        balloon->close();
}

} // namespace testsupport

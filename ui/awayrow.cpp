// The window's row of the When the user is away event.
#include "ui/awayrow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

AwayRow::AwayRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetAway"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    minutes = new QSpinBox(this);
    minutes->setObjectName(QStringLiteral("spinBoxAwayMinutes"));
    // Up to a day; the command line and the bus take longer ones.
    minutes->setRange(1, 24 * 60);
    minutes->setValue(30);
    label->setBuddy(minutes);
    layout->addWidget(label);
    layout->addWidget(minutes);
    layout->addStretch(1);
    retranslate();
}

qint64 AwayRow::seconds() const
{
    return qint64(minutes->value()) * 60;
}

void AwayRow::setSeconds(qint64 seconds)
{
    minutes->setValue(int(qBound<qint64>(1, (seconds + 59) / 60, qint64(minutes->maximum()))));
}

void AwayRow::retranslate()
{
    label->setText(tr("&No input for:"));
    //: The unit after the idle time in minutes, with its leading space
    minutes->setSuffix(tr(" min"));
    minutes->setAccessibleName(tr("Idle time in minutes"));
}

void AwayRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

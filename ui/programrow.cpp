// The window's row of the When a program ends event.
#include "ui/programrow.h"

#include "dialogs/programpicker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ProgramRow::ProgramRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetProgram"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("labelProgram"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    button = new QPushButton(this);
    button->setObjectName(QStringLiteral("buttonChooseProgram"));
    layout->addWidget(label, 1);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &ProgramRow::choose);
    retranslate();
}

void ProgramRow::setTarget(const RunEngine::ProgramTarget& target)
{
    program = target;
    retranslate();
    emit targetChanged();
}

void ProgramRow::retranslate()
{
    button->setText(tr("C&hoose program…"));
    label->setText(program.pid > 0 || !program.name.isEmpty() ? RunEngine::programText(program)
                                                              : tr("No program chosen"));
    label->setToolTip(label->text());
    button->setAccessibleDescription(label->text());
}

void ProgramRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ProgramRow::choose()
{
    ProgramPicker picker(window());
    if (picker.exec() != QDialog::Accepted)
        return;
    if (const auto process = picker.chosen()) {
        RunEngine::ProgramTarget target;
        target.pid = process->pid;
        target.startTime = process->startTime;
        target.name = process->name;
        setTarget(target);
    }
}

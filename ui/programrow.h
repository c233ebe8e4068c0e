// The window's row of the When a program ends event: the program chosen, and the button that
// opens the list to choose it from.
#pragma once

#include "scheduler/runengine.h"

#include <QWidget>

class QLabel;
class QPushButton;

class ProgramRow : public QWidget {
    Q_OBJECT

public:
    explicit ProgramRow(QWidget* parent = nullptr);

    // What a run started now waits for; a target without pid and name when nothing is chosen.
    const RunEngine::ProgramTarget& target() const { return program; }
    void setTarget(const RunEngine::ProgramTarget& target);
    // Says it again in the language of the moment.
    void retranslate();

signals:
    void targetChanged();

private:
    void choose();
    void changeEvent(QEvent* event) override;

    RunEngine::ProgramTarget program;
    QLabel* label = nullptr;
    QPushButton* button = nullptr;
};

// The boxes that tell the user what an update check found.
#pragma once

#include "update/update.h"

#include <QObject>

#include <functional>

class QMessageBox;

class UpdateBoxes : public QObject {
    Q_OBJECT

public:
    // Shows what `checker` finds, for as long as both exist.
    explicit UpdateBoxes(Update* checker, QObject* parent = nullptr);

signals:
    // Sent when the findings of a check have been told, after every box they opened has closed.
    void signalCheckDone();

public slots:
    void show(const UpdateFinding& finding);

private:
    // Shows `box` modally, or, for a finding on its own, without waiting; `answered` gets the
    // button either way.
    void present(QMessageBox* box, bool onItsOwn, std::function<void(int)> answered);

    // Boxes of this check that are still open on their own.
    int openBoxes = 0;
    // True while show() runs, so that a box closed meanwhile does not end the check early.
    bool showing = false;
};

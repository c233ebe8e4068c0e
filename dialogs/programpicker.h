// The list of the user's running programs to pick the one a run waits for.
#pragma once

#include "platform/platform.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QTreeWidget;

class ProgramPicker : public QDialog {
    Q_OBJECT

public:
    explicit ProgramPicker(QWidget* parent = nullptr);

    // The program picked, once the dialog was accepted with a row chosen.
    std::optional<platform::ProcessInfo> chosen() const;

public slots:
    // Reads the list of programs anew; the row chosen stays chosen while it runs.
    void refill();

private:
    void filter(const QString& text);

    QLineEdit* search = nullptr;
    QTreeWidget* table = nullptr;
    QList<platform::ProcessInfo> processes;
};

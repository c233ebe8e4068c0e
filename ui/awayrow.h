// The window's row of the When the user is away event: how long nobody may use the computer.
#pragma once

#include <QWidget>

class QLabel;
class QSpinBox;

class AwayRow : public QWidget {
    Q_OBJECT

public:
    explicit AwayRow(QWidget* parent = nullptr);

    qint64 seconds() const;
    // Shown in whole minutes, rounded up, within what the field takes.
    void setSeconds(qint64 seconds);

private:
    void retranslate();
    void changeEvent(QEvent* event) override;

    QLabel* label = nullptr;
    QSpinBox* minutes = nullptr;
};

// A click into a time or date field chooses the part of it that is typed over.
#pragma once

#include <QObject>

class QDateTimeEdit;

class SectionClick : public QObject {
    Q_OBJECT

public:
    // From now on a click into `edit` selects the section under the pointer (the hours, the
    // minutes, …), as the Tab key does; the filter lives as long as the field.
    explicit SectionClick(QDateTimeEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* edit;
};

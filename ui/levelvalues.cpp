// Level sliders that say where they stand.
#include "ui/levelvalues.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QSlider>

QString percentText(const QString& value)
{
    //: A value in percent, %1 the number; the space before the sign as the language writes it
    return QCoreApplication::translate("MainDialog", "%1%").arg(value);
}

namespace {

// Says its slider's value again in the language shown, and keeps room for the widest value.
class LevelValue : public QLabel {
public:
    LevelValue(QSlider* slider, QWidget* parent)
        : QLabel(parent)
        , slider(slider)
    {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(slider, &QSlider::valueChanged, this, [this] { refresh(); });
        refresh();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
            refresh();
        QLabel::changeEvent(event);
    }

private:
    void refresh()
    {
        if (!slider)
            return;
        // As wide as the widest value, so the slider does not shift as the number grows.
        setMinimumWidth(fontMetrics().horizontalAdvance(
            percentText(QLocale().toString(slider->maximum()))));
        setText(percentText(QLocale().toString(slider->value())));
    }

    QPointer<QSlider> slider;
};

} // namespace

QLabel* showLevelValue(QSlider* slider)
{
    QWidget* parent = slider->parentWidget();
    QGridLayout* grid = nullptr;
    for (QGridLayout* candidate : parent->findChildren<QGridLayout*>()) {
        if (candidate->indexOf(slider) >= 0) {
            grid = candidate;
            break;
        }
    }
    if (!grid)
        return nullptr;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(slider), &row, &column, &rowSpan, &columnSpan);

    auto* label = new LevelValue(slider, parent);
    label->setObjectName(slider->objectName() + QLatin1String("Value"));
    grid->addWidget(label, row, column + columnSpan);
    return label;
}

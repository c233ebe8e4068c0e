// Level sliders that say where they stand.
#include "ui/levelvalues.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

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

    auto* label = new QLabel(parent);
    label->setObjectName(slider->objectName() + QLatin1String("Value"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As wide as the widest value, so the slider does not shift as the number grows.
    label->setMinimumWidth(
        label->fontMetrics().horizontalAdvance(QStringLiteral("%1%").arg(slider->maximum())));
    const auto show = [label](int value) { label->setText(QStringLiteral("%1%").arg(value)); };
    show(slider->value());
    QObject::connect(slider, &QSlider::valueChanged, label, show);
    grid->addWidget(label, row, column + columnSpan);
    return label;
}

// Values in percent as the language writes them, and the value of a level slider beside it.
#pragma once

#include <QString>

class QLabel;
class QSlider;

// `value` followed by the percent sign, spaced as the language shown spaces it ("35 %" in
// German and French). `value` may also be the "%p" of a progress bar's format.
QString percentText(const QString& value);

// Puts a label showing the slider's value in percent into the grid cell right of it, kept up
// to date as the slider moves and when the language changes. Returns the label; null when the
// slider is not in a grid.
QLabel* showLevelValue(QSlider* slider);

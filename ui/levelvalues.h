// The value of a level slider, shown beside it.
#pragma once

class QLabel;
class QSlider;

// Puts a label showing the slider's value in percent into the grid cell right of it, kept up
// to date as the slider moves. Returns the label; null when the slider is not in a grid.
QLabel* showLevelValue(QSlider* slider);

// The colours of the windows, set in one place from the desktop's palette.
#pragma once

#include <QColor>
#include <QObject>

class QPalette;
class QWidget;

namespace colours {

// The relative luminance of a colour as WCAG 2 defines it, 0 (black) to 1 (white).
double luminance(const QColor& colour);
// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);
// `wanted` itself where it stands out from `background` by `ratio`; otherwise the nearest
// colour of its hue, darker on a light background and lighter on a dark one, that does.
QColor readableOn(const QColor& wanted, const QColor& background, double ratio = 4.5);
// Whether a palette writes light text on a dark background.
bool isDark(const QPalette& palette);

// Gives `window` and its children the colours their "colourRole" property names, from the
// application's palette, and again whenever that palette changes (a switch of the desktop's
// theme). Widgets without the property take the palette as it is.
void paint(QWidget* window);

} // namespace colours

// The colours of the windows: the light look of the forms, or a dark desktop's own palette with
// the accents made readable on it.
#include "dialogs/windowcolours.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace colours {

namespace {

const char* const roleProperty = "colourRole";

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Sets a role for the active and inactive windows alike, and for disabled widgets.
void set(QPalette& palette, QPalette::ColorRole role, const QColor& enabled, const QColor& disabled)
{
    palette.setColor(QPalette::Active, role, enabled);
    palette.setColor(QPalette::Inactive, role, enabled);
    palette.setColor(QPalette::Disabled, role, disabled);
}

void set(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    set(palette, role, colour, colour);
}

// The desktop's own colour of a role, in each group: undoes a colour a parent has set.
void keep(QPalette& palette, QPalette::ColorRole role, const QPalette& desktop)
{
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, role, desktop.color(group, role));
}

void text(QPalette& palette, const QColor& enabled, const QColor& disabled)
{
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        set(palette, role, enabled, disabled);
}

// The raised white controls of the light look: the title bar's buttons, the lists and the
// audio file button. The title bar's buttons have no shadow, so that they sit flat in it.
void whiteControl(QPalette& palette, const QColor& shadow)
{
    text(palette, Qt::black, QColor(127, 127, 127));
    for (auto role : { QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Base,
             QPalette::Window, QPalette::BrightText })
        set(palette, role, Qt::white);
    set(palette, QPalette::Dark, QColor(160, 160, 160));
    set(palette, QPalette::Mid, QColor(200, 200, 200));
    set(palette, QPalette::Shadow, shadow);
}

// The grey of selections and slider grooves in every window of the light look.
const QColor lightHighlight(121, 121, 121);
const QColor processorAccent(50, 100, 150);
const QColor networkAccent(36, 109, 0);
const QColor barFill(0, 170, 0);
const QColor noticeCount(255, 0, 4);

// The colours a widget of `role` sets for itself; the rest it takes from its parent.
// `behind` is the colour its parent paints behind it.
QPalette colouring(const QString& role, const QPalette& desktop, const QColor& behind)
{
    const bool dark = isDark(desktop);
    const QColor disabledText = desktop.color(QPalette::Disabled, QPalette::WindowText);
    QPalette p;
    if (dark && (role == QLatin1String("window") || role == QLatin1String("dialog"))) {
        // Qt's default link blue is for white pages; a dark palette may not set its own.
        for (auto link : { QPalette::Link, QPalette::LinkVisited }) {
            const QColor readable = readableOn(desktop.color(link), desktop.color(QPalette::Base));
            set(p, link, readable);
        }
    }
    if (role == QLatin1String("window")) {
        if (!dark) {
            set(p, QPalette::Window, QColor(232, 232, 232));
            set(p, QPalette::Base, Qt::white, QColor(232, 232, 232));
            set(p, QPalette::Highlight, lightHighlight);
        }
    } else if (role == QLatin1String("dialog")) {
        if (!dark) {
            p.setColor(QPalette::Active, QPalette::Highlight, lightHighlight);
            p.setColor(QPalette::Inactive, QPalette::Highlight, lightHighlight);
        }
    } else if (role == QLatin1String("titleBar")) {
        // The title is a picture drawn for a light background: its strip stays light.
        set(p, QPalette::Window, QColor(232, 232, 232));
        text(p, Qt::black, QColor(127, 127, 127));
    } else if (role == QLatin1String("titleButton")) {
        whiteControl(p, Qt::white);
    } else if (role == QLatin1String("field")) {
        if (!dark)
            whiteControl(p, QColor(105, 105, 105));
    } else if (role == QLatin1String("command")) {
        if (!dark) {
            text(p, Qt::black, QColor(115, 115, 115));
            set(p, QPalette::Button, QColor(230, 230, 230));
            set(p, QPalette::Window, QColor(230, 230, 230));
            set(p, QPalette::Light, Qt::white);
            set(p, QPalette::Midlight, QColor(242, 242, 242));
            set(p, QPalette::Dark, QColor(160, 160, 160));
            set(p, QPalette::Mid, QColor(200, 200, 200));
            set(p, QPalette::Shadow, QColor(105, 105, 105));
            set(p, QPalette::Base, Qt::white);
        }
    } else if (role == QLatin1String("line")) {
        if (!dark) {
            set(p, QPalette::WindowText, Qt::black);
            set(p, QPalette::Dark, QColor(149, 149, 149));
            set(p, QPalette::Mid, QColor(204, 204, 204));
        }
    } else if (role == QLatin1String("processorTitle") || role == QLatin1String("networkTitle")) {
        // The light look keeps the processor's title blue when disabled, the network's grey;
        // its level value and texts in the title's colour follow it.
        const bool processor = role == QLatin1String("processorTitle");
        const QColor accent = readableOn(processor ? processorAccent : networkAccent, behind);
        const QColor disabled = dark ? disabledText : processor ? accent : QColor(120, 120, 120);
        set(p, QPalette::WindowText, accent, disabled);
        if (processor)
            set(p, QPalette::Text, accent, disabled);
    } else if (role == QLatin1String("plainText")) {
        // Inside a titled group, whose colour would otherwise pass on to its contents.
        if (dark) {
            for (auto textRole : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
                keep(p, textRole, desktop);
        } else {
            text(p, Qt::black, QColor(120, 120, 120));
        }
    } else if (role == QLatin1String("bar")) {
        set(p, QPalette::Highlight, barFill, lightHighlight);
        // The percentage over the filled part.
        const QColor onFill = contrast(Qt::black, barFill) >= contrast(Qt::white, barFill)
            ? QColor(Qt::black)
            : QColor(Qt::white);
        set(p, QPalette::HighlightedText, onFill, Qt::white);
        if (dark) {
            for (auto textRole : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
                keep(p, textRole, desktop);
        } else {
            text(p, Qt::black, QColor(120, 120, 120));
        }
    } else if (role == QLatin1String("status")) {
        // A dark strip in light and dark alike.
        set(p, QPalette::WindowText, QColor(255, 255, 155), QColor(128, 128, 128));
        set(p, QPalette::Window, QColor(30, 30, 30));
    } else if (role == QLatin1String("noticeText")) {
        if (!dark)
            set(p, QPalette::WindowText, QColor(54, 54, 54), QColor(115, 115, 117));
    } else if (role == QLatin1String("noticeCount")) {
        set(p, QPalette::WindowText, readableOn(noticeCount, behind),
            dark ? disabledText : QColor(115, 115, 117));
    }
    return p;
}

void paintAll(QWidget* window)
{
    const QPalette desktop = QApplication::palette();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // Parents come before their children, so that each sees what its parent paints. The
    // widgets' own palettes may not have followed a change of the desktop's yet: what each
    // paints is worked out here.
    widgets.prepend(window);
    QHash<const QWidget*, QColor> painted;
    for (QWidget* w : std::as_const(widgets)) {
        const QWidget* parent = w == window ? nullptr : w->parentWidget();
        const QColor behind = painted.value(parent, desktop.color(QPalette::Window));
        painted.insert(w, behind);
        const QVariant role = w->property(roleProperty);
        if (!role.isValid())
            continue;
        const QPalette own = colouring(role.toString(), desktop, behind);
        if (own.isBrushSet(QPalette::Active, QPalette::Window))
            painted.insert(w, own.color(QPalette::Active, QPalette::Window));
        w->setPalette(own);
    }
}

class Repainter : public QObject {
public:
    explicit Repainter(QWidget* window)
        : QObject(window)
        , window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window && event->type() == QEvent::ApplicationPaletteChange)
            paintAll(window);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window;
};

} // namespace

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green())
        + 0.0722 * channel(rgb.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableOn(const QColor& wanted, const QColor& background, double ratio)
{
    if (contrast(wanted, background) >= ratio)
        return wanted;
    // Black and white stand out equally from a background of this luminance.
    const bool darker = luminance(background) > 0.179;
    const QColor hsl = wanted.toHsl();
    for (int step = 1; step <= 255; ++step) {
        const int lightness = qBound(0, hsl.lightness() + (darker ? -step : step), 255);
        const QColor candidate
            = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        if (contrast(candidate, background) >= ratio)
            return candidate;
        if (lightness == 0 || lightness == 255)
            break;
    }
    return darker ? QColor(Qt::black) : QColor(Qt::white);
}

bool isDark(const QPalette& palette)
{
    return luminance(palette.color(QPalette::Active, QPalette::Window))
        < luminance(palette.color(QPalette::Active, QPalette::WindowText));
}

void paint(QWidget* window)
{
    paintAll(window);
    new Repainter(window);
}

} // namespace colours

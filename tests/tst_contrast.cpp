// Every text of the windows stands out from what is painted behind it, on a light desktop and
// on a dark one: the colour rules, and the windows as they are drawn.
#include "ui_maindialog.h"

#include "dialogs/dialogoptions.h"
#include "dialogs/infodialog.h"
#include "dialogs/startdialog.h"
#include "dialogs/windowcolours.h"
#include "scheduler/schedulerlogic.h"
#include "support/windowfixture.h"
#include "ui/dialogwarning.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

using testsupport::WindowFixture;

namespace {

// WCAG's level AA for text of ordinary size.
constexpr double enough = 4.5;

// A dark palette as an application or a desktop without a theme engine sets it.
QPalette plainDark()
{
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor faded(127, 127, 127);
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(group, QPalette::HighlightedText, Qt::black);
        p.setColor(group, QPalette::PlaceholderText, faded);
    }
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(QPalette::Disabled, role, faded);
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(70, 70, 70));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

// The area of `w`, in its window, where its own text is drawn.
QRect textArea(QWidget* w)
{
    QRect area = w->rect();
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        area = box->style()->subControlRect(
            QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    } else if (auto* browser = qobject_cast<QTextBrowser*>(w)) {
        area = browser->viewport()->geometry();
    }
    return QRect(w->mapTo(w->window(), area.topLeft()), area.size());
}

// The widgets whose text is their own, as opposed to containers whose children draw it.
bool drawsText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return !label->text().isEmpty();
    if (auto* tool = qobject_cast<QToolButton*>(w);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return !button->text().isEmpty();
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return !box->title().isEmpty();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return !combo->currentText().isEmpty();
    if (auto* field = qobject_cast<QLineEdit*>(w))
        return !field->text().isEmpty() || !field->placeholderText().isEmpty();
    if (auto* bar = qobject_cast<QProgressBar*>(w))
        return bar->isTextVisible() && !bar->text().isEmpty();
    return qobject_cast<QLCDNumber*>(w) || qobject_cast<QTextBrowser*>(w);
}

struct Measure {
    double ratio = 21;
    QColor text;
    QColor behind;
};

// The contrast of the text of `w` as the window draws it: the window once as it is and once
// with the text's colours made transparent; the pixels that differ are the text, the second
// picture what lies behind it. The strongest pixel over each background is the text's own
// colour there (the others are its smoothed edges); the weakest of those backgrounds counts,
// as for a percentage that lies half over the bar's fill.
// A page's text comes in the colours of its markup, links in the palette's: each fragment
// against the page behind it.
Measure measurePage(QTextBrowser* browser)
{
    Measure weakest;
    const QPalette palette = browser->viewport()->palette();
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QColor text = format.foreground().style() != Qt::NoBrush
                ? format.foreground().color()
                : palette.color(format.isAnchor() ? QPalette::Link : QPalette::Text);
            const QColor behind = format.background().style() != Qt::NoBrush
                ? format.background().color()
                : palette.color(QPalette::Base);
            const double ratio = colours::contrast(text, behind);
            if (ratio < weakest.ratio)
                weakest = { ratio, text, behind };
        }
    }
    return weakest;
}

Measure measure(QWidget* w)
{
    if (auto* browser = qobject_cast<QTextBrowser*>(w))
        return measurePage(browser);
    QWidget* window = w->window();
    const QRect area = textArea(w) & window->rect();
    const QImage shown = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const QPalette saved = w->palette();
    QPalette hidden = saved;
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                 QPalette::HighlightedText, QPalette::BrightText, QPalette::PlaceholderText,
                 QPalette::Link, QPalette::LinkVisited })
            hidden.setColor(group, role, Qt::transparent);
    }
    w->setPalette(hidden);
    const QImage bare = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    w->setPalette(saved);

    // Backgrounds told apart by their luminance, in steps of a twentieth.
    QMap<int, Measure> strongest;
    QMap<int, int> pixels;
    int total = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor text = shown.pixelColor(x, y);
            const QColor behind = bare.pixelColor(x, y);
            if (text == behind)
                continue;
            const int bucket = int(colours::luminance(behind) * 20);
            const double ratio = colours::contrast(text, behind);
            ++total;
            ++pixels[bucket];
            if (!strongest.contains(bucket) || strongest[bucket].ratio < ratio)
                strongest[bucket] = { ratio, text, behind };
        }
    }
    Measure weakest;
    for (auto it = strongest.cbegin(); it != strongest.cend(); ++it) {
        // A background under a few edge pixels only is the edge of a frame or a fill.
        if (pixels[it.key()] * 8 < total)
            continue;
        if (it->ratio < weakest.ratio)
            weakest = *it;
    }
    if (total == 0)
        weakest = { 0, {}, {} };
    return weakest;
}

QString describe(QWidget* w, const Measure& m)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        text = box->title();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        text = combo->currentText();
    else if (auto* field = qobject_cast<QLineEdit*>(w))
        text = field->text();
    else if (auto* bar = qobject_cast<QProgressBar*>(w))
        text = bar->text();
    QString name = w->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        name = w->parentWidget()->objectName() + '/' + w->metaObject()->className();
    if (w != w->window())
        name = w->window()->objectName() + ' ' + name;
    if (m.ratio == 0)
        return QStringLiteral("%1 \"%2\": no text drawn").arg(name, text.left(40));
    return QStringLiteral("%1 \"%2\": %3 on %4 is %5:1")
        .arg(name, text.left(40), m.text.name(), m.behind.name())
        .arg(m.ratio, 0, 'f', 2);
}

// The texts of a window that do not stand out enough. Disabled controls are left out, as the
// guidelines leave them out: they say by their faded look that they do nothing now.
QStringList faint(QWidget* window)
{
    QCoreApplication::processEvents();
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : std::as_const(widgets)) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !drawsText(w))
            continue;
        const Measure m = measure(w);
        if (m.ratio < enough)
            found << describe(w, m);
    }
    return found;
}

void settle(QWidget* window)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void contrastRatios_data();
    void contrastRatios();
    void readableColours_data();
    void readableColours();
    void everyTextStandsOut_data();
    void everyTextStandsOut();

private:
    QPalette desktop;
};

void TestContrast::initTestCase()
{
    // As the program does.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    desktop = QApplication::palette();
    // Under a dark theme engine the desktop's own palette must really be dark, or the run
    // would test the light look twice.
    if (qEnvironmentVariable("GTK_THEME").endsWith(QLatin1String(":dark"))) {
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath)
            + QStringLiteral("/platformthemes/libqgtk3.so");
        if (!QFile::exists(plugin))
            QSKIP("Qt's GTK theme plugin (qt6-gtk-platformtheme) is not installed");
        QVERIFY2(colours::isDark(desktop), "the desktop theme gave no dark palette");
    }
}

void TestContrast::cleanup()
{
    QApplication::setPalette(desktop);
}

void TestContrast::contrastRatios_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
    // Values the guidelines' own examples give.
    QTest::newRow("grey 777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("white on the bars' green") << QColor(Qt::white) << QColor(0, 170, 0) << 3.11;
}

void TestContrast::contrastRatios()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(colours::contrast(a, b) - ratio) < 0.01,
        qPrintable(QString::number(colours::contrast(a, b))));
}

void TestContrast::readableColours_data()
{
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    QTest::newRow("blue title on light grey")
        << QColor(50, 100, 150) << QColor(232, 232, 232) << true;
    QTest::newRow("blue title on dark grey") << QColor(50, 100, 150) << QColor(53, 53, 53) << false;
    QTest::newRow("red count on light grey") << QColor(255, 0, 4) << QColor(239, 239, 239) << false;
    QTest::newRow("red count on black") << QColor(255, 0, 4) << QColor(Qt::black) << true;
    QTest::newRow("dark grey on middle grey")
        << QColor(54, 54, 54) << QColor(128, 128, 128) << false;
    QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white) << false;
}

void TestContrast::readableColours()
{
    QFETCH(QColor, wanted);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    const QColor got = colours::readableOn(wanted, background);
    QVERIFY2(colours::contrast(got, background) >= enough, qPrintable(got.name()));
    if (kept) {
        QCOMPARE(got, wanted);
        return;
    }
    // The nearest that will do: darker on a light background, lighter on a dark one, and
    // no further than needed.
    const bool lightBackground = colours::luminance(background) > 0.179;
    QVERIFY(lightBackground ? got.lightness() < wanted.lightness()
                            : got.lightness() > wanted.lightness());
    if (wanted.hslSaturation() > 0 && got.lightness() > 0 && got.lightness() < 255)
        QCOMPARE(got.hslHue(), wanted.hslHue());
    const QColor hsl = got.toHsl();
    const QColor oneStepBack = QColor::fromHsl(
        hsl.hslHue(), hsl.hslSaturation(), hsl.lightness() + (lightBackground ? 1 : -1));
    QVERIFY(colours::contrast(oneStepBack, background) < enough + 0.05);
}

void TestContrast::everyTextStandsOut_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<bool>("switchedWhileOpen");
    // The desktop's palette: light in the plain test session, dark under a dark theme.
    QTest::newRow("the desktop's") << "desktop" << false;
    QTest::newRow("a plain dark palette") << "dark" << false;
    // A desktop switched to a dark theme while the windows are open.
    QTest::newRow("switched to dark") << "dark" << true;
}

void TestContrast::everyTextStandsOut()
{
    QFETCH(QString, palette);
    QFETCH(bool, switchedWhileOpen);
    const QPalette chosen = palette == QLatin1String("dark") ? plainDark() : desktop;
    if (!switchedWhileOpen)
        QApplication::setPalette(chosen);

    WindowFixture f;
    settle(f.window.get());
    DialogWarning* notice = f.window->notice();
    notice->setTask(f.ui->comboBoxTask->currentText());
    notice->setSeconds(59);
    notice->show();
    settle(notice);
    DialogOptions options(f.window.get(), Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    options.show();
    settle(&options);
    StartDialog start(Qt::CustomizeWindowHint);
    start.show();
    settle(&start);
    InfoDialog info(f.window.get(), Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    info.show();
    settle(&info);
    if (switchedWhileOpen)
        QApplication::setPalette(chosen);

    QStringList problems;
    // Each event and task shows its own part of the form. The bars stand half full, so that
    // their percentage lies over the fill and the groove.
    const QList<int> events = { scheduler::EasyCounter, scheduler::FullCounter,
        scheduler::TimeOfDay, scheduler::UsageCpuNetwork };
    const QList<int> tasks = { scheduler::Shutdown, scheduler::Sleep, scheduler::PlayAudioFile,
        scheduler::ExecuteFile };
    for (int i = 0; i < events.size(); ++i) {
        f.choose(events[i], tasks[i]);
        if (tasks[i] == scheduler::Sleep) {
            f.ui->checkBoxWakeup->setChecked(true);
            f.ui->checkBoxAudio->click();
        }
        if (tasks[i] == scheduler::ExecuteFile)
            f.ui->lineEditFilePath->setText(QStringLiteral("/home/user/backup.sh"));
        for (QProgressBar* bar : { f.ui->progressBar, f.ui->cpuBar, f.ui->netBar })
            bar->setValue(50);
        f.ui->labelStatus->setText(QStringLiteral("Remaining: 1 h 20 min"));
        problems << faint(f.window.get());
    }
    problems << faint(notice) << faint(&options) << faint(&start) << faint(&info);
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join("\n")));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"

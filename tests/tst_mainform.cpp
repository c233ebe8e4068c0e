// The main window's form: its widgets and their starting values, colours and fonts that carry
// meaning, the connections the form makes itself, retranslation, and that nothing is clipped.
#include "ui_maindialog.h"

#include <QStyleFactory>
#include <QTranslator>
#include <QtTest>

#include "dialogs/windowcolours.h"
#include "tests/support/markingtranslator.h"

namespace {

// The rows the controller shows or hides at run time.
const QStringList kSwitchedRows = {
    "widgetDaytimeEdit",
    "widgetCombinedTimeEdit",
    "widgetSliderEvent",
    "widgetUsage",
    "widgetWakup",
    "widgetPathAudio",
    "widgetPathFile",
};

} // namespace

// Qt Test runs the private slots in declaration order and pairs a slot with the _data slot of the
// same name plus suffix. The data slot runs first and fills a table, then the test runs once per
// row, with init() before and cleanup() after it. A row therefore gets a freshly built form, and
// changes made by one row can't leak into the next. The data slots run outside that pair, while
// dialog and ui are still null, so they must not touch the form.
class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test recognises these three by name: the first runs once before the tests, the other two
    // run around a test function or, where there is a table, around a single row.
    void initTestCase();
    void init();
    void cleanup();

    void widgetClasses_data();
    void widgetClasses();
    void integerRanges_data();
    void integerRanges();
    void bandwidthSpinBox();
    void timeEdits_data();
    void timeEdits();
    void unitComboBox();
    void startingState_data();
    void startingState();
    void startingValues();
    void colours_data();
    void colours();
    void fonts_data();
    void fonts();

    void lcdFollowsSlider_data();
    void lcdFollowsSlider();
    void wakeupEnablesItsControls();
    void checkableGroupBoxGatesContent_data();
    void checkableGroupBoxGatesContent();
    void retranslationKeepsUnitAndFixedTexts();

    void nothingClipped_data();
    void nothingClipped();

private:
    // Owned by the fixture and valid only between init() and cleanup(). The dialog owns the
    // widgets as their parent; ui merely holds pointers to them.
    QDialog* dialog = nullptr;
    Ui::MainDialog* ui = nullptr;

    // Looks a widget up by object name at any depth below the dialog. A failed lookup gives a
    // warning and null, because QVERIFY expands to a plain return and can't be used in a function
    // with a result. Callers have to check the pointer themselves. The dialog is not found by its
    // own name, since findChild searches descendants only.
    template <typename T = QWidget> T* child(const QString& name)
    {
        T* w = dialog->findChild<T*>(name);
        if (!w)
            qWarning("no child %s of the requested class", qPrintable(name));
        return w;
    }
};

void TestMainForm::initTestCase()
{
    // Size hints, fonts and palettes depend on the style, so one style is fixed for all platforms
    // before the first dialog is built. QApplication takes ownership of the style object.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

void TestMainForm::init()
{
    dialog = new QDialog(nullptr, Qt::CustomizeWindowHint);
    ui = new Ui::MainDialog;
    ui->setupUi(dialog);
    // As the window does: the form names each widget's colours, the program sets them.
    colours::paint(dialog);
}

void TestMainForm::cleanup()
{
    // Deleting ui frees only the struct of pointers; the widgets go with the dialog. Qt Test calls
    // this even after a failed check, so a test may return early without leaking the form.
    delete ui;
    ui = nullptr;
    delete dialog;
    dialog = nullptr;
}

void TestMainForm::widgetClasses_data()
{
    QTest::addColumn<QString>("className");
    const QList<QPair<const char*, QStringList>> table = {
        { "QWidget",
            { "widget", "widgetToolbar", "widgetEventMode", "widgetDaytimeEdit",
                "widgetCombinedTimeEdit", "widgetSliderEvent", "widgetUsage", "widgetActionMode",
                "widgetWakup", "widgetPathAudio", "widgetPathFile", "widgetProgress",
                "widgetBottom" } },
        { "QLabel",
            { "labelTitlebar", "label", "label_3", "label_26", "label_5", "label_12", "label_13",
                "label_8", "label_9", "label_14", "label_10", "label_4", "label_6", "label_7",
                "label_2", "labelStatus" } },
        { "QPushButton",
            { "buttonOnTop", "buttonMinimize", "buttonClose", "buttonPathAudio", "buttonStart",
                "buttonPause", "buttonStop" } },
        { "QToolButton",
            { "toolButtonConfig", "toolButtonLock", "toolButtonInfo", "buttonDefaultAlarm",
                "buttonPathFile" } },
        { "QFrame", { "line" } },
        { "QGroupBox", { "groupBoxEvents", "groupBoxCpu", "groupBoxNetwork", "groupBoxActions" } },
        { "QComboBox", { "comboBoxEvent", "comboBoxUnit", "comboBoxTask" } },
        { "QTimeEdit", { "timeEditEvent", "timeEditWakeup" } },
        { "QDateEdit", { "dateEditEvent" } },
        { "QSpinBox",
            { "spinBoxDay", "spinBoxHour", "spinBoxMin", "spinBoxSec", "spinBoxTimeCondition" } },
        { "QDoubleSpinBox", { "spinBoxBandwidth" } },
        { "QSlider", { "sliderTime", "slider_Cpu", "sliderNetwork" } },
        { "QLCDNumber", { "lcdNumber" } },
        { "QProgressBar", { "cpuBar", "netBar", "progressBar" } },
        { "QCheckBox", { "checkBoxAutoScale", "checkBoxWakeup", "checkBoxAudio" } },
        { "QLineEdit", { "lineEditFilePath" } },
    };
    for (const auto& [cls, names] : table)
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << QString::fromLatin1(cls);
}

void TestMainForm::widgetClasses()
{
    QFETCH(QString, className);
    // The tag doubles as the object name, so renaming a row changes which widget is looked up.
    // Other tests here with no name column work the same way.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget* w = dialog->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    // Comparing the meta-object's name demands the exact class. A cast would also accept
    // subclasses: a QLabel, for example, is a QFrame too and would pass as one.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    // Goes further than findChild: isAncestorOf also requires that both widgets lie in the same
    // window, so a widget that had become a window of its own would fail.
    QVERIFY(dialog->isAncestorOf(w));
}

void TestMainForm::integerRanges_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("spinBoxDay") << 0 << 99 << 0 << " d";
    QTest::newRow("spinBoxHour") << 0 << 99 << 1 << " h";
    QTest::newRow("spinBoxMin") << 0 << 99 << 0 << " m";
    QTest::newRow("spinBoxSec") << 0 << 99 << 0 << " s";
    QTest::newRow("spinBoxTimeCondition") << 0 << 999 << 10 << " sec";
    // Only the spin box branch of the test reads the suffix. Sliders and bars still need an entry
    // here because a row must fill every column.
    QTest::newRow("sliderTime") << 1 << 60 << 30 << QString();
    QTest::newRow("slider_Cpu") << 1 << 99 << 10 << QString();
    QTest::newRow("sliderNetwork") << 1 << 99 << 10 << QString();
    QTest::newRow("cpuBar") << 0 << 100 << 0 << QString();
    QTest::newRow("netBar") << 0 << 100 << 0 << QString();
    QTest::newRow("progressBar") << 0 << 100 << 0 << QString();
}

void TestMainForm::integerRanges()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, suffix);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget* w = child(name);
    QVERIFY(w);
    // The class found at run time picks the set of checks. A QDoubleSpinBox is not a QSpinBox, so
    // it would end in the failing branch; the bandwidth box has a test of its own for that reason.
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        QCOMPARE(spin->minimum(), minimum);
        QCOMPARE(spin->maximum(), maximum);
        QCOMPARE(spin->value(), value);
        QCOMPARE(spin->suffix(), suffix);
        QVERIFY(spin->isAccelerated());
    } else if (auto* slider = qobject_cast<QSlider*>(w)) {
        QCOMPARE(slider->minimum(), minimum);
        QCOMPARE(slider->maximum(), maximum);
        QCOMPARE(slider->value(), value);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->tickPosition(), QSlider::TicksAbove);
        // The interval of 10 counts slider values, not pixels.
        QCOMPARE(slider->tickInterval(), 10);
        // Only the countdown slider waits for the drag to end before it reports a value.
        QCOMPARE(slider->hasTracking(), name != "sliderTime");
    } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        QCOMPARE(bar->minimum(), minimum);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->value(), value);
        QVERIFY(bar->isTextVisible());
        // Qt replaces %p with the percentage reached and the last % stays as text, so a bar at 0
        // of 0 to 100 reads "0%".
        QCOMPARE(bar->format(), QStringLiteral("%p%"));
        QCOMPARE(bar->alignment(), Qt::AlignCenter);
    } else {
        QFAIL("unexpected class");
    }
}

void TestMainForm::bandwidthSpinBox()
{
    QDoubleSpinBox* spin = ui->spinBoxBandwidth;
    QCOMPARE(spin->decimals(), 1);
    // With one decimal, 0.1 is the smallest positive value the box can hold, so a bandwidth of
    // zero can't be entered. QCOMPARE compares doubles with a tolerance, which makes these decimal
    // literals usable.
    QCOMPARE(spin->minimum(), 0.1);
    QCOMPARE(spin->maximum(), 1000.0);
    QCOMPARE(spin->value(), 2.0);
    QCOMPARE(spin->singleStep(), 1.0);
    QCOMPARE(spin->suffix(), QStringLiteral(" Mbit/s"));

    // Values outside the range or with more decimals are brought back into it.
    spin->setValue(0.0);
    QCOMPARE(spin->value(), 0.1);
    spin->setValue(5000.0);
    QCOMPARE(spin->value(), 1000.0);
    spin->setValue(2.26);
    // setValue rounds to the box's single decimal, so 2.26 is stored as 2.3 and not merely
    // displayed that way.
    QCOMPARE(spin->value(), 2.3);
}

void TestMainForm::timeEdits_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("timeEditEvent") << true;
    // Starts disabled because its check box starts unchecked; wakeupEnablesItsControls() covers
    // the change.
    QTest::newRow("timeEditWakeup") << false;
}

void TestMainForm::timeEdits()
{
    QFETCH(bool, enabled);
    auto* edit = child<QTimeEdit>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(edit);
    QCOMPARE(edit->maximumTime(), QTime(23, 59, 59));
    QCOMPARE(edit->time(), QTime(0, 0, 0));
    QCOMPARE(edit->displayFormat(), QStringLiteral("hh:mm:ss AP"));
    QCOMPARE(edit->currentSection(), QDateTimeEdit::HourSection);
    QVERIFY(!edit->calendarPopup());
    QCOMPARE(edit->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(edit->isEnabled(), enabled);

    // The last second of the day is still reachable.
    edit->setTime(QTime(23, 59, 59));
    QCOMPARE(edit->time(), QTime(23, 59, 59));
}

void TestMainForm::unitComboBox()
{
    QComboBox* unit = ui->comboBoxUnit;
    QCOMPARE(unit->count(), 4);
    const QStringList expected = { "s", "m", "h", "d" };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(unit->itemText(i), expected.at(i));
    // Index 1 is "m", so minutes are preselected. The order of the items matters to code that
    // works with the index rather than the text.
    QCOMPARE(unit->currentIndex(), 1);
    // The form leaves these two lists empty; entries have to be added at run time, as
    // nothingClipped() does for itself.
    QCOMPARE(ui->comboBoxEvent->count(), 0);
    QCOMPARE(ui->comboBoxTask->count(), 0);
}

void TestMainForm::startingState_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("buttonStart") << true;
    QTest::newRow("buttonPause") << false;
    // Pause and stop start disabled, which leaves start as the only one of the three that can be
    // used at first.
    QTest::newRow("buttonStop") << false;
    QTest::newRow("checkBoxAudio") << false;
    QTest::newRow("timeEditWakeup") << false;
    QTest::newRow("checkBoxWakeup") << true;
    QTest::newRow("groupBoxCpu") << true;
    QTest::newRow("groupBoxNetwork") << true;
}

void TestMainForm::startingState()
{
    QFETCH(bool, enabled);
    QWidget* w = child(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    // isEnabled() also takes the ancestors into account, so a true here shows that no enclosing
    // box or panel is disabled either.
    QCOMPARE(w->isEnabled(), enabled);
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QVERIFY(box->isCheckable());
        QVERIFY(box->isChecked());
    }
    // QAbstractButton covers push buttons and check boxes alike. Only those that can hold a
    // checked state are tested for starting unchecked; a plain push button skips this.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->isCheckable())
            QVERIFY(!button->isChecked());
    }
}

void TestMainForm::startingValues()
{
    // Must agree with the starting value of sliderTime, which integerRanges() also expects to be
    // 30. Changing one in the form means changing the other.
    QCOMPARE(ui->lcdNumber->intValue(), 30);
    // Two digits are enough because the slider ends at 60.
    QCOMPARE(ui->lcdNumber->digitCount(), 2);
    QVERIFY(ui->labelStatus->text().isEmpty());
    QVERIFY(ui->lineEditFilePath->text().isEmpty());
    QVERIFY(ui->buttonOnTop->isCheckable());
    QVERIFY(!ui->buttonOnTop->isChecked());
    QCOMPARE(ui->buttonPathAudio->text(), QStringLiteral("..."));
    // The buddy link lets the label's shortcut key move the focus to the slider.
    QCOMPARE(ui->label_13->buddy(), ui->slider_Cpu);
    QCOMPARE(ui->label_9->buddy(), ui->sliderNetwork);
    QCOMPARE(dialog->size(), QSize(335, 657));
    // Only the width has a lower limit. The height is left open so that the window can shrink when
    // rows are hidden.
    QCOMPARE(dialog->minimumSize(), QSize(323, 0));
    QVERIFY(dialog->windowTitle().isEmpty());
    QVERIFY(!dialog->isModal());
}

void TestMainForm::colours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");

    const int active = QPalette::Active;
    const int disabled = QPalette::Disabled;
    QTest::newRow("window background")
        << "MainDialog" << active << int(QPalette::Window) << QColor(232, 232, 232);
    QTest::newRow("window base") << "MainDialog" << active << int(QPalette::Base)
                                 << QColor(Qt::white);
    QTest::newRow("window base disabled")
        << "MainDialog" << disabled << int(QPalette::Base) << QColor(232, 232, 232);
    QTest::newRow("pin button") << "buttonOnTop" << active << int(QPalette::Button)
                                << QColor(Qt::white);
    QTest::newRow("pin text disabled")
        << "buttonOnTop" << disabled << int(QPalette::ButtonText) << QColor(127, 127, 127);
    QTest::newRow("start button") << "buttonStart" << active << int(QPalette::Button)
                                  << QColor(230, 230, 230);
    QTest::newRow("pause text disabled")
        << "buttonPause" << disabled << int(QPalette::ButtonText) << QColor(115, 115, 115);
    QTest::newRow("unit combo base")
        << "comboBoxUnit" << active << int(QPalette::Base) << QColor(Qt::white);
    QTest::newRow("processor title")
        << "groupBoxCpu" << active << int(QPalette::WindowText) << QColor(50, 100, 150);
    QTest::newRow("network title")
        << "groupBoxNetwork" << active << int(QPalette::WindowText) << QColor(36, 109, 0);
    QTest::newRow("network title disabled")
        << "groupBoxNetwork" << disabled << int(QPalette::WindowText) << QColor(120, 120, 120);
    // The group box titles are coloured; their contents must not take the colour over.
    QTest::newRow("processor label text")
        << "label_12" << active << int(QPalette::WindowText) << QColor(Qt::black);
    QTest::newRow("network label text")
        << "label_14" << active << int(QPalette::WindowText) << QColor(Qt::black);
    QTest::newRow("auto scale text")
        << "checkBoxAutoScale" << active << int(QPalette::WindowText) << QColor(Qt::black);
    QTest::newRow("cpu bar") << "cpuBar" << active << int(QPalette::Highlight) << QColor(0, 170, 0);
    QTest::newRow("net bar disabled")
        << "netBar" << disabled << int(QPalette::Highlight) << QColor(121, 121, 121);
    QTest::newRow("progress bar") << "progressBar" << active << int(QPalette::Highlight)
                                  << QColor(0, 170, 0);
    // White on that green would be hard to read.
    QTest::newRow("progress text on the fill")
        << "progressBar" << active << int(QPalette::HighlightedText) << QColor(Qt::black);
    QTest::newRow("bandwidth value")
        << "spinBoxBandwidth" << active << int(QPalette::Text) << QColor(Qt::black);
    QTest::newRow("slider highlight")
        << "sliderTime" << active << int(QPalette::Highlight) << QColor(121, 121, 121);
    QTest::newRow("status background")
        << "labelStatus" << active << int(QPalette::Window) << QColor(30, 30, 30);
    QTest::newRow("status text") << "labelStatus" << active << int(QPalette::WindowText)
                                 << QColor(255, 255, 155);
    QTest::newRow("status text disabled")
        << "labelStatus" << disabled << int(QPalette::WindowText) << QColor(128, 128, 128);
    QTest::newRow("line dark") << "line" << active << int(QPalette::Dark) << QColor(149, 149, 149);
}

void TestMainForm::colours()
{
    QFETCH(QString, name);
    QFETCH(int, group);
    QFETCH(int, role);
    QFETCH(QColor, colour);
    // The dialog has to be matched separately because child() finds only its descendants.
    QWidget* w = name == dialog->objectName() ? dialog : child(name);
    QVERIFY(w);
    // The colour is read for a named group, so disabled colours are checked without disabling the
    // widget.
    QCOMPARE(w->palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role)), colour);
}

void TestMainForm::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pointSize"); // 0: the application's size
    QTest::addColumn<bool>("bold");

    QTest::newRow("title") << "labelTitlebar" << 10 << true;
    QTest::newRow("toolbar") << "toolButtonLock" << 7 << true;
    QTest::newRow("group") << "groupBoxEvents" << 0 << true;
    // Inside the bold group boxes, "normal" widgets must not inherit the bold.
    QTest::newRow("normal label") << "label" << 0 << false;
    QTest::newRow("normal combo") << "comboBoxTask" << 0 << false;
    QTest::newRow("normal check box") << "checkBoxWakeup" << 0 << false;
    QTest::newRow("bold spin box") << "spinBoxDay" << 0 << true;
    QTest::newRow("unit") << "comboBoxUnit" << 9 << true;
    QTest::newRow("status") << "labelStatus" << 9 << true;
    QTest::newRow("small") << "label_10" << 8 << false;
    QTest::newRow("bottom button") << "buttonStop" << 0 << true;
}

void TestMainForm::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QWidget* w = child(name);
    QVERIFY(w);
    // A size of 0 in the table means the widget must follow the application font, whatever that is
    // on the machine; a row such as "title" insists on its own 10 points.
    const int expectedSize = pointSize ? pointSize : QApplication::font().pointSize();
    QCOMPARE(w->font().pointSize(), expectedSize);
    QCOMPARE(w->font().bold(), bold);
}

void TestMainForm::lcdFollowsSlider_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("target");
    // target is what the LCD must show, valueAfter what the slider must hold. They differ only
    // while a drag is still going on: at 45 the LCD reads 45 and the slider keeps its initial 30.
    QTest::addColumn<int>("valueAfter");

    // A drag moves the handle without changing the value (tracking is off) yet the LCD follows.
    QTest::newRow("drag") << "drag" << 45 << 30;
    QTest::newRow("drag to the end") << "drag" << 60 << 30;
    QTest::newRow("drag and release") << "release" << 7 << 7;
    QTest::newRow("keyboard step") << "step" << 31 << 31;
    QTest::newRow("set value") << "set" << 1 << 1;
}

// Covers two signals. During a drag without tracking the slider sends only sliderMoved; a key step
// or setValue() sends only valueChanged. The LCD must react to both, so dropping either connection
// fails some of the rows.
void TestMainForm::lcdFollowsSlider()
{
    QFETCH(QString, how);
    QFETCH(int, target);
    QFETCH(int, valueAfter);
    QSlider* slider = ui->sliderTime;
    QSignalSpy moved(slider, &QSlider::sliderMoved);

    if (how == "drag" || how == "release") {
        // The handle must be down first, because sliderMoved is sent only while it is held. The
        // spy count of 1 confirms that the simulated drag really took that path.
        slider->setSliderDown(true);
        slider->setSliderPosition(target);
        QCOMPARE(moved.count(), 1);
        // Letting go commits the position: the value jumps from 30 to 7 only now.
        if (how == "release")
            slider->setSliderDown(false);
    } else if (how == "step") {
        // One single step up from the initial 30 gives the 31 in the table.
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    } else {
        slider->setValue(target);
    }
    QCOMPARE(slider->value(), valueAfter);
    QCOMPARE(ui->lcdNumber->intValue(), target);
    QVERIFY(!ui->lcdNumber->checkOverflow(target));
}

void TestMainForm::wakeupEnablesItsControls()
{
    // Both are changed from their starting state while still disabled, which blocks user input but
    // not these calls. Without a changed state, the later check that disabling preserves it would
    // prove nothing.
    ui->timeEditWakeup->setTime(QTime(6, 30, 0));
    ui->checkBoxAudio->setChecked(true);

    ui->checkBoxWakeup->setChecked(true);
    QVERIFY(ui->timeEditWakeup->isEnabled());
    QVERIFY(ui->checkBoxAudio->isEnabled());

    ui->checkBoxWakeup->setChecked(false);
    QVERIFY(!ui->timeEditWakeup->isEnabled());
    QVERIFY(!ui->checkBoxAudio->isEnabled());
    // Disabling leaves what the user chose untouched.
    QCOMPARE(ui->timeEditWakeup->time(), QTime(6, 30, 0));
    QVERIFY(ui->checkBoxAudio->isChecked());

    // A click (not only a programmatic change) drives them too.
    QTest::mouseClick(ui->checkBoxWakeup, Qt::LeftButton, {}, ui->checkBoxWakeup->rect().center());
    QVERIFY(ui->checkBoxWakeup->isChecked());
    QVERIFY(ui->timeEditWakeup->isEnabled());
    QVERIFY(ui->checkBoxAudio->isEnabled());
}

void TestMainForm::checkableGroupBoxGatesContent_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("content");
    QTest::newRow("processor") << "groupBoxCpu"
                               << QStringList { "label_12", "cpuBar", "label_13", "slider_Cpu" };
    QTest::newRow("network") << "groupBoxNetwork"
                             << QStringList { "label_8", "netBar", "label_9", "sliderNetwork",
                                    "label_14", "spinBoxBandwidth", "checkBoxAutoScale" };
}

void TestMainForm::checkableGroupBoxGatesContent()
{
    QFETCH(QString, box);
    QFETCH(QStringList, content);
    auto* group = child<QGroupBox>(box);
    QVERIFY(group);

    // The boxes start checked, so the first pass is a real change. Going off again after on shows
    // that the link works repeatedly in both directions.
    for (bool checked : { false, true, false }) {
        group->setChecked(checked);
        QVERIFY(group->isEnabled()); // the box itself stays usable so it can be re-checked
        for (const QString& name : content) {
            QWidget* w = child(name);
            QVERIFY2(w && group->isAncestorOf(w), qPrintable(name));
            // Equality covers both directions: content must be disabled when the box is off and
            // fully enabled when it is on, so none of it may carry a disabled state of its own.
            QVERIFY2(w->isEnabled() == checked, qPrintable(name));
        }
    }
    // The idle time belongs to both panels and is never gated by either.
    QVERIFY(ui->spinBoxTimeCondition->isEnabled());
}

void TestMainForm::retranslationKeepsUnitAndFixedTexts()
{
    ui->comboBoxUnit->setCurrentIndex(3);
    testsupport::MarkingTranslator translator("MainDialog");
    QCoreApplication::installTranslator(&translator);
    ui->retranslateUi(dialog);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(ui->comboBoxUnit->count(), 4);
    QCOMPARE(ui->comboBoxUnit->currentIndex(), 3);
    QCOMPARE(ui->comboBoxUnit->itemText(0), QStringLiteral("<s>"));
    QCOMPARE(ui->comboBoxUnit->itemText(1), QStringLiteral("<m>"));
    QCOMPARE(ui->comboBoxUnit->itemText(3), QStringLiteral("<d>"));

    // Translated texts of several kinds.
    QCOMPARE(ui->buttonStart->text(), QStringLiteral("<&Start>"));
    QCOMPARE(ui->groupBoxCpu->title(), QStringLiteral("<&Processor>"));
    QCOMPARE(ui->spinBoxBandwidth->suffix(), QStringLiteral("< Mbit/s>"));
    QCOMPARE(ui->buttonOnTop->toolTip(), QStringLiteral("<Stay on Top>"));
    QCOMPARE(ui->spinBoxDay->toolTip(), QStringLiteral("<days>"));
    QCOMPARE(ui->spinBoxTimeCondition->suffix(), QStringLiteral("< sec>"));

    // The units are the language's too.
    QCOMPARE(ui->spinBoxDay->suffix(), QStringLiteral("< d>"));
    QCOMPARE(ui->spinBoxSec->suffix(), QStringLiteral("< s>"));
    QCOMPARE(ui->buttonDefaultAlarm->text(), QStringLiteral("<D>"));

    // Texts that are the same in every language.
    QCOMPARE(ui->buttonPathFile->text(), QStringLiteral(".."));
    QCOMPARE(ui->timeEditEvent->displayFormat(), QStringLiteral("hh:mm:ss AP"));
    QVERIFY(dialog->windowTitle().isEmpty());

    // The title bar picture survives the reset of the label's empty text.
    QCOMPARE(ui->labelTitlebar->text(), QString());
    QCOMPARE(ui->labelTitlebar->pixmap().size(), QSize(220, 32));

    // Texts the program writes at run time are cleared by a retranslation.
    ui->labelStatus->setText("Remaining: 1 min");
    ui->retranslateUi(dialog);
    QVERIFY(ui->labelStatus->text().isEmpty());
    QCOMPARE(ui->buttonStart->text(), QStringLiteral("&Start"));
}

void TestMainForm::nothingClipped_data()
{
    QTest::addColumn<QStringList>("shown");
    // False keeps the size the form starts with; true shrinks the window to the rows on show,
    // which is the tighter case.
    QTest::addColumn<bool>("fitted");

    QTest::newRow("easy counter, plain task, initial size")
        << QStringList { "widgetSliderEvent" } << false;
    QTest::newRow("easy counter, plain task, fitted")
        << QStringList { "widgetSliderEvent" } << true;
    QTest::newRow("time of day, play audio, fitted")
        << QStringList { "widgetDaytimeEdit", "widgetPathAudio" } << true;
    QTest::newRow("full counter, execute file, fitted")
        << QStringList { "widgetCombinedTimeEdit", "widgetPathFile" } << true;
    QTest::newRow("usage, sleep with alarm, fitted")
        << QStringList { "widgetUsage", "widgetWakup", "widgetPathAudio" } << true;
    QTest::newRow("every row, initial size") << kSwitchedRows << false;
}

void TestMainForm::nothingClipped()
{
    QFETCH(QStringList, shown);
    QFETCH(bool, fitted);

    // Texts as long as the controller puts there.
    ui->comboBoxEvent->addItem("Usage CPU & Network");
    ui->comboBoxTask->addItem("Play Audio File");
    ui->labelStatus->setText("Remaining: 23 h : 59 min : 59 sec");
    // Hides rows explicitly as well as showing them, so the result doesn't depend on what the form
    // shows by default. Hidden rows take no space in a layout.
    for (const QString& row : kSwitchedRows)
        child(row)->setVisible(shown.contains(row));
    dialog->show();
    // Sizes are only meaningful once the window is really on screen and laid out; the call gives
    // false if that doesn't happen in time.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    if (fitted) {
        // The way the main window sizes itself to the visible rows.
        ui->widgetToolbar->adjustSize();
        // The order matters. The dialog is shrunk first, then the two group boxes are fixed at
        // their minimum heights, and only then is the dialog's hint read again, since it depends
        // on those heights. The final width gets 10 pixels of slack.
        dialog->setFixedSize(dialog->minimumSizeHint());
        ui->groupBoxEvents->setFixedHeight(ui->groupBoxEvents->minimumSizeHint().height());
        ui->groupBoxActions->setFixedHeight(ui->groupBoxActions->minimumSizeHint().height());
        dialog->setFixedSize(
            dialog->minimumSizeHint().width() + 10, dialog->minimumSizeHint().height());
    }
    // Layout changes are applied lazily through posted events. Forcing them now keeps the loop
    // below from measuring outdated geometry.
    dialog->layout()->activate();
    QCoreApplication::processEvents();
    // setFixedSize() replaces the form's minimum width of 323, so that limit has to be checked
    // separately for the fitted rows.
    QVERIFY(dialog->width() >= 323);

    const auto widgets = dialog->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Skips widgets in hidden rows, and the helpers that Qt builds inside its own controls,
        // such as the line edit of a spin box, whose names start with qt_.
        if (!w->isVisibleTo(dialog) || w->objectName().startsWith("qt_"))
            continue;
        // Every widget inside the window ...
        const QRect inDialog(w->mapTo(dialog, QPoint(0, 0)), w->size());
        QVERIFY2(dialog->rect().contains(inDialog), qPrintable(w->objectName()));
        // ... and as large as its contents need, unless a maximum size says otherwise.
        const QSize need
            = (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ? w->sizeHint()
                                                                             : w->minimumSizeHint())
                  .boundedTo(w->maximumSize());
        // A widget with nothing to measure, such as a plain one without a layout, reports an
        // invalid hint and has no need to compare.
        if (!need.isValid())
            continue;
        QVERIFY2(w->width() >= need.width() && w->height() >= need.height(),
            qPrintable(QString("%1 is %2x%3, needs %4x%5")
                           .arg(w->objectName())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(need.height())));
    }
}

// Generates main() with an application object and runs the class. The moc output is included below
// because a Q_OBJECT class defined in a .cpp file needs its meta-object code in the same
// translation unit.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"

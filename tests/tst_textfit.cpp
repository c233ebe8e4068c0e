// Every window in every language on a real display: no text is cut off. With VESPERON_SHOT_DIR
// set, each window is also saved there as a picture for a look by eye.
#include "ui_dialogoptions.h"
#include "ui_infodialog.h"
#include "ui_maindialog.h"
#include "ui_startdialog.h"

#include "dialogs/dialogoptions.h"
#include "dialogs/infodialog.h"
#include "dialogs/startdialog.h"
#include "scheduler/schedulerlogic.h"
#include "support/modalsteps.h"
#include "support/windowfixture.h"
#include "ui/dialogwarning.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QtTest>

using testsupport::ModalSteps;
using testsupport::WindowFixture;

namespace {

// Callers pass widths even where the height was too small, so a report whose need is no larger
// than its room points at the height.
QString describe(const QWidget* w, const QString& text, int need, int have)
{
    return QStringLiteral("%1 \"%2\": needs %3 px, has %4")
        .arg(w->objectName(), text)
        .arg(need)
        .arg(have);
}

// The texts of `root` and its visible children that do not fit into the room they were given.
QStringList cutOff(QWidget* root)
{
    QStringList found;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(root) || !w->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            // A wrapped text needs the height of its lines at the width it got, and a width of
            // at least its longest word.
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (label->height() < need || label->width() < label->minimumSizeHint().width())
                    found << describe(label, label->text(), label->minimumSizeHint().width(),
                                 label->width())
                            + QStringLiteral(", %1 px high of %2").arg(label->height()).arg(need);
                continue;
            }
            const QSize need = label->sizeHint();
            if (label->width() < need.width() || label->height() < need.height())
                found << describe(label, label->text(), need.width(), label->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            // A button may be kept lower than it would like (for its icon), but not lower than
            // its text.
            const QSize need = button->sizeHint();
            if (button->width() < need.width() || button->height() < button->fontMetrics().height())
                found << describe(button, button->text(), need.width(), button->width());
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            const int need = box->minimumSizeHint().width();
            if (!box->title().isEmpty() && box->width() < need)
                found << describe(box, box->title(), need, box->width());
        } else if (auto* date = qobject_cast<QDateEdit*>(w)) {
            // Any day of a year may come to stand in the field, each with its own weekday and
            // month name.
            const QLineEdit* field = date->findChild<QLineEdit*>();
            const int room = field->contentsRect().width();
            for (QDate day(2026, 6, 1); day < QDate(2027, 6, 1); day = day.addDays(1)) {
                const QString text = date->locale().toString(day, date->displayFormat());
                const int need = field->fontMetrics().horizontalAdvance(text) + 4;
                if (room < need) {
                    found << describe(date, text, need, room);
                    break;
                }
            }
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            // The size hint fits the widest value of the range with its unit.
            const int need = spin->sizeHint().width();
            if (spin->width() < need)
                found << describe(spin, spin->text(), need, spin->width());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Every entry may come to stand in the box, not only the current one.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const QRect field = combo->style()->subControlRect(
                QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i) {
                const int text = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
                if (field.width() < text)
                    found << describe(combo, combo->itemText(i), text, field.width());
            }
        }
    }
    // The window itself must fit on the screen.
    if (root->isWindow()) {
        const QRect screen = root->screen()->availableGeometry();
        if (root->frameGeometry().width() > screen.width()
            || root->frameGeometry().height() > screen.height())
            found << QStringLiteral("%1 is larger than the screen").arg(root->objectName());
    }
    return found;
}

// The weekday names in the header of a calendar that do not fit their columns, as the cells'
// own delegate measures them.
QStringList cutOffHeader(QCalendarWidget* calendar)
{
    QStringList found;
    auto* days = calendar->findChild<QTableView*>();
    if (!days)
        return { QStringLiteral("the calendar has no table of days") };
    QStyleOptionViewItem option;
    option.initFrom(days);
    option.font = days->font();
    QAbstractItemModel* model = days->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (days->isColumnHidden(column))
            continue;
        const QModelIndex cell = model->index(0, column);
        const int need = days->itemDelegate()->sizeHint(option, cell).width();
        if (days->columnWidth(column) < need)
            found << QStringLiteral("the calendar's header \"%1\": needs %2 px, has %3")
                         .arg(cell.data().toString())
                         .arg(need)
                         .arg(days->columnWidth(column));
    }
    return found;
}

void shoot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("VESPERON_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(dir + "/" + name + ".png");
}

// A QVERIFY that fails here leaves only this helper. The calling test is marked as failed but runs
// on, so callers must not take the window for exposed afterwards.
void settle(QWidget* window)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    // Exposure can come before the last resizes and repaints, and sizes read too early would be
    // those of an unfinished layout.
    QTest::qWait(50);
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000); }

    void theMainWindowAndItsNotice_data();
    void theMainWindowAndItsNotice();
    void theDialogs_data();
    void theDialogs();
};

namespace {

// Both tests share these rows. The value serves as the stored setting, as the argument of
// setLanguage() and as part of the picture names.
void addLanguages()
{
    QTest::addColumn<QString>("language");
    for (const char* language : { "english", "german", "french", "greek" })
        QTest::newRow(language) << QString(language);
}

} // namespace

// The test runs once as it is, once at a scale factor of 2 (QT_SCALE_FACTOR) and once with
// GNOME's text scaling of 1.25, the font DPI of 120 it sets (QT_FONT_DPI; Qt scales the whole
// window by it, as it does under GNOME): each run must really draw at its size.
void TestTextFit::initTestCase()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    const int dpi = qEnvironmentVariableIsSet("QT_FONT_DPI")
        ? qEnvironmentVariableIntValue("QT_FONT_DPI")
        : 96;
    QCOMPARE(screen->devicePixelRatio(), scale * dpi / 96);
    qInfo("scale factor %g, font DPI %d, screen %dx%d", scale, dpi, screen->size().width(),
        screen->size().height());
}

void TestTextFit::theMainWindowAndItsNotice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("builtIn"); // the language the window was built and shown in
    for (const char* language : { "english", "german", "french", "greek" })
        QTest::newRow(language) << QString(language) << QString(language);
    // Switched while open, the widgets sized for English must make room for the new texts.
    for (const char* language : { "german", "french", "greek" })
        QTest::newRow(qPrintable(QStringLiteral("%1 after english").arg(language)))
            << QString(language) << QStringLiteral("english");
}

void TestTextFit::theMainWindowAndItsNotice()
{
    QFETCH(QString, language);
    QFETCH(QString, builtIn);
    WindowFixture f({ { "language", builtIn } });
    globalSettings->setLanguage(builtIn);
    QCoreApplication::processEvents();
    settle(f.window.get());
    if (builtIn != language) {
        globalSettings->setLanguage(language);
        QCoreApplication::processEvents();
    }
    const QString shot = builtIn == language ? language : language + "-switched";

    QStringList problems;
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
        QCoreApplication::processEvents();
        problems << cutOff(f.window.get());
        shoot(f.window.get(), QStringLiteral("main-%1-%2").arg(shot).arg(i));
    }

    // Every text the status line can show, with the longest task name where there is one.
    QString longestTask;
    for (int i = 0; i < f.ui->comboBoxTask->count(); ++i) {
        if (f.ui->comboBoxTask->itemText(i).size() > longestTask.size())
            longestTask = f.ui->comboBoxTask->itemText(i);
    }
    const auto tr
        = [](const char* text) { return QCoreApplication::translate("MainDialog", text); };
    const QStringList statusTexts = { tr("Welcome !"), tr("Task has been stopped.."),
        tr("Task performed.."), tr("Usage higher than threshold.."),
        tr("Remaining:") + ' ' + scheduler::durationText(86399),
        tr("Remaining:") + ' ' + scheduler::durationText(366 * 86400 - 1),
        tr("The system refused the task: %1").arg(longestTask),
        tr("Not started: the chosen day and time have already passed."),
        tr("The wake-up timer cannot be set on this machine: it will not wake up by itself."),
        tr("Not started: the task \"%1\" is not available on this machine.").arg(longestTask),
        tr("The system refused the task: %1 (%2)")
            .arg(longestTask, tr("authorization was not granted")),
        tr("The system refused the task: %1 (%2)")
            .arg(longestTask,
                tr("blocked by %1: %2").arg("Music Player", "Playing the evening's list")) };
    for (const QString& text : statusTexts) {
        f.ui->labelStatus->setText(text);
        QCoreApplication::processEvents();
        problems << cutOff(f.ui->labelStatus);
    }
    shoot(f.window.get(), QStringLiteral("main-%1-status").arg(shot));

    // A refusal in the system's words, long and with long names in it, as the run shows it:
    // it wraps, and the window neither grows wider nor without bound.
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->labelStatus->setText(tr("Welcome !"));
    QCoreApplication::processEvents();
    // The width the window fixes for itself: the window manager's answers to the steps of a
    // resize may still be arriving, each for a moment the window's size.
    const QSize before = f.window->minimumSize();
    f.fake.power.succeed = false;
    // A dotted name offers no place to wrap by itself, a path does.
    QString words = "Failed: org.freedesktop.login1.Session.LockedOutByTheAdministratorsPolicy at "
                    "/org/freedesktop/login1/session/_3c7_2dgreeter_2dwayland_2dsession: ";
    while (words.size() < 600)
        words += "the session manager gave a reason far longer than anybody would read. ";
    f.fake.power.failure = { platform::Failure::Reason::SystemMessage, words, {} };
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxMin->setValue(0);
    f.ui->spinBoxSec->setValue(0);
    f.window->buttonStart();
    f.tick();
    // The taller label takes a relayout, and the window's growth the window manager's answer:
    // measure once they came (a label that never gets its height is still reported below).
    QLabel* status = f.ui->labelStatus;
    (void)QTest::qWaitFor(
        [status] { return status->height() >= status->heightForWidth(status->width()); }, 5000);
    const QString shown = f.ui->labelStatus->text();
    QString start = tr("The system refused the task: %1 (%2)").arg(tr("Lock Computer"), "Failed");
    start.truncate(start.indexOf("Failed") + 6);
    QVERIFY2(shown.startsWith(start), qPrintable(shown));
    problems << cutOff(f.window.get());
    if (f.window->minimumWidth() > before.width())
        problems << QStringLiteral("the refusal widened the window from %1 to %2 px")
                        .arg(before.width())
                        .arg(f.window->minimumWidth());
    if (f.ui->labelStatus->height() > 8 * f.ui->labelStatus->fontMetrics().lineSpacing())
        problems
            << QStringLiteral("the refusal takes %1 px of height").arg(f.ui->labelStatus->height());
    shoot(f.window.get(), QStringLiteral("main-%1-refusal").arg(shot));

    // The day's calendar, opened as a click on its arrow opens it.
    f.choose(scheduler::TimeOfDay, scheduler::Shutdown);
    QCoreApplication::processEvents();
    QDateEdit* day = f.ui->dateEditEvent;
    QTest::mouseClick(day, Qt::LeftButton, {}, QPoint(day->width() - 4, day->height() / 2));
    QCalendarWidget* calendar = day->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    problems << cutOffHeader(calendar);
    shoot(calendar->window(), QStringLiteral("calendar-%1").arg(shot));
    calendar->window()->close();
    QTRY_VERIFY(!calendar->isVisible());

    ModalSteps modal;
    modal.answer("pw", "ok");
    f.window->buttonLock();
    QCoreApplication::processEvents();
    problems << cutOff(f.window.get());

    DialogWarning* notice = f.window->notice();
    notice->setTask(longestTask);
    notice->setSeconds(59);
    notice->show();
    settle(notice);
    problems << cutOff(notice);
    shoot(notice, QStringLiteral("notice-%1").arg(shot));

    QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join("\n")));
}

void TestTextFit::theDialogs_data()
{
    addLanguages();
}

// Each dialog lives in its own block, so it is gone before the next one opens and cannot cover it
// or take its focus.
void TestTextFit::theDialogs()
{
    QFETCH(QString, language);
    WindowFixture f({ { "language", language } });
    globalSettings->setLanguage(language);
    QCoreApplication::processEvents();
    QStringList problems;

    {
        DialogOptions options(f.window.get(), Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        options.show();
        settle(&options);
        problems << cutOff(&options);
        shoot(&options, QStringLiteral("options-%1").arg(language));
    }
    {
        InfoDialog info(f.window.get(), Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // There is no show() before this wait, so the dialog has to come on screen by itself;
        // otherwise the wait fails.
        settle(&info);
        problems << cutOff(&info);
        shoot(&info, QStringLiteral("info-%1").arg(language));
    }
    {
        // The first-start dialog opens in the desktop's language, and in any of the four once
        // the user clicks one.
        StartDialog start(Qt::CustomizeWindowHint);
        globalSettings->setLanguage(language);
        QCoreApplication::processEvents();
        start.show();
        settle(&start);
        problems << cutOff(&start);
        shoot(&start, QStringLiteral("start-%1").arg(language));
    }

    // The password dialog and the locked notice.
    ModalSteps modal;
    // Steps run in the order they are queued, while buttonLock() and buttonStop() below wait
    // inside their dialogs. They capture by reference, so what they use must outlive those two
    // calls.
    modal.then([&](QWidget* window) {
        settle(window);
        problems << cutOff(window);
        shoot(window, QStringLiteral("password-%1").arg(language));
        modal.echoModes.clear();
        // Every field gets the same text, so that a password and its repetition agree and the
        // window really ends up locked.
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            field->setText("pw");
        static_cast<QDialog*>(window)->accept();
    });
    modal.then([&](QWidget* window) {
        settle(window);
        problems << cutOff(window);
        shoot(window, QStringLiteral("locked-%1").arg(language));
        static_cast<QDialog*>(window)->accept();
    });
    f.window->buttonLock();
    // Stop on a locked window opens the locked notice, which the second step measures and accepts.
    f.window->buttonStop();
    // A dialog that never opened would leave its step unused and its texts unmeasured, with no
    // other sign of it.
    QVERIFY(modal.finished());

    QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join("\n")));
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"

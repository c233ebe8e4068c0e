// The options dialog: what it shows, what it stores however it is closed, the policy value, the
// update button, and what the main window applies afterwards.
#include "ui_dialogoptions.h"
#include "ui_maindialog.h"

#include "audio/audioengine.h"
#include "dialogs/dialogoptions.h"
#include "releasenames.h"
#include "scheduler/schedulerlogic.h"
#include "support/modalsteps.h"
#include "support/updateserver.h"
#include "support/windowfixture.h"

#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#ifdef Q_OS_LINUX
#include "platform/linux/linuxbackend.h"
#endif

using testsupport::ModalSteps;
using testsupport::WindowFixture;

namespace {

// Ties a settings key to its check box through a pointer to a member of the generated form. The
// pointer belongs to no particular dialog, so `form->*b.box` reaches the matching box in whichever
// dialog a test has open.
struct Binding {
    const char* key;
    QCheckBox* Ui::DialogOptions::*box;
};

// Both the display tests and the storing tests loop over this table, so a row added here is
// covered in both directions. `checkBoxEventTracker` is absent because its value goes to the
// shutdown tracker backend and not into the settings; the policy tests cover it.
const Binding kBindings[] = {
    { "auto_update", &Ui::DialogOptions::checkBoxUpdate },
    { "loop_audio", &Ui::DialogOptions::checkBoxLoopAudio },
    { "acoustic_warning", &Ui::DialogOptions::checkBoxAcousticWarning },
    { "24h_clock", &Ui::DialogOptions::checkBoxTimeMode24 },
    { "force_tasks", &Ui::DialogOptions::checkBoxForceActions },
    { "show_splashscreen", &Ui::DialogOptions::checkBoxShowSplash },
    { "no_trayicon", &Ui::DialogOptions::checkBoxNoTrayicon },
    { "no_balloon_warning", &Ui::DialogOptions::checkBoxBalloonWarning },
    { "no_overlay_warning", &Ui::DialogOptions::checkBoxWindowWarning },
    { "make_screenshot", &Ui::DialogOptions::checkBoxDoScreenshot },
};

// Every boolean of the dialog false except `key`, or true except `key`.
QMap<QString, QVariant> allBut(const QString& key, bool others)
{
    // With key "loop_audio" and `others` true, loop_audio is stored false and the other nine keys
    // true. One odd value among equal ones shows up at once when two boxes are swapped.
    QMap<QString, QVariant> stored;
    for (const Binding& b : kBindings)
        stored.insert(b.key, b.key == key ? !others : others);
    return stored;
}

// Stands in for the update checker, which the dialog finds by its name only.
class FakeUpdater : public QObject {
    Q_OBJECT
public:
    // The name has to match the one the dialog looks up, or a click on the update button never
    // reaches this object.
    FakeUpdater() { setObjectName("updater"); }
    QList<bool> checks;
public slots:
    // Keeps each argument in call order, so a test sees how often a check was asked for as well as
    // with which flag.
    void startCheck(bool userRequested) { checks << userRequested; }
};

// A check box takes clicks on its indicator and text only, not on the rest of its row.
void clickBox(QAbstractButton* box)
{
    // Eight pixels from the left edge at half height hits the indicator. The default click
    // position, the centre, can fall on the empty part of a wide row and change nothing. Radio
    // buttons are clicked the same way.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Gives null when the modal window is some other window. Callers test the result with QVERIFY,
// which on failure leaves only the lambda it stands in; the test function around it carries on.
Ui::DialogOptions* optionsForm(QWidget* window)
{
    auto* dialog = qobject_cast<DialogOptions*>(window);
    return dialog ? dialog->form() : nullptr;
}

} // namespace

class TestDialogOptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useStandInUpdateServer(); }
    void showsEachStoredSwitchOnItsOwnBox_data();
    void showsEachStoredSwitchOnItsOwnBox();
    void showsTheStoredLanguage_data();
    void showsTheStoredLanguage();
    void storesEachBoxHoweverItCloses_data();
    void storesEachBoxHoweverItCloses();
    void storesAndAppliesTheVolume();
    void opensAsATitledModalWindowWithoutCloseBox();
    void aLanguageClickIsStoredAtOnce();
    void withoutATrayMinimizingStaysOnTheTaskBar();
    void theChosenEventAndTaskStay();
    void theClockModeAppliesWhenClosed();
    void checkNowAsksTheUpdaterAndStaysOpen();
    void checkNowWithoutAnUpdaterDoesNothing();
    void policyValueThroughTheBackend_data();
    void policyValueThroughTheBackend();
    void theLinuxBackendWritesNothingForTheTracker();
    void startWithTheSessionWritesAndRemovesTheAutostartEntry_data();
    void startWithTheSessionWritesAndRemovesTheAutostartEntry();
    void theTrackerBoxShowsOnlyOnWindows();
};

void TestDialogOptions::showsEachStoredSwitchOnItsOwnBox_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("others");
    // Two opposite rows for each box: one stuck at checked fails in the "alone" rows, one stuck at
    // unchecked in the "all but" rows.
    for (const Binding& b : kBindings) {
        QTest::addRow("%s alone", b.key) << QString(b.key) << false;
        QTest::addRow("all but %s", b.key) << QString(b.key) << true;
    }
}

void TestDialogOptions::showsEachStoredSwitchOnItsOwnBox()
{
    QFETCH(QString, key);
    QFETCH(bool, others);
    // The settings must be in place before the dialog is built, since its constructor sets the
    // boxes. It is never shown here.
    WindowFixture f(allBut(key, others));
    DialogOptions dialog(f.window.get(), Qt::WindowFlags());
    for (const Binding& b : kBindings) {
        const bool expected = b.key == key ? !others : others;
        // The key serves as the failure message, because a bare QVERIFY in a loop would not tell
        // which box was wrong.
        QVERIFY2((dialog.form()->*b.box)->isChecked() == expected, b.key);
    }
}

void TestDialogOptions::showsTheStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("checked");
    QTest::newRow("english") << "english"
                             << "radioButtonEnglish";
    QTest::newRow("german") << "german"
                            << "radioButtonGerman";
    QTest::newRow("french") << "french"
                            << "radioButtonFrench";
    QTest::newRow("greek") << "greek"
                           << "radioButtonGreek";
    // Names are matched with regard to case, so "German" counts as unknown and falls back to
    // English, as the empty string does.
    QTest::newRow("capital German") << "German"
                                    << "radioButtonEnglish";
    QTest::newRow("empty") << ""
                           << "radioButtonEnglish";
}

void TestDialogOptions::showsTheStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, checked);
    WindowFixture f({ { "language", stored } });
    {
        // The inner scope ends the dialog's life before the setting is read again. For the row
        // "German" the English button is checked, yet "German" must still be stored afterwards:
        // the fallback is for display only.
        DialogOptions dialog(f.window.get(), Qt::WindowFlags());
        // Compares every radio button both ways, so a second checked button fails just as a
        // missing one does.
        for (auto* radio : dialog.findChildren<QRadioButton*>())
            QCOMPARE(radio->isChecked(), radio->objectName() == checked);
    }
    // Opening and closing changes no language.
    QCOMPARE(globalSettings->getString("language"), stored);
}

void TestDialogOptions::storesEachBoxHoweverItCloses_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("how");
    // Escape takes QDialog's reject path, where a dialog would usually drop its changes. Here it
    // has to store just as the Close button does.
    for (const Binding& b : kBindings) {
        QTest::addRow("%s, Close", b.key) << QString(b.key) << "close";
        QTest::addRow("%s, Escape", b.key) << QString(b.key) << "escape";
    }
}

void TestDialogOptions::storesEachBoxHoweverItCloses()
{
    QFETCH(QString, key);
    QFETCH(QString, how);
    WindowFixture f;
    // A snapshot of the starting values lets the test expect a flip without knowing each default:
    // a box that starts true must end false.
    QMap<QString, bool> before;
    for (const Binding& b : kBindings)
        before.insert(b.key, globalSettings->getBool(b.key));

    ModalSteps modal;
    // Capturing by reference is sound because the click on the options button returns only after
    // this step has run and the dialog has closed, while the locals still exist.
    modal.then([&](QWidget* window) {
        Ui::DialogOptions* form = optionsForm(window);
        QVERIFY(form);
        for (const Binding& b : kBindings) {
            if (b.key == key)
                clickBox(form->*b.box);
        }
        // Nothing is stored while the dialog is open.
        QCOMPARE(globalSettings->getBool(key), before.value(key));
        if (how == "close")
            QTest::mouseClick(form->buttonClose, Qt::LeftButton);
        else
            QTest::keyClick(window, Qt::Key_Escape);
    });
    // Clicks the real tool button and so covers its connection too; the other tests call
    // `buttonOptions()` directly.
    QTest::mouseClick(f.ui->toolButtonConfig, Qt::LeftButton);
    // Without this, a dialog that never opened would skip the checks inside the step unnoticed.
    QVERIFY(modal.finished());
    QVERIFY(modal.unexpected.isEmpty());

    // Goes through all keys, not just the clicked one, to catch a box that also writes its
    // neighbour's setting.
    for (const Binding& b : kBindings) {
        const bool expected = b.key == key ? !before.value(b.key) : before.value(b.key);
        QVERIFY2(globalSettings->getBool(b.key) == expected, b.key);
    }
}

void TestDialogOptions::storesAndAppliesTheVolume()
{
    WindowFixture f({ { "audio_volume", 300 } });
    ModalSteps modal;
    // Keeps its -1 if the step never runs, which then differs from the engine's volume in the
    // comparison below.
    int duringDialog = -1;
    modal.then([&](QWidget* window) {
        Ui::DialogOptions* form = optionsForm(window);
        QVERIFY(form);
        // The slider keeps a stored value within its range.
        QCOMPARE(form->sliderVolume->value(), 255);
        form->sliderVolume->setFocus();
        // The page step and the single step together take 20 off the clamped value: 255 - 20 =
        // 235. Changing either step of the slider in the form changes the expected number.
        QTest::keyClick(form->sliderVolume, Qt::Key_PageDown);
        QTest::keyClick(form->sliderVolume, Qt::Key_Left);
        duringDialog = f.window->audioEngine()->currentVolume();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    // Though written below the step, this line runs before it: the lambda waits until
    // `buttonOptions()` has opened the dialog.
    const int before = f.window->audioEngine()->currentVolume();
    f.window->buttonOptions();
    QCOMPARE(globalSettings->getInt("audio_volume"), 235);
    // The sound takes the new volume once the dialog has closed, not while it is open.
    QCOMPARE(duringDialog, before);
    QCOMPARE(f.window->audioEngine()->currentVolume(), 235);
}

void TestDialogOptions::opensAsATitledModalWindowWithoutCloseBox()
{
    WindowFixture f;
    ModalSteps modal;
    // These start with values the checks below reject, so a step that did not run cannot pass.
    Qt::WindowFlags flags;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    modal.then([&](QWidget* window) {
        // Only copies values and closes. A failing check at this point would leave the lambda
        // before `close()` and keep the dialog open.
        flags = window->windowFlags();
        modality = window->windowModality();
        parent = window->parentWidget();
        window->close();
    });
    f.window->buttonOptions();
    QVERIFY(modal.finished());
    QVERIFY(flags & Qt::WindowTitleHint);
    // CustomizeWindowHint switches off the default title bar hints, so the title has to be
    // requested explicitly while the close box and system menu stay away.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    // A window-modal dialog blocks its parent's window, hence the parent must be the main window
    // for this to have the wanted effect.
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(parent, f.window.get());
}

void TestDialogOptions::aLanguageClickIsStoredAtOnce()
{
    WindowFixture f({ { "language", "french" } });
    ModalSteps modal;
    QString duringDialog;
    modal.then([&](QWidget* window) {
        Ui::DialogOptions* form = optionsForm(window);
        QVERIFY(form);
        QVERIFY(form->radioButtonFrench->isChecked());
        clickBox(form->radioButtonGreek);
        // Read before Escape, which shows that the click itself stores the language. The check
        // boxes differ: they wait until the dialog closes.
        duringDialog = globalSettings->getString("language");
        QTest::keyClick(window, Qt::Key_Escape);
    });
    f.window->buttonOptions();
    QCOMPARE(duringDialog, QString("greek"));
    QCOMPARE(globalSettings->getString("language"), QString("greek"));
}

void TestDialogOptions::withoutATrayMinimizingStaysOnTheTaskBar()
{
    // A tray missing now is no choice of the user's: the box shows the stored one, and this run
    // minimises to the task bar whatever it says.
    WindowFixture f;
    // The rest of the test relies on this: the fixture's window runs without a tray icon.
    QVERIFY(!f.window->tray());
    ModalSteps modal;
    modal.then([&](QWidget* window) {
        Ui::DialogOptions* form = optionsForm(window);
        QVERIFY(form);
        QVERIFY(!form->checkBoxNoTrayicon->isChecked());
        window->close();
    });
    f.window->buttonOptions();
    // Closing writes the boxes back, so a box altered to reflect the missing tray would have
    // turned into a stored choice here.
    QVERIFY(!globalSettings->getBool("no_trayicon"));
    f.window->buttonMinimize();
    QVERIFY(f.window->isMinimized());
}

void TestDialogOptions::theChosenEventAndTaskStay()
{
    WindowFixture f;
    // The selection is made before the start, so a run is already in progress when the lists are
    // refilled.
    f.choose(scheduler::TimeOfDay, scheduler::Hibernate);
    f.window->buttonStart();
    ModalSteps modal;
    modal.then([&](QWidget* window) {
        Ui::DialogOptions* form = optionsForm(window);
        QVERIFY(form);
        // A capability that went away meanwhile moves the positions in the refilled list.
        f.fake.power.suspendAllowed = false;
        clickBox(form->radioButtonGerman);
        // Whatever the catalogue holds, the window refills its lists on a language change.
        QEvent change(QEvent::LanguageChange);
        // `sendEvent` delivers at once, so the lists are refilled before the dialog closes.
        QCoreApplication::sendEvent(f.window.get(), &change);
        window->close();
    });
    f.window->buttonOptions();
    // Compares the data of the entries and not their index: once suspend is gone, the same index
    // can mean another task.
    QCOMPARE(f.ui->comboBoxEvent->currentData().toInt(), int(scheduler::TimeOfDay));
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::Hibernate));
    QVERIFY(f.window->isRunning());
}

void TestDialogOptions::theClockModeAppliesWhenClosed()
{
    WindowFixture f;
    QCOMPARE(f.ui->timeEditEvent->displayFormat(), QString("hh:mm:ss AP"));
    ModalSteps modal;
    modal.then([&](QWidget* window) {
        Ui::DialogOptions* form = optionsForm(window);
        QVERIFY(form);
        clickBox(form->checkBoxTimeMode24);
        QCOMPARE(f.ui->timeEditEvent->displayFormat(), QString("hh:mm:ss AP"));
        window->close();
    });
    f.window->buttonOptions();
    QCOMPARE(f.ui->timeEditEvent->displayFormat(), QString("HH:mm:ss"));
    QCOMPARE(f.ui->timeEditWakeup->displayFormat(), QString("HH:mm:ss"));
}

void TestDialogOptions::checkNowAsksTheUpdaterAndStaysOpen()
{
    WindowFixture f;
    auto* updater = new FakeUpdater;
    // Hung under the application object, where the dialog's search by name finds it.
    updater->setParent(QCoreApplication::instance());
    ModalSteps modal;
    bool stayedOpen = false;
    modal.then([&](QWidget* window) {
        Ui::DialogOptions* form = optionsForm(window);
        QVERIFY(form);
        QTest::mouseClick(form->buttonUpdate, Qt::LeftButton);
        stayedOpen = window->isVisible();
        window->close();
    });
    f.window->buttonOptions();
    // Exactly one call, flagged as requested by the user.
    QCOMPARE(updater->checks, QList<bool>({ true }));
    QVERIFY(stayedOpen);
    // Also takes it out of the application's children, so later tests find no updater.
    delete updater;
}

void TestDialogOptions::checkNowWithoutAnUpdaterDoesNothing()
{
    WindowFixture f;
    DialogOptions dialog(f.window.get(), Qt::WindowFlags());
    QTest::mouseClick(dialog.form()->buttonUpdate, Qt::LeftButton);
    // The click must not bring up a message box either. The dialog itself was never shown and
    // cannot be the modal widget.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestDialogOptions::policyValueThroughTheBackend_data()
{
    QTest::addColumn<std::optional<quint32>>("stored");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<bool>("shownChecked");
    QTest::addColumn<QList<quint32>>("writes");
    QTest::addColumn<std::optional<quint32>>("after");
    using V = std::optional<quint32>;
    // A policy of the whole machine is written only when the user changed it.
    QTest::newRow("absent: checked, nothing written untouched")
        << V() << true << false << true << QList<quint32> {} << V();
    QTest::newRow("1: unchecked, nothing written untouched")
        << V(1) << true << false << false << QList<quint32> {} << V(1);
    QTest::newRow("0: checked") << V(0) << true << false << true << QList<quint32> {} << V(0);
    QTest::newRow("another number: checked, kept")
        << V(257) << true << false << true << QList<quint32> {} << V(257);
    QTest::newRow("1, box checked: 0")
        << V(1) << true << true << false << QList<quint32> { 0 } << V(0);
    QTest::newRow("absent, box cleared: 1")
        << V() << true << true << true << QList<quint32> { 1 } << V(1);
    QTest::newRow("1, box checked and cleared again: nothing written")
        << V(1) << true << true << false << QList<quint32> {} << V(1);
    // The box cannot be changed, and says why.
    QTest::newRow("no right to write: disabled, nothing written")
        << V() << false << true << true << QList<quint32> {} << V();
}

void TestDialogOptions::policyValueThroughTheBackend()
{
    QFETCH(std::optional<quint32>, stored);
    QFETCH(bool, writable);
    QFETCH(bool, toggle);
    QFETCH(bool, shownChecked);
    QFETCH(QList<quint32>, writes);
    QFETCH(std::optional<quint32>, after);
    WindowFixture f;
    f.fake.shutdownTracker.value = stored;
    f.fake.shutdownTracker.writable = writable;
    {
        DialogOptions dialog(f.window.get(), Qt::WindowFlags());
        QCheckBox* box = dialog.form()->checkBoxEventTracker;
        QCOMPARE(box->isChecked(), shownChecked);
        QCOMPARE(box->isEnabled(), writable);
        QCOMPARE(box->toolTip().contains("administrator"), !writable);
        if (toggle)
            clickBox(box);
        if (QByteArray(QTest::currentDataTag()).contains("cleared again"))
            clickBox(box);
        QVERIFY(f.fake.shutdownTracker.writes.isEmpty());
    }
    QCOMPARE(f.fake.shutdownTracker.writes, writes);
    QCOMPARE(f.fake.shutdownTracker.value, after);
}

void TestDialogOptions::theLinuxBackendWritesNothingForTheTracker()
{
#ifdef Q_OS_LINUX
    WindowFixture f;
    const QString config = f.dir.path() + "/config";
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    platform::services().shutdownTracker
        = platform::linuxbackend::defaultServices().shutdownTracker;
    {
        DialogOptions dialog(f.window.get(), Qt::WindowFlags());
        clickBox(dialog.form()->checkBoxEventTracker);
    }
    platform::services().shutdownTracker = &f.fake.shutdownTracker;
    qunsetenv("XDG_CONFIG_HOME");
    // Neither where the file used to go nor anywhere else under either configuration root.
    for (const QString& root : { config, QDir::homePath() + "/.config" }) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(!path.contains("ShutdownReason"), qPrintable(path));
        }
    }
    QVERIFY(!QFile::exists(config + "/Vesperon/ShutdownReasonOn"));
    QVERIFY(!QFile::exists(QDir::homePath() + "/.config/Vesperon/ShutdownReasonOn"));
#else
    QSKIP("Windows keeps the value in its policy store");
#endif
}

void TestDialogOptions::startWithTheSessionWritesAndRemovesTheAutostartEntry_data()
{
    QTest::addColumn<QByteArray>("before"); // the entry before; "-": none, "FILE": not a folder
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("after"); // whether the desktop would start the program afterwards

    QTest::newRow("none: click writes it") << QByteArray("-") << false << true;
    QTest::newRow("ours: click removes it")
        << QByteArray("[Desktop Entry]\nType=Application\nExec=vesperon -auto --hidden\n") << true
        << false;
    // Turned off in the desktop's own settings: the click turns it on again.
    QTest::newRow("hidden by the desktop")
        << QByteArray("[Desktop Entry]\nType=Application\nExec=vesperon -auto\nHidden=true\n")
        << false << true;
    QTest::newRow("switched off the GNOME way") << QByteArray(
        "[Desktop Entry]\nExec=vesperon -auto --hidden\nX-GNOME-Autostart-enabled=false\n")
                                                << false << true;
    // The folder cannot be made: the box goes back and a box says so.
    QTest::newRow("cannot be written") << QByteArray("FILE") << false << false;
}

void TestDialogOptions::startWithTheSessionWritesAndRemovesTheAutostartEntry()
{
#ifdef Q_OS_LINUX
    QFETCH(QByteArray, before);
    QFETCH(bool, shown);
    QFETCH(bool, after);
    WindowFixture f;
    const QString config = f.dir.path() + "/config";
    const QString folder = config + "/autostart";
    const QString entry = folder + "/" VESPERON_APP_ID ".desktop";
    QVERIFY(QDir().mkpath(config));
    if (before == "FILE") {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (before != "-") {
        QVERIFY(QDir().mkpath(folder));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    ModalSteps modal;
    QString warning;
    if (before == "FILE")
        modal.then([&warning](QWidget* box) {
            warning = static_cast<QMessageBox*>(box)->text();
            box->close();
        });
    {
        DialogOptions dialog(f.window.get(), Qt::WindowFlags());
        QCheckBox* box = dialog.form()->checkBoxAutostart;
        QCOMPARE(box->isChecked(), shown);
        clickBox(box);
        if (before == "FILE")
            QTRY_VERIFY(modal.finished());
        QCOMPARE(box->isChecked(), after);
        QCOMPARE(platform::startsWithSession(), std::optional<bool>(after));
    }
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(modal.unexpected.isEmpty());
    if (before == "FILE") {
        QVERIFY2(warning.contains("could not write"), qPrintable(warning));
        return;
    }
    QCOMPARE(QFile::exists(entry), after);
    if (!after)
        return;
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The program as it runs now, in the tray, with its stored run.
    QVERIFY2(text.contains(
                 "\nExec=" + QFile::encodeName(platform::executablePath()) + " -auto --hidden\n"),
        text.constData());
    QVERIFY(!text.contains("Hidden=true"));
    QProcess validate;
    validate.start("desktop-file-validate", { entry });
    if (validate.waitForStarted(5000)) {
        QVERIFY(validate.waitForFinished(10000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
    }
#else
    QSKIP("Windows starts the program with the session through its installer's choice");
#endif
}

void TestDialogOptions::theTrackerBoxShowsOnlyOnWindows()
{
    WindowFixture f;
    DialogOptions dialog(f.window.get(), Qt::WindowFlags());
    dialog.show();
    // Children of a window that is not shown never count as visible, so the checks below mean
    // something only after this.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
#ifdef Q_OS_WIN
    QVERIFY(dialog.form()->checkBoxEventTracker->isVisible());
#else
    QVERIFY(!dialog.form()->checkBoxEventTracker->isVisible());
    // The hidden box leaves no gap: the dialog is as high as its visible rows need.
    QCOMPARE(dialog.height(), dialog.sizeHint().height());
#endif
}

// Supplies the application object and runs the slots. The moc include after it is needed because
// the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestDialogOptions)
#include "tst_dialogoptions.moc"

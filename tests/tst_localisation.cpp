// Switching the language at run time with the real catalogues: every open window follows, the
// run goes on with the same event and task, and English removes the catalogues.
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

#include <QtTest>

using testsupport::ModalSteps;
using testsupport::WindowFixture;

namespace {

// What the program shows for a text now, through whatever catalogue is installed.
QString shown(const char* context, const char* source)
{
    // A text that no installed catalogue knows comes back unchanged. Comparing a window with this
    // therefore proves that the two agree, not that anything was translated.
    return QCoreApplication::translate(context, source);
}

void switchTo(const QString& language)
{
    globalSettings->setLanguage(language);
    // The library announces the change through the event loop.
    QCoreApplication::processEvents();
}

} // namespace

class TestLocalisation : public QObject {
    Q_OBJECT

private slots:
    void theMainWindowSpeaksEachLanguage_data();
    void theMainWindowSpeaksEachLanguage();
    void aRunGoesOnThroughALanguageChange();
    void aStoredCapitalGermanStaysEnglish();
    void englishRemovesTheCatalogue();
    void theOptionsDialogSwitchesEveryOpenWindow();
    void theFirstStartDialogSwitchesAtOnce();
    void theInfoPageIsBuiltInTheLanguageOfTheMoment_data();
    void theInfoPageIsBuiltInTheLanguageOfTheMoment();
    void numbersMeetNounsInTheirPluralForm_data();
    void numbersMeetNounsInTheirPluralForm();
    void durationsAreWrittenInTheLanguage_data();
    void aMeaningIsATextAndASentenceIsOne_data();
    void aMeaningIsATextAndASentenceIsOne();
    void durationsAreWrittenInTheLanguage();
    void qtsOwnTextsFollowTheLanguage_data();
    void qtsOwnTextsFollowTheLanguage();
    void numbersAndClockFollowTheLanguage_data();
    void numbersAndClockFollowTheLanguage();
    void theStatusLineSaysWhatItSaidInTheNewLanguage_data();
    void theStatusLineSaysWhatItSaidInTheNewLanguage();
};

void TestLocalisation::theMainWindowSpeaksEachLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("unlock");
    QTest::addColumn<QString>("alarmTip");
    // The Easy Counter's units, the Full Counter's, and the alarm row's built-in choice.
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("alarm");
    QTest::newRow("german") << "german"
                            << "&Start"
                            << "Ereignisse"
                            << "Entsperren"
                            << "Hier klicken, um einen eigenen Ton zu wählen"
                            << QStringList { "Sek.", "Min.", "Std.", "Tg." }
                            << QStringList { "0 Tg.", "1 Std.", "0 Min.", "0 Sek." }
                            << QStringList { "S", "Standard" };
    QTest::newRow("french") << "french"
                            << "&Démarrer"
                            << "Événements"
                            << "Déverrouiller"
                            << "Cliquez ici pour choisir votre propre son"
                            << QStringList { "s", "min", "h", "j" }
                            << QStringList { "0 j", "1 h", "0 min", "0 s" }
                            << QStringList { "D", "par défaut" };
    QTest::newRow("greek") << "greek"
                           << "Έ&ναρξη"
                           << "Συμβάντα"
                           << "Ξεκλείδωμα"
                           << "Κάντε κλικ εδώ για να επιλέξετε δικό σας ήχο"
                           << QStringList { "δευτ.", "λεπ.", "ώρ.", "ημ." }
                           << QStringList { "0 ημ.", "1 ώρ.", "0 λεπ.", "0 δευτ." }
                           << QStringList { "Π", "προεπιλογή" };
    QTest::newRow("english") << "english"
                             << "&Start"
                             << "Events"
                             << "Unlock"
                             << "click here to choose your own audio signal"
                             << QStringList { "s", "m", "h", "d" }
                             << QStringList { "0 d", "1 h", "0 m", "0 s" }
                             << QStringList { "D", "default" };
}

void TestLocalisation::theMainWindowSpeaksEachLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, start);
    QFETCH(QString, events);
    QFETCH(QString, unlock);
    QFETCH(QString, alarmTip);
    QFETCH(QStringList, units);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, alarm);
    WindowFixture f;
    ModalSteps modal;
    modal.answer("pw", "ok");
    f.window->buttonLock();

    switchTo(language == "english" ? "greek" : language);
    switchTo(language);
    QCOMPARE(f.ui->buttonStart->text(), start);
    QCOMPARE(f.ui->groupBoxEvents->title(), events);
    // Locked, the lock button keeps offering to unlock.
    QCOMPARE(f.ui->toolButtonLock->text(), unlock);
    // The built-in alarm is chosen, so its button and tool tip follow the language.
    QCOMPARE(f.ui->buttonPathAudio->toolTip(), alarmTip);
    QCOMPARE(
        QStringList({ f.ui->buttonDefaultAlarm->text(), f.ui->buttonPathAudio->text() }), alarm);
    QCOMPARE(f.ui->comboBoxEvent->itemText(0), shown("MainDialog", "Easy Counter"));
    QCOMPARE(f.window->notice()->windowTitle(), shown("DialogWarning", "Countdown Notice"));
    QStringList unitItems;
    for (int i = 0; i < f.ui->comboBoxUnit->count(); ++i)
        unitItems << f.ui->comboBoxUnit->itemText(i);
    QCOMPARE(unitItems, units);
    QCOMPARE(QStringList({ f.ui->spinBoxDay->text(), f.ui->spinBoxHour->text(),
                 f.ui->spinBoxMin->text(), f.ui->spinBoxSec->text() }),
        fields);
}

void TestLocalisation::aRunGoesOnThroughALanguageChange()
{
    WindowFixture f;
    // Two minutes are set, 120000 ms in all. The language changes twice during the run, and
    // neither change may stop, restart or alter it.
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxMin->setValue(2);
    f.window->buttonStart();
    f.tick(1000);
    const int unitIndex = f.ui->comboBoxUnit->currentIndex();

    switchTo("german");
    // The selection is checked by the number stored with each entry, because the visible text
    // changes with the language.
    QCOMPARE(f.ui->comboBoxEvent->currentData().toInt(), int(scheduler::FullCounter));
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::LockComputer));
    QCOMPARE(f.ui->comboBoxTask->currentText(), QString("Computer sperren"));
    QCOMPARE(f.ui->comboBoxUnit->currentIndex(), unitIndex);
    QVERIFY(f.window->isRunning());
    f.tick(1000);
    QVERIFY(f.ui->labelStatus->text().startsWith("Verbleibende Zeit: "));
    // 120000 less the two ticks of 1000: the change of language in between cost no time and gave
    // none back.
    QCOMPARE(f.window->remainingTime(), qint64(118000));

    switchTo("greek");
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::LockComputer));
    // This uses up exactly the 118000 ms that are left. Another tick follows before the result is
    // checked.
    f.tick(118000);
    f.tick();
    // The whole list is compared, so the task must have run once only, and nothing else with it.
    QCOMPARE(f.fake.power.calls, QStringList({ "lock" }));
}

void TestLocalisation::aStoredCapitalGermanStaysEnglish()
{
    WindowFixture f({ { "language", "German" } });
    switchTo(globalSettings->getString("language"));
    QCOMPARE(globalSettings->getString("language"), QString("German"));
    QCOMPARE(f.ui->buttonStop->text(), QString("S&top"));
    QCOMPARE(shown("MainDialog", "Stop"), QString("Stop"));
}

void TestLocalisation::englishRemovesTheCatalogue()
{
    WindowFixture f;
    switchTo("greek");
    QCOMPARE(f.ui->buttonStop->text(), QString("Δια&κοπή"));
    switchTo("english");
    QCOMPARE(f.ui->buttonStop->text(), QString("S&top"));
    QCOMPARE(f.ui->comboBoxTask->currentText(), QString("Shutdown"));
    // Only the English plural forms (and the corrections of Qt's shortcut letters) stay
    // installed: no text of the program's windows comes out translated.
    QCOMPARE(shown("DialogOptions", "General"), QString("General"));
    QCOMPARE(shown("Update", "Good News!"), QString("Good News!"));
}

void TestLocalisation::theOptionsDialogSwitchesEveryOpenWindow()
{
    WindowFixture f({ { "language", "german" } });
    switchTo("german");
    f.choose(scheduler::TimeOfDay, scheduler::Hibernate);
    ModalSteps modal;
    QString dialogClose, mainStart, mainTask;
    modal.then([&](QWidget* window) {
        auto* form = static_cast<DialogOptions*>(window)->form();
        QCOMPARE(form->buttonClose->text(), QString("Schließen"));
        auto* french = form->radioButtonFrench;
        QTest::mouseClick(french, Qt::LeftButton, {}, QPoint(8, french->height() / 2));
        QCoreApplication::processEvents();
        // Both windows speak French while the dialog is still open.
        dialogClose = form->buttonClose->text();
        mainStart = f.ui->buttonStart->text();
        mainTask = f.ui->comboBoxTask->currentText();
        window->close();
    });
    f.window->buttonOptions();
    QCOMPARE(dialogClose, QString("Fermer"));
    QCOMPARE(mainStart, QString("&Démarrer"));
    QCOMPARE(mainTask, QString("Mettre en veille prolongée"));
    QCOMPARE(f.ui->comboBoxEvent->currentData().toInt(), int(scheduler::TimeOfDay));
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::Hibernate));
    QCOMPARE(globalSettings->getString("language"), QString("french"));
}

void TestLocalisation::theFirstStartDialogSwitchesAtOnce()
{
    WindowFixture f;
    StartDialog dialog(Qt::CustomizeWindowHint);
    dialog.show();
    auto* german = dialog.form()->radioButtonGerman;
    QTest::mouseClick(german, Qt::LeftButton, {}, QPoint(8, german->height() / 2));
    QCoreApplication::processEvents();
    QCOMPARE(dialog.form()->groupBoxLanguage->title(), QString("Sprache"));
    QCOMPARE(dialog.form()->buttonNext->text(), QString("&Weiter"));
    QVERIFY(dialog.form()->textBrowser->toPlainText().startsWith("Vielen Dank, dass Sie Vesperon"));
    // The main window, open behind it in this test, follows as every window does.
    QCOMPARE(f.ui->buttonStop->text(), QString("S&topp"));
}

void TestLocalisation::theInfoPageIsBuiltInTheLanguageOfTheMoment_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("title"); // as the toolbar button that opens it
    QTest::newRow("english") << "english"
                             << "Supported Operating Systems:"
                             << "Close"
                             << "Info";
    QTest::newRow("german") << "german"
                            << "Unterstützte Betriebssysteme:"
                            << "Schließen"
                            << "Info";
    // The plain text shows the non-breaking space before the colon as an ordinary one.
    QTest::newRow("french") << "french"
                            << "Systèmes d'exploitation pris en charge :"
                            << "Fermer"
                            << "Infos";
    QTest::newRow("greek") << "greek"
                           << "Υποστηριζόμενα λειτουργικά συστήματα:"
                           << "Κλείσιμο"
                           << "Σχετικά";
}

void TestLocalisation::theInfoPageIsBuiltInTheLanguageOfTheMoment()
{
    QFETCH(QString, language);
    QFETCH(QString, heading);
    QFETCH(QString, close);
    QFETCH(QString, title);
    WindowFixture f;
    switchTo(language);
    InfoDialog dialog(f.window.get(), Qt::WindowFlags());
    const QString text = dialog.form()->textBrowser->toPlainText();
    QVERIFY2(text.contains(heading), qPrintable(text));
    QVERIFY(text.contains(shown("InfoDialog", "Linux desktops with systemd-logind")));
    QCOMPARE(dialog.form()->pushButton->text(), close);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(f.ui->toolButtonInfo->text(), title);
}

// The numbers sit on both sides of the border between singular and plural. English has rows too,
// since its "1 second" and "2 seconds" also come from a catalogue of plural forms.
void TestLocalisation::numbersMeetNounsInTheirPluralForm_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("notice");
    // clang-format off
    QTest::newRow("english 1") << "english" << 1 << "Remaining: 1 second" << "1 second";
    QTest::newRow("english 2") << "english" << 2 << "Remaining: 2 seconds" << "2 seconds";
    QTest::newRow("german 1") << "german" << 1 << "Verbleibende Zeit: 1 Sekunde"
                              << "1 Sekunde";
    QTest::newRow("german 42") << "german" << 42 << "Verbleibende Zeit: 42 Sekunden"
                               << "42 Sekunden";
    // French takes the singular for nothing left as for one.
    QTest::newRow("french 0") << "french" << 0 << "Temps restant\u00a0: 0 seconde" << "";
    QTest::newRow("french 1") << "french" << 1 << "Temps restant\u00a0: 1 seconde"
                              << "1 seconde";
    QTest::newRow("french 2") << "french" << 2 << "Temps restant\u00a0: 2 secondes"
                              << "2 secondes";
    QTest::newRow("greek 1") << "greek" << 1 << "Απομένουν: 1 δευτερόλεπτο"
                             << "1 δευτερόλεπτο";
    QTest::newRow("greek 30") << "greek" << 30 << "Απομένουν: 30 δευτερόλεπτα"
                              << "30 δευτερόλεπτα";
    // clang-format on
}

void TestLocalisation::numbersMeetNounsInTheirPluralForm()
{
    QFETCH(QString, language);
    QFETCH(int, seconds);
    QFETCH(QString, status);
    QFETCH(QString, notice);
    WindowFixture f;
    switchTo(language);
    // Puts the line together from its two parts: the label comes from the main window's texts and
    // the time from the scheduler, which expects milliseconds, so 42 goes in as 42000. The
    // no-break space before the French colon belongs to the label.
    QCOMPARE(shown("MainDialog", "Remaining:") + ' ' + scheduler::remainingTimeText(seconds * 1000),
        status);
    // A row without a notice text checks the status line only.
    if (!notice.isEmpty()) {
        f.window->notice()->setSeconds(seconds);
        // The label is looked up by its object name, so renaming it in the form would break this
        // line at run time and not at compile time.
        QCOMPARE(f.window->notice()->findChild<QLabel*>("labelSecs")->text(), notice);
    }
}

void TestLocalisation::durationsAreWrittenInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    const qint64 day = 86400 + 2 * 3600 + 3 * 60 + 4;
    const qint64 hour = 3600 + 29 * 60 + 51;
    QTest::newRow("english, days") << "english" << day << "01 d : 02 h : 03 min : 04 sec";
    QTest::newRow("english, hours") << "english" << hour << "01 h : 29 min : 51 sec";
    QTest::newRow("german, days") << "german" << day << "01 Tg. 02 Std. 03 Min. 04 Sek.";
    QTest::newRow("german, hours") << "german" << hour << "01 Std. 29 Min. 51 Sek.";
    QTest::newRow("german, minutes") << "german" << qint64(59 * 60 + 59) << "59 Min. 59 Sek.";
    QTest::newRow("french, days") << "french" << day << "01\u00a0j 02\u00a0h 03\u00a0min 04\u00a0s";
    QTest::newRow("french, hours") << "french" << hour << "01\u00a0h 29\u00a0min 51\u00a0s";
    QTest::newRow("french, minutes") << "french" << qint64(59 * 60 + 59) << "59\u00a0min 59\u00a0s";
    QTest::newRow("greek, days") << "greek" << day << "01 ημ. 02 ώρ. 03 λεπ. 04 δευτ.";
    QTest::newRow("greek, hours") << "greek" << hour << "01 ώρ. 29 λεπ. 51 δευτ.";
}

// From the first hour on too: the language does not change at the 60-minute mark.
void TestLocalisation::durationsAreWrittenInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    WindowFixture f;
    switchTo(language);
    QCOMPARE(scheduler::durationText(seconds), text);
    // As the status line and the tray's tool tip show a run of that length.
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->spinBoxDay->setValue(int(seconds / 86400));
    f.ui->spinBoxHour->setValue(int(seconds % 86400 / 3600));
    f.ui->spinBoxMin->setValue(int(seconds % 3600 / 60));
    f.ui->spinBoxSec->setValue(int(seconds % 60));
    f.window->buttonStart();
    f.tick(0);
    QCOMPARE(f.ui->labelStatus->text(), shown("MainDialog", "Remaining:") + ' ' + text);
}

void TestLocalisation::aMeaningIsATextAndASentenceIsOne_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("clockTime"); // before the Time of day's clock time
    QTest::addColumn<QString>("duration"); // before the Full Counter's fields
    QTest::addColumn<QString>("notice"); // the first-start notice's first sentence
    QTest::newRow("english") << "english"
                             << "Time:"
                             << "Time:"
                             << "<b>Please make a donation</b>, if you like this software and "
                                "want to keep our service alive. <b>";
    QTest::newRow("german") << "german"
                            << "Uhrzeit:"
                            << "Zeit:"
                            << "<b>Bitte spenden Sie</b>, wenn Ihnen diese Software gefällt und "
                               "Sie unseren Service am Leben erhalten möchten. <b>";
    // French asks first and puts no comma before "si".
    QTest::newRow("french") << "french"
                            << "Heure\u00a0:"
                            << "Temps\u00a0:"
                            << "Si vous aimez ce logiciel et souhaitez que notre service "
                               "continue, <b>faites un don</b>. <b>";
    QTest::newRow("greek") << "greek"
                           << "Ώρα:"
                           << "Χρόνος:"
                           << "Αν σας αρέσει αυτό το λογισμικό και θέλετε να συνεχιστεί η "
                              "υπηρεσία μας, <b>κάντε μια δωρεά</b>. <b>";
}

void TestLocalisation::aMeaningIsATextAndASentenceIsOne()
{
    QFETCH(QString, language);
    QFETCH(QString, clockTime);
    QFETCH(QString, duration);
    QFETCH(QString, notice);
    WindowFixture f({ { "first_start", true } });
    switchTo(language);
    QCOMPARE(f.ui->label_3->text(), clockTime);
    QCOMPARE(f.ui->label_26->text(), duration);
    ModalSteps modal;
    modal.acknowledge();
    QVERIFY(f.window->close());
    QCOMPARE(modal.messages.size(), 1);
    const QString text = modal.messages.first().section(" | ", 1);
    QVERIFY2(text.startsWith(notice), qPrintable(text));
}

// Both texts belong to Qt's own contexts and not to the program's, so they change only if Qt's
// catalogue is exchanged along with it.
void TestLocalisation::qtsOwnTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("lookIn");
    // clang-format off
    QTest::newRow("german") << "german" << "Abbrechen" << "Suchen in:";
    QTest::newRow("french") << "french" << "Annuler" << "Voir dans :";
    QTest::newRow("greek") << "greek" << "Άκυρο" << "Αναζήτηση σε:";
    QTest::newRow("english") << "english" << "Cancel" << "Look in:";
    // clang-format on
}

// The file chooser and the standard buttons are Qt's: its own catalogue goes with ours.
void TestLocalisation::qtsOwnTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, cancel);
    QFETCH(QString, lookIn);
    WindowFixture f;
    // Going through Greek first shows that the old Qt catalogue is taken out: in the English row,
    // a leftover one would still answer in Greek.
    switchTo("greek");
    switchTo(language);
    QCOMPARE(shown("QPlatformTheme", "Cancel"), cancel);
    QCOMPARE(shown("QFileDialog", "Look in:"), lookIn);
}

void TestLocalisation::numbersAndClockFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("bandwidth");
    QTest::addColumn<QString>("clock");
    // clang-format off
    QTest::newRow("english") << "english" << false << "2.5 Mbit/s"
                             << "hh:mm:ss AP";
    QTest::newRow("english, 24 hours") << "english" << true << "2.5 Mbit/s" << "HH:mm:ss";
    QTest::newRow("german") << "german" << false << "2,5 MBit/s" << "HH:mm:ss";
    QTest::newRow("french") << "french" << false << "2,5 Mbit/s" << "HH:mm:ss";
    QTest::newRow("greek") << "greek" << false << "2,5 Mbit/s" << "HH:mm:ss";
    // clang-format on
}

// What the window shows follows the language; what it stores does not.
void TestLocalisation::numbersAndClockFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, option);
    QFETCH(QString, bandwidth);
    QFETCH(QString, clock);
    WindowFixture f({ { "24h_clock", option } });
    f.ui->spinBoxBandwidth->setValue(2.5);
    f.ui->timeEditEvent->setTime(QTime(21, 30, 15));
    switchTo("german");
    switchTo(language);
    QCOMPARE(f.ui->spinBoxBandwidth->text(), bandwidth);
    QCOMPARE(f.ui->timeEditEvent->displayFormat(), clock);
    QCOMPARE(f.ui->timeEditWakeup->displayFormat(), clock);
    QVERIFY(
        f.ui->timeEditEvent->text().startsWith(clock.startsWith("HH") ? "21:30:15" : "09:30:15"));
    const QByteArray file = f.finish();
    QVERIFY2(file.contains("event_time=21:30:15"), file.constData());
    QVERIFY2(file.contains("bandwidth=2500"), file.constData());
    QVERIFY2(file.contains(option ? "24h_clock=true" : "24h_clock=false"), file.constData());
}

// The "moment" column names a state that the test brings the window into before switching. The
// line has to be made again from what it meant, because its old text cannot be translated.
void TestLocalisation::theStatusLineSaysWhatItSaidInTheNewLanguage_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("status");
    // clang-format off
    QTest::newRow("welcome") << "welcome" << "german" << "Willkommen!";
    QTest::newRow("welcome, back in English") << "welcome" << "english" << "Welcome !";
    // Paused, no tick comes to write the time left again.
    QTest::newRow("paused") << "paused" << "german" << "Verbleibende Zeit: 01 Min. 59 Sek.";
    // Three seconds less a tick of two leave one, which French writes in the singular.
    QTest::newRow("paused, last minute") << "paused late" << "french"
                                         << "Temps restant\u00a0: 1 seconde";
    QTest::newRow("stopped") << "stopped" << "greek" << "Η εργασία διακόπηκε.";
    QTest::newRow("not offered") << "not offered" << "french"
                                 << "Non démarré\u00a0: la tâche «\u00a0Mettre en veille\u00a0» "
                                    "n'est pas disponible sur cet ordinateur.";
    // clang-format on
}

void TestLocalisation::theStatusLineSaysWhatItSaidInTheNewLanguage()
{
    QFETCH(QString, moment);
    QFETCH(QString, language);
    QFETCH(QString, status);
    // Adjusts the fake platform through the fixture, so in this one case the computer reports that
    // it cannot suspend.
    WindowFixture f({}, [&](platform::fake::FakePlatform& fake) {
        if (moment == "not offered")
            fake.power.suspendAllowed = false;
    });
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->spinBoxHour->setValue(0);
    // Two minutes less the one tick of 1000 ms give the 01 and 59 that the "paused" row expects.
    f.ui->spinBoxMin->setValue(2);
    if (moment == "paused" || moment == "stopped") {
        f.window->buttonStart();
        f.tick(1000);
        if (moment == "paused")
            f.window->buttonPause();
        else
            f.window->buttonStop();
    } else if (moment == "paused late") {
        // Sets three seconds in all, to get below a minute, where the time is written as a counted
        // noun and not as minutes and seconds.
        f.ui->spinBoxMin->setValue(0);
        f.ui->spinBoxSec->setValue(3);
        f.window->buttonStart();
        f.tick(2000);
        f.window->buttonPause();
    } else if (moment == "not offered") {
        // The entry is added by hand so that Sleep can be chosen although the platform does not
        // allow it. Starting must then be refused with a message that names the task.
        f.ui->comboBoxTask->addItem("Sleep", int(scheduler::Sleep));
        f.choose(scheduler::FullCounter, scheduler::Sleep);
        f.window->buttonStart();
    }
    const QString before = f.ui->labelStatus->text();
    // Guards against a state that wrote no message at all, which would leave nothing to translate.
    QVERIFY(!before.isEmpty());
    // The window starts in English, so the English row goes through Greek to make the line change
    // and come back. The other rows set their language twice, and the second time must do no harm.
    switchTo(language == "english" ? "greek" : language);
    switchTo(language);
    QCOMPARE(f.ui->labelStatus->text(), status);
}

// Supplies a main() with a full application object, which these tests need for their widgets and
// for the catalogues installed in it.
QTEST_MAIN(TestLocalisation)
#include "tst_localisation.moc"

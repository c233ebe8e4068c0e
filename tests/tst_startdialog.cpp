// The first-start dialog: only Next closes it, the language switches at a click, the update
// choice, its links, and the first-start step of the start-up sequence.
#include "ui_startdialog.h"

#include "app/startup.h"
#include "dialogs/links.h"
#include "dialogs/startdialog.h"
#include "platform/fake/fakeplatform.h"
#include "releasenames.h"
#include "settings/settingsstore.h"
#include "support/modalsteps.h"
#include "support/textlinks.h"
#include "support/updateserver.h"

#include <QCommandLinkButton>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using testsupport::ModalSteps;

class TestStartDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useStandInUpdateServer(); }
    void init()
    {
        QSettings file(dir.path() + "/Vesperon.ini", QSettings::IniFormat);
        file.setValue("Settings/language", "german");
        file.sync();
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
    }
    void cleanup()
    {
        globalSettings->setLanguage("english");
        delete globalSettings;
        globalSettings = nullptr;
    }

    void itOpensInTheDesktopsLanguage_data()
    {
        // The list is in order of preference, and checked is the object name of the radio button
        // that must end up selected.
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("checked");
        // clang-format off
        QTest::newRow("German desktop") << QStringList { "de-DE", "de" } << "german"
                                        << "radioButtonGerman";
        QTest::newRow("Swiss French") << QStringList { "fr-CH" } << "french" << "radioButtonFrench";
        QTest::newRow("Greek, POSIX spelling") << QStringList { "el_GR" } << "greek"
                                               << "radioButtonGreek";
        // Spanish is not on offer, so the first two entries are passed over and "de-DE" decides.
        // An unsupported first choice does not lead straight to English.
        QTest::newRow("Spanish first, then German")
            << QStringList { "es-ES", "es", "de-DE" } << "german" << "radioButtonGerman";
        QTest::newRow("only Spanish") << QStringList { "es-ES", "es" } << "english"
                                      << "radioButtonEnglish";
        QTest::newRow("C locale") << QStringList { "C" } << "english" << "radioButtonEnglish";
        // With an empty list there is nothing to match, and the result is English as well.
        QTest::newRow("none") << QStringList() << "english" << "radioButtonEnglish";
        // "Deutsch" is no language code; only the code's first part counts.
        QTest::newRow("not a code") << QStringList { "delta" } << "english"
                                    << "radioButtonEnglish";
        // clang-format on
    }
    void itOpensInTheDesktopsLanguage()
    {
        QFETCH(QStringList, desktop);
        QFETCH(QString, language);
        QFETCH(QString, checked);
        // init() left German in the store, so the German row would pass even if the dialog did
        // nothing. Starting from English makes the German, French and Greek rows depend on a real
        // switch.
        globalSettings->setLanguage("english");
        StartDialog dialog(Qt::CustomizeWindowHint, desktop);
        QCOMPARE(globalSettings->getString("language"), language);
        // findChild() returns null when no button has this name, hence the check before it is
        // used.
        auto* radio = dialog.findChild<QRadioButton*>(checked);
        QVERIFY(radio);
        QVERIFY(radio->isChecked());
        // A click on another language still switches at once.
        if (language != "french") {
            // The French row is left out, since its button is already selected and a click would
            // prove nothing.
            dialog.form()->radioButtonFrench->click();
            QCOMPARE(globalSettings->getString("language"), QString("french"));
        }
    }

    void buildingItSwitchesToEnglish()
    {
        // Confirms the starting point; without it the English result below could simply be the old
        // value.
        QCOMPARE(globalSettings->getString("language"), QString("german"));
        StartDialog dialog(Qt::CustomizeWindowHint, { "en-US" });
        QCOMPARE(globalSettings->getString("language"), QString("english"));
        QVERIFY(dialog.form()->radioButtonEnglish->isChecked());
        QVERIFY(dialog.parentWidget() == nullptr);
        // The update box starts ticked, and isAutoUpdate() must agree with it before the user
        // touches anything.
        QVERIFY(dialog.form()->checkBox->isChecked());
        QVERIFY(dialog.isAutoUpdate());
    }

    void onlyNextClosesIt()
    {
        StartDialog dialog(Qt::CustomizeWindowHint);
        ModalSteps modal;
        // Collects what failed to close the dialog instead of asserting inside the step. A failed
        // QVERIFY would return from the lambda alone, Next would not be clicked and exec() would
        // keep waiting.
        QStringList stillOpen;
        modal.then([&](QWidget* window) {
            QTest::keyClick(window, Qt::Key_Escape);
            if (window->isVisible())
                stillOpen << "Escape";
            QTest::keyClick(window, Qt::Key_Return);
            if (window->isVisible())
                stillOpen << "Return";
            window->close();
            if (window->isVisible())
                stillOpen << "close()";
            // Closes through the QWindow beneath the widget, a different route from
            // QWidget::close(). The handle exists because the dialog is already on screen.
            window->windowHandle()->close();
            if (window->isVisible())
                stillOpen << "window system";
            // Has to come last: this click is what lets exec() return.
            QTest::mouseClick(
                static_cast<StartDialog*>(window)->form()->buttonNext, Qt::LeftButton);
        });
        dialog.show();
        dialog.exec();
        QVERIFY(modal.finished());
        // Compares the whole list, so a missing entry names the attempt that closed the dialog.
        QCOMPARE(stillOpen, QStringList({ "Escape", "Return", "close()", "window system" }));
        QVERIFY(dialog.isHidden());
    }

    void aLanguageClickSwitchesAtOnce_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "radioButtonGerman"
                                << "german";
        QTest::newRow("French") << "radioButtonFrench"
                                << "french";
        QTest::newRow("Greek") << "radioButtonGreek"
                               << "greek";
        QTest::newRow("English again") << "radioButtonEnglish"
                                       << "english";
    }
    void aLanguageClickSwitchesAtOnce()
    {
        QFETCH(QString, radio);
        QFETCH(QString, language);
        StartDialog dialog(Qt::CustomizeWindowHint);
        dialog.show();
        auto* button = dialog.findChild<QRadioButton*>(radio);
        // Aims near the left edge at half height, where the round indicator is. The default target
        // is the widget's centre, which can lie beyond a short label and miss the button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QCOMPARE(globalSettings->getString("language"), language);
    }

    void linksGoToTheShell_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("donation") << VESPERON_DONATION_URL;
        QTest::newRow("contact") << VESPERON_CONTACT_URL;
    }
    void linksGoToTheShell()
    {
        QFETCH(QString, url);
        // Declared before the dialog so that it outlives it; the opened links are read from its
        // shell.
        platform::fake::FakePlatform fake;
        StartDialog dialog(Qt::CustomizeWindowHint);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The exact list also fails on an additional link or a changed order.
        QCOMPARE(testsupport::anchors(dialog.form()->textBrowser->document()),
            QStringList({ VESPERON_DONATION_URL, VESPERON_CONTACT_URL }));
        // Plain text leaves out link targets, so the host has to be part of the text the user can
        // read.
        QVERIFY(dialog.form()->textBrowser->toPlainText().contains(QUrl(url).host()));
        QVERIFY(testsupport::clickAnchor(dialog.form()->textBrowser, url));
        QCOMPARE(fake.shell.opened.size(), 1);
        QCOMPARE(fake.shell.opened.first().first, url);
        QVERIFY(dialog.isVisible());
    }

    void aBuildWithoutADonationPageAsksForNone()
    {
        links::setDonationPage(QString());
        StartDialog dialog(Qt::CustomizeWindowHint);
        const QString text = dialog.form()->textBrowser->toPlainText();
        const QStringList anchors = testsupport::anchors(dialog.form()->textBrowser->document());
        links::setDonationPage(QStringLiteral(VESPERON_DONATION_URL));
        QCOMPARE(anchors, QStringList({ VESPERON_CONTACT_URL }));
        QVERIFY(!text.contains("donation"));
        QVERIFY(text.contains("translators"));
    }

    void theStartUpStepStoresTheUpdateChoice_data()
    {
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<bool>("clearBox");
        QTest::addColumn<bool>("autoUpdate");
        QTest::newRow("kept") << true << false << true;
        QTest::newRow("cleared") << true << true << false;
        QTest::newRow("no first start") << false << true << true;
    }
    void theStartUpStepStoresTheUpdateChoice()
    {
        QFETCH(bool, firstStart);
        QFETCH(bool, clearBox);
        QFETCH(bool, autoUpdate);
        globalSettings->setBool("first_start", firstStart);
        globalSettings->setBool("auto_update", true);
        QSplashScreen splash(QPixmap(":/Vesperon/images/splashscreen.png"));
        splash.show();
        ModalSteps modal;
        bool splashHidden = false;
        modal.then([&](QWidget* window) {
            splashHidden = splash.isHidden();
            auto* form = static_cast<StartDialog*>(window)->form();
            if (clearBox)
                QTest::mouseClick(form->checkBox, Qt::LeftButton, {}, QPoint(8, 8));
            QTest::mouseClick(form->buttonNext, Qt::LeftButton);
        });
        QVERIFY(runFirstStart(splash, 0));
        QCOMPARE(globalSettings->getBool("auto_update"), autoUpdate);
        QCOMPARE(modal.finished(), firstStart);
        QCOMPARE(splashHidden, firstStart);
        QCOMPARE(splash.isHidden(), firstStart);
        QVERIFY(modal.unexpected.isEmpty());
    }

    // Closed without Next, as a run handed over from outside closes it: nobody answered, so
    // nothing is stored and the questions wait for the next start.
    void closedWithoutAnAnswerStoresNothing()
    {
        globalSettings->setBool("first_start", true);
        globalSettings->setBool("auto_update", false);
        QSplashScreen splash(QPixmap(":/Vesperon/images/splashscreen.png"));
        ModalSteps modal;
        modal.then([](QWidget* window) {
            auto* dialog = static_cast<StartDialog*>(window);
            // The box that would be sent is ticked; nobody pressed Next.
            dialog->form()->checkBox->setChecked(true);
            dialog->done(QDialog::Rejected);
        });
        QVERIFY(!runFirstStart(splash, 0));
        QVERIFY(modal.finished());
        QVERIFY(modal.unexpected.isEmpty());
        QCOMPARE(globalSettings->getBool("auto_update"), false);
        QCOMPARE(globalSettings->getBool("first_start"), true);
    }

private:
    // Lives as long as the test object, so the rows share one directory, and it is removed at the
    // end.
    QTemporaryDir dir;
};

QTEST_MAIN(TestStartDialog)
#include "tst_startdialog.moc"

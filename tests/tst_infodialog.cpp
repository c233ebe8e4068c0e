// The info dialog: the page, its links handed to the platform shell, and how the main window
// opens it.
#include "ui_infodialog.h"
#include "ui_maindialog.h"

#include "dialogs/infodialog.h"
#include "dialogs/links.h"
#include "releasenames.h"
#include "support/modalsteps.h"
#include "support/textlinks.h"
#include "support/windowfixture.h"

#include <QtTest>

using testsupport::ModalSteps;
using testsupport::WindowFixture;

class TestInfoDialog : public QObject {
    Q_OBJECT

private slots:
    void thePageSaysWhatIsTrueHere()
    {
        // Each test builds its own window and fakes, so no lock state or recorded link carries
        // over from one test to the next.
        WindowFixture f;
        InfoDialog dialog(f.window.get(), Qt::WindowFlags());
        const QString text = dialog.form()->textBrowser->toPlainText();
        QVERIFY(text.startsWith("Vesperon"));
        QVERIFY(text.contains("GNU General Public License, version 3 or any later version"));
        QVERIFY(text.contains("Supported Operating Systems:"));
        QVERIFY(text.contains("Linux desktops with systemd-logind"));
        QVERIFY(text.contains("swap area"));
        QVERIFY(text.contains("/sys/class/rtc/rtc0/wakealarm"));
        QVERIFY(!text.contains("Windows"));
        QVERIFY(!text.contains("powercfg"));
        QVERIFY(text.contains("thank you for your trust!"));
        // Comparing whole lists checks the order of the links as well, and that the page holds no
        // others.
        QCOMPARE(testsupport::anchors(dialog.form()->textBrowser->document()),
            QStringList({ VESPERON_CONTACT_URL, VESPERON_CHECKSUM_URL, VESPERON_DONATION_URL }));
        QCOMPARE(dialog.windowTitle(), QString("Info"));
        QCOMPARE(dialog.form()->pushButton->text(), QString("Close"));
    }

    void aBuildWithoutADonationPageAsksForNone()
    {
        links::setDonationPage(QString());
        WindowFixture f;
        InfoDialog dialog(f.window.get(), Qt::WindowFlags());
        const QString text = dialog.form()->textBrowser->toPlainText();
        const QStringList anchors = testsupport::anchors(dialog.form()->textBrowser->document());
        links::setDonationPage(QStringLiteral(VESPERON_DONATION_URL));
        QCOMPARE(anchors, QStringList({ VESPERON_CONTACT_URL, VESPERON_CHECKSUM_URL }));
        QVERIFY(!text.contains("donation"));
        QVERIFY(text.contains("thank you for your trust!"));
    }

    void linksGoToTheShellAndTheDialogStays_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("contact") << VESPERON_CONTACT_URL;
        QTest::newRow("checksum") << VESPERON_CHECKSUM_URL;
        QTest::newRow("donation") << VESPERON_DONATION_URL;
    }
    void linksGoToTheShellAndTheDialogStays()
    {
        QFETCH(QString, url);
        WindowFixture f;
        InfoDialog dialog(f.window.get(), Qt::WindowFlags());
        // The test does not call show() itself, so this wait relies on the dialog having been
        // shown while it was constructed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(testsupport::clickAnchor(dialog.form()->textBrowser, url));
        // Exactly one entry: a link that was opened twice, or not at all, fails here before
        // first() is read.
        QCOMPARE(f.fake.shell.opened.size(), 1);
        QCOMPARE(f.fake.shell.opened.first(), qMakePair(url, QString()));
        QVERIFY(dialog.isVisible());
        // The page stays as it was: the browser follows no link itself.
        QVERIFY(dialog.form()->textBrowser->toPlainText().startsWith("Vesperon"));
    }

    void theInfoButtonOpensItEvenWhenLocked()
    {
        WindowFixture f;
        ModalSteps modal;
        // The answer is queued before buttonLock(), because the password dialog is modal and the
        // call returns only after it has been dealt with.
        modal.answer("pw", "ok");
        f.window->buttonLock();
        QVERIFY(f.window->isLocked());

        // Filled in by the step below while the dialog is open and compared after it has closed,
        // when its window may no longer be there to ask.
        Qt::WindowFlags flags;
        Qt::WindowModality modality = Qt::NonModal;
        QString title;
        modal.then([&](QWidget* window) {
            flags = window->windowFlags();
            modality = window->windowModality();
            title = window->windowTitle();
            // Pressing Close ends the dialog's event loop. Without it the click on the info button
            // would not return.
            QTest::mouseClick(static_cast<InfoDialog*>(window)->form()->pushButton, Qt::LeftButton);
        });
        QTest::mouseClick(f.ui->toolButtonInfo, Qt::LeftButton);
        QVERIFY(modal.finished());
        QVERIFY(modal.messages.isEmpty());
        QCOMPARE(title, QString("Info"));
        QCOMPARE(modality, Qt::ApplicationModal);
        // The window keeps its title bar but offers neither a close button nor a system menu,
        // which leaves the Close button and Escape as the ways out tested here.
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    }

    void itExplainsTheTasksThisMachineLacks_data()
    {
        QTest::addColumn<bool>("shutdown");
        QTest::addColumn<bool>("suspend");
        QTest::addColumn<bool>("hibernate");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("all offered") << true << true << true << QStringList();
        QTest::newRow("no sleep") << true << false << true
                                  << QStringList { "Sleep: this machine cannot suspend" };
        QTest::newRow("none of them") << false << false << false
                                      << QStringList { "Shutdown: this machine cannot shut down",
                                             "Sleep: this machine cannot suspend",
                                             "Hibernate: this machine cannot hibernate" };
    }
    void itExplainsTheTasksThisMachineLacks()
    {
        QFETCH(bool, shutdown);
        QFETCH(bool, suspend);
        QFETCH(bool, hibernate);
        QFETCH(QStringList, notes);
        WindowFixture f({}, [&](platform::fake::FakePlatform& p) {
            p.power.shutdownAllowed = shutdown;
            p.power.suspendAllowed = suspend;
            p.power.hibernateAllowed = hibernate;
        });
        QString page;
        ModalSteps modal;
        modal.then([&](QWidget* window) {
            page = static_cast<InfoDialog*>(window)->form()->textBrowser->toPlainText();
            window->close();
        });
        QTest::mouseClick(f.ui->toolButtonInfo, Qt::LeftButton);
        QVERIFY(modal.finished());
        // The lines of the page that speak of missing tasks, as the task list's tool tip does.
        QStringList shown;
        for (const QString& line : page.split('\n')) {
            if (line.contains("this machine cannot"))
                shown << line.trimmed();
        }
        QCOMPARE(shown, notes);
        QCOMPARE(f.ui->comboBoxTask->toolTip(), notes.join('\n'));
        // The general advice stays, below what is true of this machine.
        const int advice = page.indexOf("If one or more tasks are missing");
        QVERIFY(advice > 0);
        if (!notes.isEmpty())
            QVERIFY(page.indexOf(notes.last()) < advice);
    }

    void escapeClosesIt()
    {
        WindowFixture f;
        ModalSteps modal;
        // Queued first, since buttonInfo() blocks until the dialog is gone. If Escape did not
        // close it, the call would not come back by itself.
        modal.then([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
        f.window->buttonInfo();
        QVERIFY(modal.finished());
        QVERIFY(modal.unexpected.isEmpty());
    }
};

QTEST_MAIN(TestInfoDialog)
#include "tst_infodialog.moc"

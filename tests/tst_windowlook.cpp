// How the main window looks on a real display: its outline, and the level sliders' values.
#include "ui_maindialog.h"

#include "scheduler/schedulerlogic.h"
#include "support/windowfixture.h"

#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QtTest>

using testsupport::WindowFixture;

class TestWindowLook : public QObject {
    Q_OBJECT

private slots:
    void theWindowHasAnOutlineOnALightDesktop()
    {
        WindowFixture f;
        f.choose(scheduler::UsageCpuNetwork, scheduler::Shutdown);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTest::qWait(100);
        // What is on the screen, edges included, over the test desktop's background.
        const QRect frame = f.window->frameGeometry();
        const QImage shot = f.window->screen()
                                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                .toImage();
        const QColor line = f.window->palette().color(QPalette::Dark);
        const QList<QPoint> edge = { { 0, shot.height() / 2 }, { shot.width() - 1, shot.height() / 2 },
            { shot.width() / 2, shot.height() - 1 }, { shot.width() / 2, 0 }, { 0, 0 },
            { shot.width() - 1, shot.height() - 1 } };
        for (const QPoint& p : edge)
            QVERIFY2(QColor(shot.pixel(p)).rgb() == line.rgb(),
                qPrintable(QString("%1,%2 is %3, not %4")
                               .arg(p.x())
                               .arg(p.y())
                               .arg(QColor(shot.pixel(p)).name(), line.name())));
        // One pixel: inside the line the window's own background begins.
        QVERIFY(QColor(shot.pixel(1, shot.height() / 2)).rgb() != line.rgb());
    }

    void theLevelSlidersShowTheirValue()
    {
        WindowFixture f({ { "threshold_cpu", 35 }, { "threshold_net", 7 } });
        f.choose(scheduler::UsageCpuNetwork, scheduler::Shutdown);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        for (auto [slider, stored] : { std::pair { f.ui->slider_Cpu, 35 },
                 std::pair { f.ui->sliderNetwork, 7 } }) {
            auto* value = f.window->findChild<QLabel*>(slider->objectName() + "Value");
            QVERIFY(value);
            QVERIFY(value->isVisible());
            QCOMPARE(value->text(), QString("%1%").arg(stored));
            // Beside its slider, on the same row.
            QVERIFY(value->geometry().left() >= slider->geometry().right());
            QVERIFY(qAbs(value->geometry().center().y() - slider->geometry().center().y()) < 8);
            slider->setValue(slider->maximum());
            QCOMPARE(value->text(), QString("%1%").arg(slider->maximum()));
            // Room for the widest value, so nothing is cut and the slider does not move.
            QVERIFY(value->width() >= value->sizeHint().width());
            slider->setValue(slider->minimum());
            QCOMPARE(value->text(), QString("%1%").arg(slider->minimum()));
        }
    }

    // A percent as the language writes it: German and French put a space before the sign,
    // Greek and English none; the bars say theirs the same way.
    void percentsAreWrittenAsTheLanguageWritesThem_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("german") << "german" << QString("35\u00a0%");
        QTest::newRow("french") << "french" << QString("35\u00a0%");
        QTest::newRow("greek") << "greek" << QString("35%");
        QTest::newRow("english") << "english" << QString("35%");
    }
    void percentsAreWrittenAsTheLanguageWritesThem()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        WindowFixture f({ { "threshold_cpu", 35 } });
        f.choose(scheduler::UsageCpuNetwork, scheduler::Shutdown);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Switched while the window is open, as the options dialog does.
        globalSettings->setLanguage(language);
        QCoreApplication::processEvents();
        auto* value = f.window->findChild<QLabel*>("slider_CpuValue");
        QVERIFY(value);
        QCOMPARE(value->text(), shown);
        QVERIFY(value->width() >= value->sizeHint().width());
        f.ui->progressBar->setValue(35);
        QCOMPARE(f.ui->progressBar->text(), shown);
        globalSettings->setLanguage("english");
    }
};

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"

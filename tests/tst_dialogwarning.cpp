// The countdown notice window: how it starts, its window flags and opacity, its retranslation.
#include "ui/dialogwarning.h"

#include "dialogs/windowcolours.h"

#include <QLabel>
#include <QTranslator>
#include <QtTest>

#include "tests/support/markingtranslator.h"

// Every test builds its own notice, while the English catalogue is installed once and shared. The
// texts compared here are therefore the translated ones.
class TestDialogWarning : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void freshWindow_data();
    void freshWindow();
    void looksAsIntended();
    void showingKeepsFlags();
    void retranslation();
    void ownedByParent();

private:
    // A member, because installing a translator does not hand over ownership: it has to outlive
    // every test that reads a text.
    QTranslator english;
};

void TestDialogWarning::initTestCase()
{
    // The program shows English through its catalogue of plural forms ("59 seconds").
    QVERIFY(english.load(":/Vesperon/vesperon_en.qm"));
    // Stays installed for the whole run. A translator installed later is asked first.
    QCoreApplication::installTranslator(&english);
}

void TestDialogWarning::freshWindow_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::newRow("with parent") << true;
    QTest::newRow("without parent") << false;
}

void TestDialogWarning::freshWindow()
{
    QFETCH(bool, withParent);
    QWidget parent;
    DialogWarning notice(withParent ? &parent : nullptr);

    QCOMPARE(notice.objectName(), QStringLiteral("DialogWarning"));
    QVERIFY(notice.isHidden());
    QVERIFY(!notice.isModal());
    QCOMPARE(notice.size(), QSize(569, 42));
    QCOMPARE(notice.windowTitle(), QStringLiteral("Countdown Notice"));

    auto* secs = notice.findChild<QLabel*>("labelSecs");
    QVERIFY(secs);
    QVERIFY(secs->text().isEmpty());
    auto* label = notice.findChild<QLabel*>("label");
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Vesperon will perform task in:"));

    const Qt::WindowFlags flags = notice.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(notice.windowType(), Qt::Tool);
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(qAbs(notice.windowOpacity() - 0.8) < 0.01);
}

void TestDialogWarning::looksAsIntended()
{
    DialogWarning notice;
    auto* label = notice.findChild<QLabel*>("label");
    auto* secs = notice.findChild<QLabel*>("labelSecs");
    QVERIFY(label && secs);

    for (QLabel* l : { label, secs }) {
        QCOMPARE(l->font().pointSize(), 14);
        QVERIFY(l->font().bold());
        QVERIFY(!l->font().kerning());
    }
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(54, 54, 54));
    // Red, as dark as it needs to be for a contrast of 4.5 on the notice's background.
    const QColor count = secs->palette().color(QPalette::Active, QPalette::WindowText);
    QCOMPARE(count.hslHue(), QColor(255, 0, 4).hslHue());
    QVERIFY(count.lightness() <= QColor(255, 0, 4).lightness());
    QVERIFY(colours::contrast(count, notice.palette().color(QPalette::Window)) >= 4.5);
    QCOMPARE(
        secs->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(115, 115, 117));
    QCOMPARE(secs->minimumWidth(), 130);

    // The two texts sit side by side, the label first, and a long count still fits.
    secs->setText("59 seconds");
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    QVERIFY(label->geometry().right() < secs->geometry().left());
    QVERIFY(secs->width() >= secs->sizeHint().width());
    QVERIFY(label->width() >= label->sizeHint().width());
}

void TestDialogWarning::showingKeepsFlags()
{
    // The main window shows and hides the notice over and over during a run.
    DialogWarning notice;
    // The second pass starts from a window that has already been shown and hidden, where a lost
    // flag would come to light.
    for (int i = 0; i < 2; ++i) {
        notice.setVisible(true);
        QVERIFY(notice.isVisible());
        QVERIFY(notice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        notice.setVisible(false);
        QVERIFY(notice.isHidden());
    }
    QVERIFY(qAbs(notice.windowOpacity() - 0.8) < 0.01);
}

void TestDialogWarning::retranslation()
{
    DialogWarning notice;
    auto* secs = notice.findChild<QLabel*>("labelSecs");
    auto* label = notice.findChild<QLabel*>("label");
    QVERIFY(secs && label);

    // Spoils the title so that only a real rewrite by `retranslateUi()` can pass.
    notice.setWindowTitle("something else");
    secs->setText("42 seconds");
    testsupport::MarkingTranslator translator("DialogWarning");
    // Takes precedence over the English catalogue and puts its texts in angle brackets, which
    // shows that they went through translation.
    QCoreApplication::installTranslator(&translator);
    notice.retranslateUi();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(notice.windowTitle(), QStringLiteral("<Countdown Notice>"));
    QCOMPARE(label->text(), QStringLiteral("<Vesperon will perform task in:>"));
    // Retranslating also clears the count, so the caller has to set it again afterwards.
    QVERIFY(secs->text().isEmpty());

    secs->setText("7 seconds");
    // With the marking translator removed, a second call must bring back the plain English texts.
    notice.retranslateUi();
    QCOMPARE(notice.windowTitle(), QStringLiteral("Countdown Notice"));
    QVERIFY(secs->text().isEmpty());
    // Retranslating neither shows the window nor loses its flags.
    QVERIFY(notice.isHidden());
    QVERIFY(notice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestDialogWarning::ownedByParent()
{
    auto* parent = new QWidget;
    // QPointer turns null when its object is destroyed, so the check after the delete never
    // touches freed memory.
    QPointer<DialogWarning> notice = new DialogWarning(parent);
    QCOMPARE(notice->parentWidget(), parent);
    delete parent;
    QVERIFY(notice.isNull());
}

QTEST_MAIN(TestDialogWarning)
#include "tst_dialogwarning.moc"

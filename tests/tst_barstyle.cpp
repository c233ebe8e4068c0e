// Bars drawn from cached frames look as the style draws them: every value, two sizes, enabled
// and disabled, with the window's colours; and a changed size or look draws afresh.
#include "ui/barstyle.h"

#include <QApplication>
#include <QProgressBar>
#include <QStyleFactory>
#include <QtTest>

namespace {

// Pixels of `a` and `b` that differ by more than `tolerance` in some channel, leaving out the
// columns `skipFrom` to `skipTo`.
int differingPixels(
    const QImage& a, const QImage& b, int tolerance, int skipFrom = -1, int skipTo = -2)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = qMax(qAbs(qRed(p[col]) - qRed(q[col])),
                qMax(qAbs(qGreen(p[col]) - qGreen(q[col])), qAbs(qBlue(p[col]) - qBlue(q[col]))));
            count += d > tolerance && (col < skipFrom || col > skipTo) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class TestBarStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create("Fusion")); }
    void looksAsTheStyleDrawsIt_data();
    void looksAsTheStyleDrawsIt();
};

void TestBarStyle::looksAsTheStyleDrawsIt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("window's bar") << QSize(250, 20) << true;
    QTest::newRow("disabled") << QSize(250, 20) << false;
    QTest::newRow("narrow and low") << QSize(97, 13) << true;
}

void TestBarStyle::looksAsTheStyleDrawsIt()
{
    QFETCH(QSize, size);
    QFETCH(bool, enabled);
    BarStyle cached;
    std::unique_ptr<QStyle> plain(QStyleFactory::create("Fusion"));
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 170, 0));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 170, 0));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(121, 121, 121));
    QProgressBar a, b;
    for (QProgressBar* bar : { &a, &b }) {
        bar->setPalette(palette);
        bar->setEnabled(enabled);
        bar->resize(size);
    }
    a.setStyle(plain.get());
    b.setStyle(&cached);
    int worst = 0;
    QString worstAt;
    for (int value = 0; value <= 100; ++value) {
        a.setValue(value);
        b.setValue(value);
        // The end of the fill may differ in its antialiased edge and corners, the three pixels
        // that close it and two beyond.
        const int end = size.width() * value / 100;
        const int differing
            = differingPixels(a.grab().toImage(), b.grab().toImage(), 8, end - 3, end + 2);
        QVERIFY2(differing >= 0, "the two bars differ in size");
        if (differing > worst) {
            worst = differing;
            worstAt = QString::number(value);
        }
    }
    QVERIFY2(worst == 0, qPrintable(QString("%1 pixels at %2 %").arg(worst).arg(worstAt)));

    // Another size is drawn for that size, not stretched from the first.
    const QSize wider = size + QSize(40, 0);
    for (QProgressBar* bar : { &a, &b }) {
        bar->resize(wider);
        bar->setValue(50);
    }
    const int end = wider.width() / 2;
    QCOMPARE(differingPixels(a.grab().toImage(), b.grab().toImage(), 8, end - 3, end + 2), 0);
}

QTEST_MAIN(TestBarStyle)
#include "tst_barstyle.moc"

// What a screen reader and the keyboard find in each window, in every language: a name for
// every control, and shortcut letters that lead to one control each.
#include "ui_maindialog.h"

#include "dialogs/dialogoptions.h"
#include "dialogs/startdialog.h"
#include "support/windowfixture.h"
#include "ui/dialogwarning.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>

using testsupport::WindowFixture;

namespace {

// Qt's own parts of a control (a spin box's field, a scroll bar's buttons) speak for it.
bool isOurs(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QProgressBar*>(w)
        || qobject_cast<const QLCDNumber*>(w);
}

QList<QWidget*> ownWidgets(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window && isOurs(w))
            found << w;
    }
    return found;
}

// The controls without a name, and the names two controls share.
QStringList unnamed(QWidget* window)
{
    QStringList problems;
    QMap<QString, QStringList> byName;
    for (QWidget* w : ownWidgets(window)) {
        if (!isControl(w))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
        if (name.isEmpty())
            problems << QStringLiteral("%1 has no name").arg(w->objectName());
        else
            byName[name] << w->objectName();
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        if (it->size() > 1)
            problems << QStringLiteral("\"%1\" names %2").arg(it.key(), it->join(", "));
    }
    return problems;
}

// The letter after a single '&'.
QChar shortcutLetter(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!text[i + 1].isSpace())
            return text[i + 1].toLower();
    }
    return QChar();
}

// The shortcut letters that the window's widgets share, as they read now.
QStringList clashes(QWidget* window, QMap<QString, QChar>* letters)
{
    QMap<QChar, QStringList> owners;
    for (QWidget* w : ownWidgets(window)) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            text = box->title();
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            text = label->text();
        const QChar letter = shortcutLetter(text);
        if (letter.isNull())
            continue;
        owners[letter] << QStringLiteral("%1 \"%2\"").arg(w->objectName(), text);
        letters->insert(w->objectName(), letter);
    }
    QStringList problems;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it->size() > 1)
            problems << QStringLiteral("'%1': %2").arg(it.key(), it->join(", "));
    }
    return problems;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void everyWindowInEveryLanguage_data();
    void everyWindowInEveryLanguage();
};

void TestAccessibility::everyWindowInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : { "english", "german", "french", "greek" })
        QTest::newRow(language) << QString(language);
}

void TestAccessibility::everyWindowInEveryLanguage()
{
    QFETCH(QString, language);
    WindowFixture f({ { "language", language } });
    globalSettings->setLanguage(language);
    QCoreApplication::processEvents();
    DialogWarning* notice = f.window->notice();
    notice->setTask(f.ui->comboBoxTask->currentText());
    notice->setSeconds(59);
    DialogOptions options(f.window.get(), Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    StartDialog start(Qt::CustomizeWindowHint);
    globalSettings->setLanguage(language);
    QCoreApplication::processEvents();

    QStringList problems;
    for (QWidget* window : QList<QWidget*> { f.window.get(), notice, &options, &start }) {
        QMap<QString, QChar> letters;
        for (const QString& problem : unnamed(window) + clashes(window, &letters))
            problems << window->objectName() + ": " + problem;
        if (window == f.window.get()) {
            // The run's three commands are reached from the keyboard.
            for (const char* name : { "buttonStart", "buttonPause", "buttonStop" }) {
                if (!letters.contains(name))
                    problems << QStringLiteral("%1 has no shortcut letter").arg(name);
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join("\n")));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

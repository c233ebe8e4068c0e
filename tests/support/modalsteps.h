// Deals with the modal windows a test provokes, one step per window in the order they appear.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace testsupport {

class ModalSteps {
public:
    using Step = std::function<void(QWidget*)>;

    ModalSteps()
    {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] { check(); });
        poll.start();
    }

    // Runs `step` on the next modal window; a window that appears when no step is left is
    // closed and listed in `unexpected`.
    ModalSteps& then(Step step)
    {
        steps << step;
        return *this;
    }

    // Types `text` into every field of an input or password dialog and leaves it with `how`:
    // "ok", "cancel" or "escape".
    ModalSteps& answer(const QString& text, const QString& how)
    {
        return answerEach({ text }, how);
    }

    // Types the texts into the dialog's fields in their order (the last text into any further
    // field) and leaves it with `how`. A dialog that stays open after OK has refused the answer:
    // the text it shows is noted in `refusals`.
    ModalSteps& answerEach(const QStringList& texts, const QString& how)
    {
        return then([this, texts, how](QWidget* window) {
            auto* dialog = qobject_cast<QDialog*>(window);
            QVERIFY2(dialog, qPrintable("not a dialog: " + window->windowTitle()));
            inputTitles << dialog->windowTitle();
            const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
            QVERIFY2(!fields.isEmpty(), qPrintable("no field in " + window->windowTitle()));
            echoModes << fields.first()->echoMode();
            fieldCounts << fields.size();
            for (int i = 0; i < fields.size(); ++i)
                QTest::keyClicks(fields[i], texts.value(qMin(i, texts.size() - 1)));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            if (how == QLatin1String("ok"))
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else if (how == QLatin1String("cancel"))
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
            if (dialog->isVisible()) {
                auto* problem = dialog->findChild<QLabel*>(QStringLiteral("labelProblem"));
                refusals << (problem ? problem->text() : QString());
            }
        });
    }

    // Notes a message box's title and text and presses its first button.
    ModalSteps& acknowledge()
    {
        return then([this](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            QVERIFY2(box, qPrintable("not a message box: " + window->windowTitle()));
            messages << box->windowTitle() + QLatin1String(" | ") + box->text();
            box->buttons().first()->click();
        });
    }

    bool finished() const { return steps.isEmpty(); }

    QStringList inputTitles;
    QList<QLineEdit::EchoMode> echoModes;
    QList<int> fieldCounts;
    QStringList refusals;
    QStringList messages;
    QStringList unexpected;

private:
    void check()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window == busy)
            return;
        busy = window;
        if (steps.isEmpty()) {
            unexpected << window->windowTitle();
            window->close();
        } else {
            const Step step = steps.takeFirst();
            step(window);
        }
        busy = nullptr;
    }

    QTimer poll;
    QList<Step> steps;
    QPointer<QWidget> busy;
};

} // namespace testsupport

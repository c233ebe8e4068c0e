// Deals with the modal windows a test provokes, one step per window in the order they appear.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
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

    // Types `text` into an input dialog and leaves it with `how`: "ok", "cancel" or "escape".
    ModalSteps& answer(const QString& text, const QString& how)
    {
        return then([this, text, how](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            QVERIFY2(dialog, qPrintable("not an input dialog: " + window->windowTitle()));
            inputTitles << dialog->windowTitle();
            auto* field = dialog->findChild<QLineEdit*>();
            QVERIFY(field);
            echoModes << field->echoMode();
            QTest::keyClicks(field, text);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (how == QLatin1String("ok"))
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else if (how == QLatin1String("cancel"))
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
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

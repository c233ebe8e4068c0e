// The first-start dialog: language, automatic update check, and the welcome notice.
#include "dialogs/startdialog.h"

#include "dialogs/links.h"
#include "dialogs/windowcolours.h"
#include "settings/settingsstore.h"
#include "ui_startdialog.h"
#include "update/update.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QWindow>

QString StartDialog::desktopLanguage(const QStringList& desktopLanguages)
{
    static const std::pair<const char*, const char*> spoken[]
        = { { "en", "english" }, { "de", "german" }, { "fr", "french" }, { "el", "greek" } };
    for (const QString& name : desktopLanguages) {
        const QString code
            = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        for (const auto& [prefix, language] : spoken) {
            if (code == QLatin1String(prefix))
                return QLatin1String(language);
        }
    }
    return QStringLiteral("english");
}

StartDialog::StartDialog(Qt::WindowFlags flags, const QStringList& desktopLanguages)
    : QDialog(nullptr, flags)
{
    dragOffset = QPoint(0, 0);
    ui = new Ui::DialogStart;
    ui->setupUi(this);
    colours::paint(this);
    formMinimum = minimumSize();
    nextPressed = false;
    links::openThroughShell(ui->textBrowser);

    connect(ui->radioButtonEnglish, &QRadioButton::clicked, this, &StartDialog::retranslate);
    connect(ui->radioButtonGerman, &QRadioButton::clicked, this, &StartDialog::retranslate);
    connect(ui->radioButtonFrench, &QRadioButton::clicked, this, &StartDialog::retranslate);
    connect(ui->radioButtonGreek, &QRadioButton::clicked, this, &StartDialog::retranslate);
    connect(ui->buttonNext, &QCommandLinkButton::clicked, this, &StartDialog::buttonNextPressed);

    const QString language = desktopLanguage(desktopLanguages);
    if (language == QLatin1String("german"))
        ui->radioButtonGerman->setChecked(true);
    else if (language == QLatin1String("french"))
        ui->radioButtonFrench->setChecked(true);
    else if (language == QLatin1String("greek"))
        ui->radioButtonGreek->setChecked(true);
    else
        ui->radioButtonEnglish->setChecked(true);

    if (!Update::serverBuiltIn()) {
        ui->checkBox->setChecked(false);
        ui->checkBox->setEnabled(false);
    }
    explainUpdates();
    setNoticeText();
    retranslate();
    raise();
}

StartDialog::~StartDialog()
{
    delete ui;
}

void StartDialog::retranslate()
{
    // German has no test of its own: it is the result when none of the other three buttons is
    // checked. The names must stay the same as those desktopLanguage() returns.
    QString language = QStringLiteral("german");
    if (ui->radioButtonEnglish->isChecked())
        language = QStringLiteral("english");
    else if (ui->radioButtonFrench->isChecked())
        language = QStringLiteral("french");
    else if (ui->radioButtonGreek->isChecked())
        language = QStringLiteral("greek");
    globalSettings->setLanguage(language);
}

void StartDialog::buttonNextPressed()
{
    // Must be set before close(), which delivers the close event at once; closeEvent() refuses it
    // while the flag is false.
    nextPressed = true;
    close();
}

bool StartDialog::isAutoUpdate()
{
    return ui->checkBox->isChecked();
}

void StartDialog::setNoticeText()
{
    QString text;
    if (!links::donationPage().isEmpty())
        text = QStringLiteral("<p>")
            + tr("Thank you for downloading Vesperon. If you like it, please support us by "
                 "making a small donation, so we can keep up the service for you and extend our "
                 "software: ")
                  .toHtmlEscaped()
            + QStringLiteral("<br/>") + links::hostLink(links::donationPage())
            + QStringLiteral("</p>");
    text += QStringLiteral("<p>")
        + tr("We are looking for some reliable translators, who can help to make Vesperon more "
             "popular in other countries. ")
              .toHtmlEscaped()
        + QStringLiteral("<br/>") + tr("please contact us at: ").toHtmlEscaped()
        + QStringLiteral("<br/>") + links::hostLink(links::contactPage()) + QStringLiteral("</p>")
        + tr("We hope you enjoy the software and thank you for your trust!").toHtmlEscaped();
    ui->textBrowser->setText(text);
}

void StartDialog::explainUpdates()
{
    if (!Update::serverBuiltIn())
        ui->checkBox->setToolTip(
            tr("This installation is updated through the system's software updates."));
}

void StartDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        explainUpdates();
        adjustSize();
        setNoticeText();
        if (isVisible())
            keepSize();
    }
    // The page's links take their colour when it is written.
    if (event->type() == QEvent::PaletteChange)
        setNoticeText();
    QDialog::changeEvent(event);
}

void StartDialog::showEvent(QShowEvent* event)
{
    // Before the window is mapped, so that the compositor knows from the start.
    keepSize();
    QDialog::showEvent(event);
}

void StartDialog::keepSize()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // A language change may need more room than the size first kept.
    setMinimumSize(formMinimum);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (layout())
        layout()->activate();
    setFixedSize(size().expandedTo(minimumSizeHint()));
}

void StartDialog::closeEvent(QCloseEvent* event)
{
    // Only Next ends the dialog: the language and the update choice must be seen.
    if (!nextPressed) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The base class is not called, since QDialog's own handler is what turns Escape into reject() and
// Return into a click on the default button.
void StartDialog::keyPressEvent(QKeyEvent* event)
{
    // Neither Escape nor Return ends the dialog.
    event->ignore();
}

void StartDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        // Without a title bar of the compositor's, on Wayland only it can move the window.
        systemMove = windowHandle() && windowHandle()->startSystemMove();
        event->accept();
    }
}

void StartDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        if (!systemMove)
            move(event->globalPosition().toPoint() - dragOffset);
        event->accept();
    }
}

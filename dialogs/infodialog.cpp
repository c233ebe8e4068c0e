// The info dialog: the product, the vendor's links and the power-option hints.
#include "dialogs/infodialog.h"

#include "dialogs/links.h"
#include "dialogs/windowcolours.h"
#include "platform/platform.h"
#include "ui_infodialog.h"

#include <QApplication>

namespace {

// Builds the info page as one HTML string and shows it in the dialog's text browser. pageText()
// joins the sections in reading order, choosing the system list and the power hints by platform at
// compile time, and paragraph() adds a text with its link beneath. Translated text is escaped
// before it is joined, while the tags and the result of links::hostLink() go in as markup.
QString paragraph(const QString& text, const QString& url)
{
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("<br/>")
        + links::hostLink(url) + QStringLiteral("</p>");
}

} // namespace

InfoDialog::InfoDialog(QWidget* parent, Qt::WindowFlags flags, const QStringList& unoffered)
    : QDialog(parent, flags)
    , unoffered(unoffered)
{
    ui = new Ui::DialogInfo;
    ui->setupUi(this);
    colours::paint(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &QWidget::close);
    links::openThroughShell(ui->textBrowser);
    ui->textBrowser->clear();
    ui->textBrowser->setText(pageText(unoffered));
    show();
}

InfoDialog::~InfoDialog()
{
    // Frees the form's struct of pointers; the widgets it points to are children of the dialog and
    // go with it.
    delete ui;
}

void InfoDialog::changeEvent(QEvent* event)
{
    // The page's links and title take their colours when it is written.
    if (event->type() == QEvent::PaletteChange && ui)
        ui->textBrowser->setText(pageText(unoffered));
    QDialog::changeEvent(event);
}

QString InfoDialog::pageText(const QStringList& unoffered)
{
    // The main window's blue, made readable on a dark desktop's page.
    const QColor heading
        = colours::readableOn(QColor(50, 100, 150), QApplication::palette().color(QPalette::Base));
    QString page
        = QStringLiteral("<b style='font-size:12pt;color:%1'>Vesperon</b>").arg(heading.name());
    page += QStringLiteral("<p>")
        + tr("Vesperon is free software under the GNU General Public License, version 3 or any "
             "later version.")
              .toHtmlEscaped()
        + QStringLiteral("</p>");

    page += QStringLiteral("<p><b>") + tr("Supported Operating Systems:").toHtmlEscaped()
        + QStringLiteral("</b><ul>");
    const bool windows = platform::operatingSystem() == platform::OperatingSystem::Windows;
    if (windows) {
        // What Qt 6 runs on.
        page += QStringLiteral("<li>") + tr("Windows 10, version 1809 or later").toHtmlEscaped()
            + QStringLiteral("</li><li>Windows 11</li>");
    } else {
        page += QStringLiteral("<li>") + tr("Linux desktops with systemd-logind").toHtmlEscaped()
            + QStringLiteral("</li>");
    }
    page += QStringLiteral("</ul></p>");

    page += paragraph(tr("Have you found a bug or any improvement suggestions? Please contact us "
                         "at: "),
        links::contactPage());
    page += paragraph(tr("In case you did not download Vesperon from our website, verify the "
                         "checksum of your version for your own security at: "),
        links::checksumPage());
    if (!links::donationPage().isEmpty())
        page += paragraph(tr("You would like to support the development of this and further "
                             "projects by a small donation? Please go to: "),
            links::donationPage());
    page += tr("We hope you enjoy the software we have created and thank you for your trust!")
                .toHtmlEscaped();

    page += QStringLiteral("<p><b>") + tr("Important information:").toHtmlEscaped()
        + QStringLiteral("</b><br/>");
    // What this machine lacks comes first, so that the advice below reads as being about it.
    if (!unoffered.isEmpty()) {
        page += QStringLiteral("<ul>");
        for (const QString& note : unoffered)
            page += QStringLiteral("<li>") + note.toHtmlEscaped() + QStringLiteral("</li>");
        page += QStringLiteral("</ul>");
    }
    if (windows) {
        page += tr("Vesperon scans the power options of your computer every start. If one or "
                   "more operations are not available, make sure your system supports them, "
                   "before sending a bug report. Sometimes hibernation has to be activated "
                   "manually: open a command prompt as administrator (\"Run as administrator\") "
                   "and type:")
                    .toHtmlEscaped()
            + QStringLiteral(" \"powercfg -h on\"<br/>")
            + tr("For the wake-up, turn on \"Allow wake timers\" in the advanced power options "
                 "of Windows 10 and 11 (under \"Sleep\").")
                  .toHtmlEscaped();
    } else {
        page += tr("Vesperon asks the system for its power options at every start. If one or "
                   "more tasks are missing, make sure your system supports them before sending a "
                   "bug report. Hibernation needs a swap area large enough for the memory in use "
                   "and a resume device configured for the kernel.")
                    .toHtmlEscaped()
            + QStringLiteral("<br/>")
            + tr("To wake the computer from sleep, Vesperon needs the right to set the alarm of "
                 "the real-time clock (%1).")
                  .arg(QStringLiteral("/sys/class/rtc/rtc0/wakealarm"))
                  .toHtmlEscaped();
    }
    page += QStringLiteral("</p>");
    return page;
}

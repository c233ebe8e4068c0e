// The vendor's pages that the dialogs link to, and how a link is written and opened.
#include "dialogs/links.h"

#include "dialogs/windowcolours.h"
#include "platform/platform.h"
#include "releasenames.h"

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>

namespace links {

namespace {

QString& donation()
{
    static QString page = QStringLiteral(VESPERON_DONATION_URL);
    return page;
}

} // namespace

QString donationPage()
{
    return donation();
}

void setDonationPage(const QString& address)
{
    donation() = address;
}

QString contactPage()
{
    return QStringLiteral(VESPERON_CONTACT_URL);
}

QString checksumPage()
{
    return QStringLiteral(VESPERON_CHECKSUM_URL);
}

QString hostLink(const QString& url)
{
    // The page takes the link colour when it is read, not when it is drawn: one that a dark
    // page shows too.
    const QPalette palette = QApplication::palette();
    const QColor colour
        = colours::readableOn(palette.color(QPalette::Link), palette.color(QPalette::Base));
    return QStringLiteral("<a href=\"%1\" style=\"color:%3\"><b>%2</b></a>")
        .arg(url.toHtmlEscaped(), QUrl(url).host().toHtmlEscaped(), colour.name());
}

void openThroughShell(QTextBrowser* browser)
{
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [](const QUrl& url) {
        // Only our own pages are on the page; nothing is fetched here.
        (void)platform::services().shell->open(url.toString(), QString());
    });
}

} // namespace links

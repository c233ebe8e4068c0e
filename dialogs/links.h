// The vendor's pages that the dialogs link to, and how a link is written and opened.
#pragma once

#include <QString>

class QTextBrowser;

namespace links {

// Empty in a build without a donation page (a distribution's package may build so): then no
// window asks for a donation or links to one.
QString donationPage();
// Replaces the build's donation page for the rest of the process (tests of either kind of build).
void setDonationPage(const QString& address);
QString contactPage();
QString checksumPage();

// A link to `url` that shows the page's host name in bold.
QString hostLink(const QString& url);

// Hands the links clicked in `browser` to the platform shell; the browser itself follows none.
void openThroughShell(QTextBrowser* browser);

} // namespace links

// The vendor's pages that the dialogs link to, and how a link is written and opened.
#pragma once

#include <QString>

class QTextBrowser;

namespace links {

QString donationPage();
QString contactPage();
QString checksumPage();

// A link to `url` that shows the page's host name in bold.
QString hostLink(const QString& url);

// Hands the links clicked in `browser` to the platform shell; the browser itself follows none.
void openThroughShell(QTextBrowser* browser);

} // namespace links

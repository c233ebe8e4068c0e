// The boxes that tell the user what an update check found.
#include "ui/updateboxes.h"

#include "platform/platform.h"
#include "releasenames.h"
#include "update/updaterules.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace {

const char kHomePage[] = VESPERON_HOMEPAGE_URL;

// The informative part of a box shows the server's words: as plain text, so that no reply can
// put a link, a picture or markup before the user, and in a scroll area no taller than half the
// screen, so that a long one keeps the box and its buttons on the screen. The box's own label,
// which would take rich text and links, stays hidden; it still holds the text. It is found by
// what it shows, not by Qt's name for it.
void showInformationAsPlainText(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    int row = 1, column = 1, rowSpan = 1, columnSpan = 1;
    for (QLabel* own : box.findChildren<QLabel*>()) {
        if (own->text() != box.informativeText())
            continue;
        const int index = grid ? grid->indexOf(own) : -1;
        if (index >= 0) {
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            grid->removeWidget(own);
        }
        own->hide();
    }
    if (grid == nullptr)
        return;
    auto* words = new QLabel(box.informativeText());
    words->setObjectName(QStringLiteral("labelInformation"));
    words->setTextFormat(Qt::PlainText);
    words->setWordWrap(true);
    words->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("scrollAreaInformation"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(words);
    const QRect screen = box.screen()->availableGeometry();
    area->setMinimumWidth(qMin(460, screen.width() * 2 / 3));
    area->setMaximumHeight(screen.height() / 2);
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}

} // namespace

UpdateBoxes::UpdateBoxes(Update* checker, QObject* parent)
    : QObject(parent)
{
    connect(checker, &Update::found, this, &UpdateBoxes::show);
}

void UpdateBoxes::present(QMessageBox* box, bool onItsOwn, std::function<void(int)> answered)
{
    if (!onItsOwn) {
        answered(box->exec());
        delete box;
        return;
    }
    // Nobody may be there to answer: the box waits on its own and the run goes on.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    ++openBoxes;
    connect(box, &QMessageBox::finished, this, [this, answered = std::move(answered)](int result) {
        answered(result);
        if (--openBoxes == 0 && !showing)
            emit signalCheckDone();
    });
    box->show();
}

void UpdateBoxes::show(const UpdateFinding& finding)
{
    openBoxes = 0;
    showing = true;
    const bool onItsOwn = finding.onItsOwn;
    const auto warn = [&] {
        const QString connectionError = tr("Could not connect to server!") + QLatin1Char('\n')
            + tr("Please check your internet/firewall settings or look for yourself at: %1 for "
                 "an update.")
                  .arg(QLatin1String(kHomePage));
        auto* box = new QMessageBox(
            QMessageBox::Warning, tr("Software-Update"), connectionError, QMessageBox::Ok);
        present(box, onItsOwn, [](int) {});
    };

    switch (finding.outcome) {
    case UpdateFinding::Outcome::NoAnswer:
        if (finding.userRequested)
            warn();
        break;
    case UpdateFinding::Outcome::NoVersion:
        // Nothing to compare; the user who asked still hears that the check came to nothing.
        if (finding.malformedVersion || finding.userRequested)
            warn();
        break;
    case UpdateFinding::Outcome::Current:
    case UpdateFinding::Outcome::Newer: {
        if (finding.malformedVersion)
            warn();
        const bool newer = finding.outcome == UpdateFinding::Outcome::Newer;
        if (!newer && !finding.userRequested)
            break;
        auto* box = new QMessageBox;
        box->setWindowIcon(QIcon(QStringLiteral(":/Vesperon/images/update-24x24.png")));
        box->setWindowFlags(box->windowFlags() | Qt::WindowStaysOnTopHint);
        box->setIcon(QMessageBox::NoIcon);
        if (newer) {
            box->setWindowTitle(tr("Good News!"));
            box->setText(tr("New version available:").toHtmlEscaped()
                + QStringLiteral(" <b>Vesperon ")
                + updatecheck::shownText(finding.version, updatecheck::maxShownVersionChars)
                      .toHtmlEscaped()
                + QStringLiteral("</b>\n"));
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->button(QMessageBox::Yes)->setText(tr("Yes!"));
            box->button(QMessageBox::No)->setText(tr("Maybe later.."));
            box->setDefaultButton(QMessageBox::Yes);
            box->setInformativeText(tr("Changes since last version: ")
                + updatecheck::shownText(finding.changes, updatecheck::maxShownNewsChars)
                + QLatin1Char('\n')
                + updatecheck::shownText(finding.previous, updatecheck::maxShownNewsChars)
                + QStringLiteral("\n\n")
                + tr("Do you want to download the newest version from the official website?")
                + QStringLiteral("\n>> ") + QLatin1String(kHomePage));
            showInformationAsPlainText(*box);
            const QString address = finding.downloadAddress;
            present(box, onItsOwn, [address](int answer) {
                if (answer == QMessageBox::Yes && !address.isEmpty())
                    (void)platform::services().shell->openAddress(QUrl(address, QUrl::StrictMode));
            });
        } else {
            box->setWindowTitle(tr("Update-Check"));
            box->setText(tr("There is no new version available yet.") + QLatin1Char('\n')
                + tr("Please try again later or enable automatic update check."));
            present(box, onItsOwn, [](int) {});
        }
        break;
    }
    }
    showing = false;
    if (openBoxes == 0)
        emit signalCheckDone();
}

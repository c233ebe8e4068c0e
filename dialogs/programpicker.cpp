// The list of the user's running programs to pick the one a run waits for.
#include "dialogs/programpicker.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { NameColumn, PidColumn, OwnerColumn, CommandColumn };

} // namespace

ProgramPicker::ProgramPicker(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgramPicker"));
    setWindowTitle(tr("Choose a program"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Perform the task when this program ends:"), this);
    layout->addWidget(label);
    search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("lineEditSearch"));
    search->setPlaceholderText(tr("Search by name or command line"));
    search->setAccessibleName(tr("Search"));
    search->setClearButtonEnabled(true);
    layout->addWidget(search);
    table = new QTreeWidget(this);
    table->setObjectName(QStringLiteral("treeWidgetPrograms"));
    table->setRootIsDecorated(false);
    table->setAllColumnsShowFocus(true);
    table->setSortingEnabled(true);
    table->setHeaderLabels({ tr("Name"), tr("Process"), tr("Owner"), tr("Command line") });
    table->setAccessibleName(tr("Running programs"));
    label->setBuddy(table);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* again = buttons->addButton(tr("&Refresh"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(again, &QPushButton::clicked, this, &ProgramPicker::refill);
    connect(search, &QLineEdit::textChanged, this, &ProgramPicker::filter);
    connect(table, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    const auto okWhenChosen = [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(table->currentItem() != nullptr);
    };
    connect(table, &QTreeWidget::currentItemChanged, this, okWhenChosen);
    refill();
    okWhenChosen();
    resize(640, 420);
}

void ProgramPicker::refill()
{
    const std::optional<platform::ProcessInfo> before = chosen();
    platform::Processes* source = platform::services().processes;
    processes = source ? source->list() : QList<platform::ProcessInfo>();
    table->setSortingEnabled(false);
    table->clear();
    for (int i = 0; i < processes.size(); ++i) {
        const platform::ProcessInfo& process = processes.at(i);
        auto* item = new QTreeWidgetItem(table);
        item->setText(NameColumn, process.name);
        // Sorted as a number, not as text.
        item->setData(PidColumn, Qt::DisplayRole, process.pid);
        item->setText(OwnerColumn, process.owner);
        item->setText(CommandColumn, process.commandLine);
        item->setToolTip(CommandColumn, process.commandLine);
        item->setData(NameColumn, Qt::UserRole, i);
        if (before && before->pid == process.pid && before->startTime == process.startTime)
            table->setCurrentItem(item);
    }
    table->setSortingEnabled(true);
    table->sortByColumn(NameColumn, Qt::AscendingOrder);
    table->header()->resizeSections(QHeaderView::ResizeToContents);
    filter(search->text());
}

void ProgramPicker::filter(const QString& text)
{
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = table->topLevelItem(i);
        item->setHidden(!text.isEmpty()
            && !item->text(NameColumn).contains(text, Qt::CaseInsensitive)
            && !item->text(CommandColumn).contains(text, Qt::CaseInsensitive));
    }
}

std::optional<platform::ProcessInfo> ProgramPicker::chosen() const
{
    const QTreeWidgetItem* item = table ? table->currentItem() : nullptr;
    if (!item || item->isHidden())
        return std::nullopt;
    const int index = item->data(NameColumn, Qt::UserRole).toInt();
    if (index < 0 || index >= processes.size())
        return std::nullopt;
    return processes.at(index);
}

// Saved choices in the window: the toolbar's Presets menu and the tray's submenu, which start,
// save and delete presets.
#include "scheduler/presets.h"
#include "settings/settingsstore.h"
#include "ui/maindialog.h"
#include "ui/programrow.h"
#include "ui_maindialog.h"

#include <QBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

void MainDialog::addPresetMenus(QMenu* trayMenu)
{
    presetButton = new QToolButton(ui->widgetToolbar);
    presetButton->setObjectName(QStringLiteral("toolButtonPresets"));
    presetButton->setPopupMode(QToolButton::InstantPopup);
    presetButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* windowMenu = new QMenu(presetButton);
    windowMenu->setObjectName(QStringLiteral("menuPresets"));
    presetButton->setMenu(windowMenu);
    connect(windowMenu, &QMenu::aboutToShow, this,
        [this, windowMenu] { fillPresetMenu(windowMenu, true); });
    if (auto* row = qobject_cast<QBoxLayout*>(ui->widgetToolbar->layout())) {
        const int at = row->indexOf(ui->toolButtonConfig);
        row->insertWidget(at < 0 ? row->count() : at, presetButton);
    }
    if (trayMenu) {
        trayPresetMenu = new QMenu(trayMenu);
        trayPresetMenu->setObjectName(QStringLiteral("menuTrayPresets"));
        QAction* before = trayMenu->actions().value(0);
        // Below Start, Pause and Stop; above Restore and Quit.
        for (QAction* action : trayMenu->actions()) {
            if (action == actionRestore) {
                before = action;
                break;
            }
        }
        trayMenu->insertMenu(before, trayPresetMenu);
        connect(trayPresetMenu, &QMenu::aboutToShow, this,
            [this] { fillPresetMenu(trayPresetMenu, false); });
    }
    retranslatePresetMenus();
}

void MainDialog::retranslatePresetMenus()
{
    if (presetButton) {
        presetButton->setText(tr("P&resets"));
        presetButton->setToolTip(tr("Start, save or delete saved choices"));
        presetButton->setAccessibleName(tr("Presets"));
    }
    //: In the tray icon's menu
    //~ window TrayMenu
    if (trayPresetMenu)
        trayPresetMenu->setTitle(tr("Pr&esets"));
}

void MainDialog::fillPresetMenu(QMenu* menu, bool withEditing)
{
    menu->clear();
    // clear() leaves the submenus that addMenu() made; each fill makes its own.
    qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    const QList<scheduler::Preset> list = scheduler::presets(*globalSettings);
    for (const scheduler::Preset& preset : list) {
        // Plain names: an "&" in one is a letter, not a shortcut.
        QString text = preset.name;
        QAction* action = menu->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        const QString name = preset.name;
        // The tray's menu is used with the status line out of sight.
        const RunEngine::Caller caller
            = withEditing ? RunEngine::Caller::Window : RunEngine::Caller::Unattended;
        connect(
            action, &QAction::triggered, this, [this, name, caller] { startPreset(name, caller); });
    }
    if (list.isEmpty()) {
        QAction* none = menu->addAction(tr("No presets saved"));
        none->setEnabled(false);
    }
    if (!withEditing)
        return;
    menu->addSeparator();
    //~ window PresetMenu
    QAction* save = menu->addAction(tr("&Save current choices as preset…"));
    save->setObjectName(QStringLiteral("actionSavePreset"));
    connect(save, &QAction::triggered, this, &MainDialog::savePreset);
    //~ window PresetMenu
    QMenu* remove = menu->addMenu(tr("&Delete preset"));
    remove->setObjectName(QStringLiteral("menuDeletePreset"));
    remove->setEnabled(!list.isEmpty());
    for (const scheduler::Preset& preset : list) {
        QString text = preset.name;
        QAction* action = remove->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        const QString name = preset.name;
        connect(action, &QAction::triggered, this, [this, name] { deletePreset(name); });
    }
}

bool MainDialog::startPreset(const QString& name, RunEngine::Caller caller)
{
    const std::optional<scheduler::Preset> preset
        = scheduler::findPreset(scheduler::presets(*globalSettings), name);
    RunEngine::Run run;
    QString error;
    std::function<QString()> refusal;
    if (!preset)
        refusal = [name] { return tr("Not started: there is no preset \"%1\".").arg(name); };
    else if (!scheduler::presetRun(*preset, runEngine->usageLevels(),
                 platform::services().clock->now(), &run, &error))
        //: %1 is the preset's name, %2 why it makes no run now (in English, as the bus says it)
        refusal = [name = preset->name, error] {
            return tr("Not started: the preset \"%1\" cannot be used (%2).").arg(name, error);
        };
    if (refusal) {
        if (caller == RunEngine::Caller::Window && isVisible() && !isMinimized())
            showStatus(std::move(refusal));
        else
            reportRefusal(std::move(refusal));
        return false;
    }
    // Shown as any run from outside the form: the user's own choices come back after it. The
    // engine tells its own refusals to every front end.
    return runEngine->start(run, caller) == RunEngine::Refusal::None;
}

void MainDialog::savePreset()
{
    scheduler::BusRunArguments arguments;
    QString error;
    if (!scheduler::presetFromRun(formRun(), &arguments, &error)) {
        QMessageBox::warning(this, tr("Presets"), error);
        return;
    }
    QList<scheduler::Preset> list = scheduler::presets(*globalSettings);
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Save preset"),
        tr("Name of the preset (for the tray, the menu and --preset):"), QLineEdit::Normal,
        QString(), &accepted)
                             .trimmed();
    if (!accepted)
        return;
    if (!scheduler::validPresetName(name, &error)) {
        QMessageBox::warning(this, tr("Presets"), tr("The name cannot be used."));
        return;
    }
    const auto same = std::find_if(list.begin(), list.end(), [&name](const scheduler::Preset& p) {
        return p.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (same != list.end()) {
        same->name = name;
        same->run = arguments;
    } else if (list.size() >= scheduler::kMostPresets) {
        QMessageBox::warning(this, tr("Presets"),
            tr("There are %1 presets already; delete one first.").arg(scheduler::kMostPresets));
        return;
    } else {
        list << scheduler::Preset { name, arguments };
    }
    scheduler::setPresets(*globalSettings, list);
    saveNow();
}

void MainDialog::deletePreset(const QString& name)
{
    QList<scheduler::Preset> list = scheduler::presets(*globalSettings);
    list.removeIf([&name](const scheduler::Preset& preset) { return preset.name == name; });
    scheduler::setPresets(*globalSettings, list);
    saveNow();
}

// Saved choices: a run kept under a name, in the settings file, and started again by that name
// from the window, the tray, the command line and the bus alike.
#pragma once

#include "scheduler/runengine.h"
#include "scheduler/runrequest.h"

#include <QList>
#include <QString>
#include <optional>

class SettingsStore;

namespace scheduler {

// A name and a run in the form the bus's Start takes it, so that a preset is started by the same
// grammar, with the same bounds and refusals, as any run from outside.
struct Preset {
    QString name;
    BusRunArguments run;
};

// The most presets kept, and the longest name.
inline constexpr int kMostPresets = 50;
inline constexpr int kLongestPresetName = 64;

// The presets the store holds, in their order; keys that make no whole preset are passed over.
QList<Preset> presets(const SettingsStore& store);
// Replaces the store's presets with `list` (at most kMostPresets of them).
void setPresets(SettingsStore& store, const QList<Preset>& list);

// The preset named `name`: the same name first, else one that differs only in letter case.
std::optional<Preset> findPreset(const QList<Preset>& list, const QString& name);

// False, with the reason, for a name that cannot be kept: empty, only blanks, on more than one
// line, or longer than kLongestPresetName.
bool validPresetName(const QString& name, QString* error);

// The preset's run as a request from outside, for the command line's hand-over.
bool presetRequest(const Preset& preset, const QDateTime& now, RunRequest* request, QString* error);

// The preset's run as the engine runs it; false, with the reason, when it no longer makes one
// (a file gone, a clock time in the past).
bool presetRun(const Preset& preset, const RunEngine::UsageLevels& shown, const QDateTime& now,
    RunEngine::Run* run, QString* error);

// The window's run in the preset's form. A Time of day keeps its clock time, not its day (the
// next time the clock shows it); a program is kept by its name, since its process number will
// not come again. False, with the reason, for a run that cannot be kept so.
bool presetFromRun(const RunEngine::Run& run, BusRunArguments* arguments, QString* error);

} // namespace scheduler

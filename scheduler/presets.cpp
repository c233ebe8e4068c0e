// Saved choices: a run kept under a name, in the settings file.
#include "scheduler/presets.h"

#include "scheduler/outsiderun.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

namespace scheduler {

namespace {

QString key(int number, const char* field)
{
    return QStringLiteral("preset%1_%2").arg(number).arg(QLatin1String(field));
}

} // namespace

QList<Preset> presets(const SettingsStore& store)
{
    const QMap<QString, QString> texts = store.presetTexts();
    QList<Preset> list;
    for (int number = 1; number <= kMostPresets; ++number) {
        const auto name = texts.constFind(key(number, "name"));
        const auto task = texts.constFind(key(number, "task"));
        const auto event = texts.constFind(key(number, "event"));
        if (name == texts.cend() || task == texts.cend() || event == texts.cend()
            || name->trimmed().isEmpty())
            continue;
        Preset preset;
        preset.name = *name;
        preset.run.task << *task;
        if (const auto file = texts.constFind(key(number, "file")); file != texts.cend())
            preset.run.task << *file;
        for (int argument = 1; argument <= kMostArguments; ++argument) {
            const auto text = texts.constFind(key(number, "arg") + QString::number(argument));
            if (text == texts.cend())
                break;
            preset.run.task << *text;
        }
        preset.run.event = *event;
        preset.run.value = texts.value(key(number, "value"));
        list << preset;
    }
    return list;
}

void setPresets(SettingsStore& store, const QList<Preset>& list)
{
    QMap<QString, QString> texts;
    for (int i = 0; i < list.size() && i < kMostPresets; ++i) {
        const Preset& preset = list.at(i);
        const int number = i + 1;
        texts.insert(key(number, "name"), preset.name);
        texts.insert(key(number, "task"), preset.run.task.value(0));
        if (preset.run.task.size() > 1)
            texts.insert(key(number, "file"), preset.run.task.at(1));
        for (int argument = 2; argument < preset.run.task.size() && argument <= kMostArguments + 1;
             ++argument)
            texts.insert(
                key(number, "arg") + QString::number(argument - 1), preset.run.task.at(argument));
        texts.insert(key(number, "event"), preset.run.event);
        texts.insert(key(number, "value"), preset.run.value);
    }
    store.setPresetTexts(texts);
}

std::optional<Preset> findPreset(const QList<Preset>& list, const QString& name)
{
    for (const Preset& preset : list) {
        if (preset.name == name)
            return preset;
    }
    for (const Preset& preset : list) {
        if (preset.name.compare(name, Qt::CaseInsensitive) == 0)
            return preset;
    }
    return std::nullopt;
}

bool validPresetName(const QString& name, QString* error)
{
    if (name.trimmed().isEmpty()) {
        *error = QStringLiteral("a preset needs a name");
        return false;
    }
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'))) {
        *error = QStringLiteral("a preset's name is one line");
        return false;
    }
    return withinBound(name, kLongestPresetName, QStringLiteral("the preset's name"), error);
}

bool presetRequest(const Preset& preset, const QDateTime& now, RunRequest* request, QString* error)
{
    return fromBusArguments(preset.run, now, request, error) == RequestError::None;
}

bool presetRun(const Preset& preset, const RunEngine::UsageLevels& shown, const QDateTime& now,
    RunEngine::Run* run, QString* error)
{
    RunRequest request;
    if (fromBusArguments(preset.run, now, &request, error) != RequestError::None)
        return false;
    *run = engineRun(request, shown, now);
    return true;
}

bool presetFromRun(const RunEngine::Run& run, BusRunArguments* arguments, QString* error)
{
    RunRequest request;
    request.task = TaskKind(run.task);
    switch (run.event) {
    case EasyCounter:
    case FullCounter:
        request.event = OutsideEvent::In;
        request.seconds = run.seconds;
        break;
    case TimeOfDay:
        request.event = OutsideEvent::At;
        request.time = run.deadline.isValid() ? run.deadline.time() : run.timeOfDay;
        break;
    case UsageCpuNetwork:
        // With no load to watch the event is a countdown of the idle time.
        request.event = run.usage.cpuChecked || run.usage.netChecked ? OutsideEvent::WhenIdle
                                                                     : OutsideEvent::In;
        request.seconds = run.seconds;
        if (run.usage.cpuChecked)
            request.cpuPercent = run.usage.cpuLevel;
        if (run.usage.netChecked)
            request.netPercent = run.usage.netLevel;
        break;
    case UserAway:
        request.event = OutsideEvent::WhenAway;
        request.seconds = run.seconds;
        break;
    case ProgramExit:
        if (run.program.name.isEmpty()) {
            *error = QCoreApplication::translate("Presets", "No program is chosen.");
            return false;
        }
        request.event = OutsideEvent::WhenExitsName;
        request.processName = run.program.name;
        break;
    default:
        *error = QCoreApplication::translate("Presets", "This event cannot be kept.");
        return false;
    }
    if (run.task == ExecuteFile) {
        const ExecuteCommand command = splitExecuteText(
            run.details.executeLine, [](const QString& path) { return QFileInfo(path).isFile(); });
        request.file = QFileInfo(command.file).absoluteFilePath();
        request.arguments = QProcess::splitCommand(command.parameters);
    }
    if (run.task == PlayAudioFile) {
        // The built-in alarm has no file that the bus's grammar could name.
        if (run.details.audioFile.isEmpty() || run.details.audioFile == QLatin1String("default")) {
            *error = QCoreApplication::translate(
                "Presets", "A preset plays a sound file of its own: choose one first.");
            return false;
        }
        request.file = QFileInfo(run.details.audioFile).absoluteFilePath();
    }
    *arguments = toBusArguments(request);
    return true;
}

} // namespace scheduler

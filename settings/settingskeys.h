// The names of the settings file's keys, the one place where they are spelt out.
#pragma once

#include <QLatin1String>

#include <array>

namespace keys {

// Constant-initialised, so they can be used by the store that is built before main().
inline constexpr QLatin1String autoUpdate { "auto_update" };
inline constexpr QLatin1String firstStart { "first_start" };
inline constexpr QLatin1String forceTasks { "force_tasks" };
inline constexpr QLatin1String clock24h { "24h_clock" };
inline constexpr QLatin1String noTrayicon { "no_trayicon" };
inline constexpr QLatin1String noOverlayWarning { "no_overlay_warning" };
inline constexpr QLatin1String noBalloonWarning { "no_balloon_warning" };
inline constexpr QLatin1String acousticWarning { "acoustic_warning" };
inline constexpr QLatin1String showSplashscreen { "show_splashscreen" };
inline constexpr QLatin1String makeScreenshot { "make_screenshot" };
inline constexpr QLatin1String stayOnTop { "stay_on_top" };
inline constexpr QLatin1String loopAudio { "loop_audio" };
// A run was still on when the session ended around the program (a logout, a shutdown, a
// termination signal); the next start says so.
inline constexpr QLatin1String runEndedWithSession { "run_ended_with_session" };

inline constexpr QLatin1String language { "language" };
inline constexpr QLatin1String lastUpdateCheck { "last_update_check" };
inline constexpr QLatin1String audioFilePath { "audio_file_path" };
inline constexpr QLatin1String executeFilePath { "execute_file_path" };
inline constexpr QLatin1String wakeupTime { "wakeup_time" };
inline constexpr QLatin1String eventTime { "event_time" };
inline constexpr QLatin1String eventTimeFull { "event_time_full" };
inline constexpr QLatin1String eventTimeEasy { "event_time_easy" };
// The day of the Time of day event, "yyyy-MM-dd"; empty for the next time the clock shows it.
inline constexpr QLatin1String timeOfDayDate { "time_of_day_date" };

inline constexpr QLatin1String audioVolume { "audio_volume" };
inline constexpr QLatin1String eventMode { "event_mode" };
inline constexpr QLatin1String taskMode { "task_mode" };
inline constexpr QLatin1String idleTime { "idle_time" };
inline constexpr QLatin1String thresholdCpu { "threshold_cpu" };
inline constexpr QLatin1String thresholdNet { "threshold_net" };
// In thousandths of the number shown in the window.
inline constexpr QLatin1String bandwidth { "bandwidth" };
inline constexpr QLatin1String opacity { "opacity" };

// A key with the text its value takes when the file does not have it.
struct KeyDefault {
    // Only keys listed in the tables below are loaded. Others in the file are ignored, and are
    // lost when the store rewrites it.
    QLatin1String key;
    // Passes through the same conversion as a text from the file, so an integer default that is
    // not a decimal number would become 0.
    const char* value;
};

// The store's load order: booleans, then texts, then integers.
inline constexpr std::array<KeyDefault, 13> boolDefaults { {
    { autoUpdate, "true" },
    { firstStart, "true" },
    { forceTasks, "false" },
    { clock24h, "false" },
    { noTrayicon, "false" },
    { noOverlayWarning, "false" },
    { noBalloonWarning, "true" },
    { acousticWarning, "true" },
    { showSplashscreen, "true" },
    { makeScreenshot, "false" },
    { stayOnTop, "false" },
    { loopAudio, "true" },
    { runEndedWithSession, "false" },
} };
inline constexpr std::array<KeyDefault, 9> stringDefaults { {
    { language, "english" },
    { lastUpdateCheck, "01.01.2009" },
    { audioFilePath, "default" },
    { executeFilePath, "" },
    { wakeupTime, "06:00:00" },
    { eventTime, "22:00:00" },
    { eventTimeFull, "0:1:0:0" },
    { eventTimeEasy, "30|1" },
    { timeOfDayDate, "" },
} };
// These apply only when the key is absent; a stored text that is no number gives 0 instead. A
// bandwidth of 2000 shows as 2.0, and opacity 4 is fully opaque. The array size must grow with
// each added entry.
inline constexpr std::array<KeyDefault, 8> intDefaults { {
    { audioVolume, "255" },
    { eventMode, "0" },
    { taskMode, "1" },
    { idleTime, "10" },
    { thresholdCpu, "25" },
    { thresholdNet, "25" },
    { bandwidth, "2000" },
    { opacity, "4" },
} };

} // namespace keys

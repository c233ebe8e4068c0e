// What the settings store asks the operating system about its file and the folders around it.
#pragma once

#include <QString>
#include <functional>

// The store sits below the platform layer, so the start-up hands it the platform's answers
// (platform::settingsAnswers()) before the first store is made.
struct SettingsFiles {
    // Full path of the running executable; empty when unknown.
    std::function<QString()> executablePath;
    // Where the user's programs keep their settings ("/" separators, no trailing one).
    std::function<QString()> userConfigRoot;
    // A folder of the user's own for this login; empty when there is none.
    std::function<QString()> userRuntimeFolder;
    std::function<bool(const QString& path)> isWritablePath;
    std::function<bool(const QString& path)> isSystemFolder;
    std::function<bool(const QString& path)> isOwnedByUser;
    std::function<void(int handle)> markBeingWritten;
    std::function<bool(const QString& path)> isBeingWritten;
};

// The answers in use. Asking before any were set stops the program: a store that guessed would
// decide where the user's file lies on a guess.
const SettingsFiles& settingsFiles();
void setSettingsFiles(const SettingsFiles& answers);

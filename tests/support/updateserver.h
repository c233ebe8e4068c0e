// A stand-in update server for the tests of the update paths in a build that has none.
#pragma once

#include "update/update.h"

#include <QUrl>

// A distribution's package is built without an update server, and its update controls are then
// disabled (tested on its own). Its tests still cover what the checker and the dialogs do with
// a server: they run against this stand-in, which no test ever reaches, unless the build has a
// server of its own.
inline void useStandInUpdateServer()
{
    if (!Update::serverBuiltIn())
        Update::setDefaultServerUrl(QUrl(QStringLiteral("https://updates.example.invalid")));
}

#pragma once
// Points the user's configuration folder (where the key for stored passwords is kept) at a
// temporary folder while it lives, so no test touches the real one.
#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QtGlobal>

namespace testconfig {

class UserConfig {
public:
    UserConfig() { qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8()); }
    ~UserConfig() {
        if (old_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", old_);
    }
    UserConfig(const UserConfig&) = delete;
    UserConfig& operator=(const UserConfig&) = delete;
    testsupport::TempFolder home;

private:
    QByteArray old_ = qgetenv("XDG_CONFIG_HOME");
};

} // namespace testconfig

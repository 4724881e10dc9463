#pragma once
// The two target data sources of a test program: "Lite", an SQLite file, and "Maria", a MariaDB server
// of its own, started once for the program's tests.
#include "tests/console/core/MariaDb.h"

#include <QTemporaryDir>
#include <memory>

namespace reporttest {

struct Targets {
    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline std::unique_ptr<consoletest::MariaDbServer> maria;
    static void Start() {
        folder = std::make_unique<QTemporaryDir>();
        maria = std::make_unique<consoletest::MariaDbServer>(folder->path() + "/maria");
        consoletest::UseTestDataSources(folder->path(), maria->port());
    }
    static void Stop() {
        maria.reset();
        folder.reset();
    }
};

} // namespace reporttest

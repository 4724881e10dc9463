#pragma once
// The start procedure: the working folder and its seeding, the console log, the splash that connects
// the workflow database, then Page 1.
#include <string>

namespace console {

struct StartOptions {
    bool runEventLoop = true; // tests drive the windows themselves
};

// Returns the exit code (1 when the program ended before Page 1).
int Main(const StartOptions& options = {});

// Seeds the working folder D (with a trailing "/") from the program folder: Config.ini when missing,
// and each WebFrontEnds folder only when it is made. Failures go to the error log and the start goes on.
void SeedWorkingFolder(const std::string& folder);

} // namespace console

#pragma once
// The process's resident memory now, and the most it has held since the peak was last set back.
#include <fstream>
#include <string>
#include <unistd.h>

namespace benchsupport {

inline long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The kernel's own high-water mark, which no sampling can miss a short peak of.
inline long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Sets the peak back to what the process holds now; false where the kernel does not let it, and the
// peak then counts from the start of the process.
inline bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace benchsupport

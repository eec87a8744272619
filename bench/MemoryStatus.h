#pragma once

// Memory figures of this process from /proc/self (Linux), for the memory
// benchmark programs.
#include <fstream>
#include <string>

// The value in KiB of a /proc/self/status line ("VmHWM:", "VmRSS:"), or -1.
inline long StatusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// Sets the peak resident set back to the present one (Linux 4.0 and later),
// so that the peak read afterwards belongs to what runs in between.
inline bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// app/PeakMemory.h: the process's peak resident memory, for the measuring probes.
#pragma once

#include <fstream>
#include <string>

namespace orbitula {

/// The "VmHWM:" line of /proc/self/status, or "VmHWM: unknown".
inline std::string PeakMemory()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return line;
    }
    return "VmHWM: unknown";
}

}  // namespace orbitula

#pragma once
// Memory bounds measured by the test process itself: the growth of the peak
// resident set while a piece of work runs.
//
// Linux keeps the peak (VmHWM in /proc/self/status) and lets a process reset it to
// the current resident set by writing 5 to /proc/self/clear_refs, so the growth of
// the peak over the work is what that work touched at most at one time.

#include <fstream>
#include <optional>
#include <string>

namespace test_memory {

// The kB of a field of /proc/self/status ("VmHWM", "VmRSS"); nothing where there is none.
inline std::optional<long long> statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoll(line.substr(field.size() + 1));
    return std::nullopt;
}

// The growth of the peak resident set, in bytes, while work() runs; nothing when the
// system cannot measure it (no /proc, or a kernel that cannot reset the peak).
template <typename Work>
std::optional<long long> peakGrowth(Work&& work)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        if (!reset || !(reset << "5" << std::flush))
            return std::nullopt;
    }
    const auto before = statusKilobytes("VmRSS");
    const auto resetPeak = statusKilobytes("VmHWM");
    if (!before || !resetPeak || *resetPeak > *before + 1024)
        return std::nullopt;  // the peak was not reset
    work();
    const auto after = statusKilobytes("VmHWM");
    if (!after)
        return std::nullopt;
    return (*after - *before) * 1024;
}

inline constexpr long long kMegabyte = 1024 * 1024;

}  // namespace test_memory

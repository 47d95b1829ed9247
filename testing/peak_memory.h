#pragma once
// For tests: how far the memory of the test process grew at its peak while a piece of
// work ran, read from the kernel's count of the peak resident size (VmHWM).

#include <fstream>
#include <string>

namespace testing_support {

class PeakMemory {
public:
    // Starts counting: the kernel's peak is reset to the present size where it allows
    // that; otherwise growth counts from the peak so far (which then may hide growth).
    PeakMemory()
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        reset_ = clear.good();
        start_ = reset_ ? current("VmRSS:") : current("VmHWM:");
    }

    // Bytes the peak lies above the start; 0 when the kernel does not tell.
    long long growth() const
    {
        const long long peak = current("VmHWM:");
        return peak > start_ ? peak - start_ : 0;
    }
    bool measured() const { return start_ > 0; }

private:
    static long long current(const std::string& field)
    {
        std::ifstream status("/proc/self/status");
        std::string name;
        long long kilobytes = 0;
        while (status >> name) {
            if (name == field && status >> kilobytes)
                return kilobytes * 1024;
            status.ignore(1 << 16, '\n');
        }
        return 0;
    }

    bool reset_ = false;
    long long start_ = 0;
};

}  // namespace testing_support

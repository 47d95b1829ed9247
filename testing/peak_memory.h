#pragma once
// For tests: how far the memory of the test process grew at its peak while a piece of
// work ran, read from the kernel's count of the peak resident size (VmHWM).

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace testing_support {

// AddressSanitizer holds freed blocks in a quarantine (256 MiB unless told
// otherwise) before it reuses them, so that under it the peak counts memory a
// piece of work has already given back: the bounds allow for it there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long long kFreedMemoryHeld = 256ll << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr long long kFreedMemoryHeld = 256ll << 20;
#else
inline constexpr long long kFreedMemoryHeld = 0;
#endif
#else
inline constexpr long long kFreedMemoryHeld = 0;
#endif

class PeakMemory {
public:
    // Starts counting: the kernel's peak is reset to the present size. Where the kernel
    // does not allow that, or reports no peak, nothing is measured (see why()).
    PeakMemory()
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        reset_ = clear.good();
        start_ = current("VmRSS:");
    }

    // Bytes the peak lies above the start; only meaningful where measured().
    long long growth() const
    {
        const long long peak = current("VmHWM:");
        return peak > start_ ? peak - start_ : 0;
    }
    bool measured() const { return reset_ && start_ > 0 && current("VmHWM:") > 0; }

    // Why nothing could be measured; empty where it was.
    std::string why() const
    {
        if (!reset_)
            return "the kernel does not let the peak memory be reset (/proc/self/clear_refs)";
        if (!measured())
            return "the kernel reports no peak memory (VmHWM, VmRSS in /proc/self/status)";
        return {};
    }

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

// Expects the peak to have grown by less than bound since memory started counting.
// Where the kernel cannot tell, the running test is marked skipped with the reason
// (its other checks still run and can still fail it): it never passes silently.
inline void expectPeakGrowthBelow(const PeakMemory& memory, long long bound, const std::string& what = {})
{
    if (!memory.measured()) {
        GTEST_SKIP() << "peak memory not checked: " << memory.why();
    }
    EXPECT_LT(memory.growth(), bound + kFreedMemoryHeld) << what;
}

}  // namespace testing_support

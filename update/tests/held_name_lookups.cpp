#include "held_name_lookups.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>
#include <strings.h>

namespace {

constexpr char kTestDomain[] = ".loopback.test";

struct LookupGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    int waiting = 0;  // lookups held now
    int running = 0;  // lookups of test names not yet returned
};

LookupGate& lookupGate()
{
    static LookupGate gate;
    return gate;
}

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

GetAddrInfo systemGetAddrInfo()
{
    // RTLD_NEXT skips this program's own definition; a plain call to getaddrinfo would come back
    // to the replacement below and recurse without end.
    static const auto lookup = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return lookup;
}

bool isTestName(const char* name)
{
    const size_t length = std::strlen(name);
    const size_t suffix = sizeof(kTestDomain) - 1;
    // The bare suffix is not a test name: "a.loopback.test" has 15 characters against the suffix's
    // 14 and matches, ".loopback.test" alone does not.
    return length > suffix && strcasecmp(name + length - suffix, kTestDomain) == 0;
}

// Holds the calling thread while a HeldNameLookups lives, at most kLongestHoldMs.
void waitWhileHeld(LookupGate& gate)
{
    std::unique_lock lock(gate.mutex);
    ++gate.running;
    ++gate.waiting;
    gate.changed.wait_for(lock, std::chrono::milliseconds(update_test::HeldNameLookups::kLongestHoldMs),
                          [&gate] { return !gate.holding; });
    --gate.waiting;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int getaddrinfo(const char* name, const char* service, const addrinfo* hints, addrinfo** result)
{
    if (!name || !isTestName(name))
        return systemGetAddrInfo()(name, service, hints, result);
    LookupGate& gate = lookupGate();
    waitWhileHeld(gate);
    const int answer = systemGetAddrInfo()("127.0.0.1", service, hints, result);
    // The count falls only after the real lookup has returned, so the destructor, which waits for
    // zero, cannot finish while one is still inside the resolver.
    const std::lock_guard lock(gate.mutex);
    --gate.running;
    gate.changed.notify_all();
    return answer;
}

namespace update_test {

HeldNameLookups::HeldNameLookups()
{
    const std::lock_guard lock(lookupGate().mutex);
    lookupGate().holding = true;
}

HeldNameLookups::~HeldNameLookups()
{
    LookupGate& gate = lookupGate();
    std::unique_lock lock(gate.mutex);
    gate.holding = false;
    gate.changed.notify_all();
    gate.changed.wait_for(lock, std::chrono::milliseconds(kLongestHoldMs), [&gate] { return gate.running == 0; });
}

int HeldNameLookups::waiting() const
{
    const std::lock_guard lock(lookupGate().mutex);
    return lookupGate().waiting;
}

}  // namespace update_test

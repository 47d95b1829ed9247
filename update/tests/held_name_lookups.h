#pragma once
// Name lookups that the tests control. This test program puts its own getaddrinfo in
// place of the C library's (libcurl looks names up on a thread of its own through it):
// a name under ".loopback.test" is answered with 127.0.0.1, and while a
// HeldNameLookups lives, only once it ends. Any other name goes to the system's
// resolver as usual.

namespace update_test {

class HeldNameLookups {
public:
    // The longest a lookup is held should nothing let it go: far beyond any limit the
    // tests set, so that a request which waits for its lookup shows as a failure rather
    // than a hang.
    static constexpr int kLongestHoldMs = 60000;

    HeldNameLookups();
    // Lets every held lookup go and waits until they have all returned.
    ~HeldNameLookups();
    HeldNameLookups(const HeldNameLookups&) = delete;
    HeldNameLookups& operator=(const HeldNameLookups&) = delete;

    // The lookups being held now.
    int waiting() const;
};

}  // namespace update_test

#include <cstdio>

// The registration window is not part of this build. The main program starts this
// file from its Help menu and ignores the outcome; it says so on the error output
// and ends with a failure code rather than pretending that anything was sent.
int main()
{
    std::fputs("register: registration is not available in this build\n", stderr);
    return 1;
}

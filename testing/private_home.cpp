// Every test program runs with a home of its own: HOME and the XDG folders point into a
// fresh temporary folder from before main() until the program ends, when the folder is
// removed. Settings, recovery copies and Qt's own files that tests write never reach the
// home of the user who runs them, and no run sees what an earlier one left.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class PrivateHome {
public:
    PrivateHome()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarmeti-test-home-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();  // a test program must never fall back to the real home
        root_ = pattern;
        setenv("HOME", root_.c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR"}) {
            const std::filesystem::path folder = root_ / name;
            std::filesystem::create_directory(folder);
            // Qt insists on a runtime folder that only its owner may enter.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
            setenv(name, folder.c_str(), 1);
        }
    }
    ~PrivateHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

// Before main() and every other static object of the program, after it at exit.
__attribute__((init_priority(101))) PrivateHome privateHome;

}  // namespace

#pragma once
// A Greek locale (el_GR.UTF-8: "," as decimal point, "." between thousands) for
// the C library, to show that no number the program writes or reads follows the
// locale that Qt takes from the environment.
//
// The system's el_GR.UTF-8 is used where installed; otherwise the one that the
// build makes from the system's locale sources (testing/CMakeLists.txt, with
// localedef of the locales package) in its own folder. A test that needs the
// locale fails when neither exists:
//
//     ScopedGreekLocale greek(LC_NUMERIC);
//     ASSERT_TRUE(greek.active()) << greek.error();

#include <clocale>
#include <string>

class ScopedGreekLocale {
public:
    explicit ScopedGreekLocale(int category = LC_ALL);
    // Gives back the category's previous locale.
    ~ScopedGreekLocale();
    ScopedGreekLocale(const ScopedGreekLocale&) = delete;
    ScopedGreekLocale& operator=(const ScopedGreekLocale&) = delete;

    bool active() const { return active_; }
    // Why the locale could not be set.
    const std::string& error() const { return error_; }

private:
    int category_;
    bool active_ = false;
    std::string previous_;
    std::string error_;
};

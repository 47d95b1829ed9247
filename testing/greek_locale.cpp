#include "testing/greek_locale.h"

#include <cstdlib>
#include <optional>
#include <string>

#ifndef ZARMETI_TEST_LOCALES
#define ZARMETI_TEST_LOCALES ""
#endif

namespace {

constexpr const char* kGreek = "el_GR.UTF-8";

// Loads the locale from the build's folder. The C library reads LOCPATH at each
// setlocale and newlocale; it is set for this one call only, as newlocale with
// LOCPATH set keeps the path's copy for ever.
bool setFromBuildFolder(int category)
{
    std::optional<std::string> previousPath;
    if (const char* path = std::getenv("LOCPATH"))
        previousPath = path;
    setenv("LOCPATH", ZARMETI_TEST_LOCALES, 1);
    const bool set = std::setlocale(category, kGreek) != nullptr;
    if (previousPath)
        setenv("LOCPATH", previousPath->c_str(), 1);
    else
        unsetenv("LOCPATH");
    return set;
}

}  // namespace

ScopedGreekLocale::ScopedGreekLocale(int category) : category_(category)
{
    if (const char* current = std::setlocale(category_, nullptr))
        previous_ = current;
    active_ = std::setlocale(category_, kGreek) != nullptr || setFromBuildFolder(category_);
    if (!active_) {
        error_ = std::string("the locale ") + kGreek + " is neither installed nor made by the build in "
                 + ZARMETI_TEST_LOCALES + " (localedef of the locales package makes it)";
    }
}

ScopedGreekLocale::~ScopedGreekLocale()
{
    if (active_)
        std::setlocale(category_, previous_.c_str());
}

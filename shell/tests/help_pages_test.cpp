// Every help page the program's code names ("Manual\\Manual_AThem.htm") is a file
// under resources/help, so that no help button ends in "page not found".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isProgramSource(const fs::path& path)
{
    const auto ext = path.extension();
    if (ext != ".cpp" && ext != ".h")
        return false;
    for (const auto& part : path)
        if (part == "tests" || part == "build" || part.string().starts_with("build-") || part.string().starts_with("."))
            return false;
    return true;
}

// The pages named in C++ string literals: "Manual\\<page>.htm" (the backslash escaped)
// or "Manual/<page>.htm".
std::set<std::string> helpPagesNamedInCode(const fs::path& root)
{
    static const std::regex page(R"re(Manual(?:\\\\|/)([A-Za-z0-9_]+\.htm))re");
    std::set<std::string> pages;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path relative = fs::relative(entry.path(), root);
        if (!entry.is_regular_file() || !isProgramSource(relative))
            continue;
        const std::string text = fileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), page), end; it != end; ++it)
            pages.insert((*it)[1].str());
    }
    return pages;
}

}  // namespace

TEST(HelpPages, EveryPageTheCodeNamesExists)
{
    const fs::path root(ZARMETI_SOURCE_ROOT);
    const std::set<std::string> pages = helpPagesNamedInCode(root);
    // The scan reads the options dialog's and the windows' pages, not an empty tree.
    ASSERT_TRUE(pages.count("Manual_Settings.htm"));
    ASSERT_TRUE(pages.count("Manual_AThem.htm"));
    for (const std::string& name : pages)
        EXPECT_TRUE(fs::is_regular_file(root / "resources" / "help" / "Manual" / name)) << name;
}

// Every help page the program's code names ("Manual\\Manual_AThem.htm") is a file
// under resources/help, so that no help button ends in "page not found".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace help_pages_test {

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

// The contents page links every other page of the manual, each under its own title.
TEST(HelpPages, HomeLinksEveryPageUnderItsTitle)
{
    const fs::path manual = fs::path(ZARMETI_SOURCE_ROOT) / "resources" / "help" / "Manual";
    const std::string home = fileText(manual / "Home.htm");
    static const std::regex link(R"re(<a href="([^"]+)">([^<]*)</a>)re");
    std::map<std::string, std::string> linkText;
    for (std::sregex_iterator it(home.begin(), home.end(), link), end; it != end; ++it)
        linkText[(*it)[1].str()] = (*it)[2].str();
    static const std::regex title(R"re(<title>([^<]*)</title>)re");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(manual)) {
        const std::string name = entry.path().filename().string();
        if (name == "Home.htm" || entry.path().extension() != ".htm")
            continue;
        ++pages;
        const std::string text = fileText(entry.path());
        std::smatch found;
        ASSERT_TRUE(std::regex_search(text, found, title)) << name;
        ASSERT_TRUE(linkText.count(name)) << name << " is not linked from Home.htm";
        EXPECT_EQ(linkText[name], found[1].str()) << name;
    }
    EXPECT_GT(pages, 0);  // the folder was read
}

}  // namespace help_pages_test

#include "controls/textbox/entry_rules.h"

#include "controls/common/tests/qt_printers.h"

#include <gtest/gtest.h>

namespace entry_rules_test {

using namespace morvex_entry;

namespace {

EntryRules rulesOf(int type, bool whole = false, bool negatives = true, bool codes = true)
{
    return EntryRules{type, whole, negatives, codes};
}

}  // namespace

TEST(MorvexEntryFilter, NumericKeys)
{
    struct Case { const char* text; int caret; char c; EntryRules rules; bool accepted; };
    const Case cases[] = {
        {"", 0, '5', rulesOf(Numeric), true},
        {"", 0, 'a', rulesOf(Numeric), false},
        {"12", 2, '-', rulesOf(Numeric), false},          // minus only at the start
        {"-5", 0, '-', rulesOf(Numeric), true},           // even before a minus
        {"", 0, '-', rulesOf(Numeric, false, false), false},
        {"12", 2, '.', rulesOf(Numeric, true), false},    // whole numbers only
        {"1.2", 0, '.', rulesOf(Numeric), false},         // a second point anywhere
        {"12", 2, '.', rulesOf(Numeric), true},
        {"12", 2, char(8), rulesOf(Numeric), true},
        {"12", 2, char(13), rulesOf(Numeric), false},
        {"12", 2, char(27), rulesOf(Numeric), false},
        {"12", 2, ',', rulesOf(Numeric), false},
        {"ab", 2, 'z', rulesOf(AnyType), true},
        {"y=", 2, 'q', rulesOf(LineEquation), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(acceptsCharacter(c.text, c.caret, c.c, c.rules), c.accepted)
            << c.text << " caret " << c.caret << " char " << int(c.c);
}

TEST(MorvexEntryFilter, PasteIsTypedKeyByKeyAndGoesInWholeOrNotAtAll)
{
    struct Case {
        const char* text;
        int start, length;
        const char* pasted;
        EntryRules rules;
        std::optional<const char*> typed;
    };
    const Case cases[] = {
        {"", 0, 0, "12,5", rulesOf(Numeric), "12.5"},        // the decimal comma becomes the point
        {"", 0, 0, " 12,5\t", rulesOf(Numeric), "12.5"},     // blanks around it dropped
        {"", 0, 0, "12a5", rulesOf(Numeric), {}},            // never 125
        {"", 0, 0, "1,234.5", rulesOf(Numeric), {}},         // a thousands comma: never 1.2345
        {"", 0, 0, "1,2,5", rulesOf(Numeric), {}},
        {"", 0, 0, "12,5", rulesOf(Numeric, true), {}},      // no decimals in a whole-number box
        {"", 0, 0, "-3", rulesOf(Numeric, false, false), {}},
        {"7", 1, 0, "-3", rulesOf(Numeric), {}},             // a minus only at the start
        {"7", 0, 1, "-3", rulesOf(Numeric), "-3"},           // ... which the replaced selection frees
        {"1.5", 0, 3, "2,5", rulesOf(Numeric), "2.5"},       // the first key replaces the selection
        {"1.5", 0, 3, ",5", rulesOf(Numeric), {}},           // ... and meets its point, as typed
        {"12", 2, 0, "1\b", rulesOf(Numeric), {}},           // a control character is no key
        {"", 0, 0, "   ", rulesOf(Numeric), {}},
        {"123", 0, 3, "", rulesOf(Numeric), ""},             // an empty paste removes the selection
        {"", 0, 0, "12,5", rulesOf(Coordinates), "12,5"},    // the comma parts X from Y
        {"", 0, 0, "-1.5,-2,5", rulesOf(Coordinates), {}},
        {"", 0, 0, "12.5 ,\u00A030", rulesOf(Coordinates), "12.5,30"},  // blanks around each number go
        {"", 0, 0, "12 5,30", rulesOf(Coordinates), {}},     // a blank inside one is no key of the box
        {"#", 1, 0, "A 1, 2", rulesOf(Coordinates), "A 1, 2"}, // a code takes every character
        {"12", 2, 0, ",-4.5", rulesOf(Coordinates), ",-4.5"},
        {"12,3", 2, 0, ",4", rulesOf(Coordinates), {}},
        {"", 0, 0, "#A12", rulesOf(Coordinates), "#A12"},
        {"", 0, 0, "#A12", rulesOf(Coordinates, false, true, false), {}},
        {"x", 1, 0, " a,b ", rulesOf(AnyType), " a,b "},     // the other types take it as it stands
        {"y=", 2, 0, "2,5x", rulesOf(LineEquation), "2,5x"},
    };
    for (const auto& c : cases) {
        const auto typed = pastedAsTyped(QString::fromUtf8(c.text), c.start, c.length,
                                         QString::fromUtf8(c.pasted), c.rules);
        const std::optional<QString> expected =
            c.typed ? std::optional<QString>(QString::fromUtf8(*c.typed)) : std::nullopt;
        EXPECT_EQ(typed, expected) << c.text << " <- " << c.pasted;
    }
}

TEST(MorvexEntryFilter, CoordinateKeys)
{
    struct Case { const char* text; int caret; char c; EntryRules rules; bool accepted; };
    const Case cases[] = {
        {"12.3", 4, ',', rulesOf(Coordinates), true},
        {"12,3", 1, ',', rulesOf(Coordinates), false},     // a second comma anywhere
        {"12,3", 3, '-', rulesOf(Coordinates), true},      // right after the comma: part caret 0
        {"12,3", 4, '-', rulesOf(Coordinates), false},
        {"12,3", 3, '-', rulesOf(Coordinates, false, false), false},
        {"1.2,3", 5, '.', rulesOf(Coordinates), true},     // the point goes into the second part
        {"1.2,3", 2, '.', rulesOf(Coordinates), false},
        {"12,3", 4, '.', rulesOf(Coordinates, true), false},
        {"12", 0, '#', rulesOf(Coordinates), true},        // a code before existing digits
        {"12", 1, '#', rulesOf(Coordinates), false},
        {"", 0, '&', rulesOf(Coordinates, false, true, false), false},
        {"#A1", 3, 'Z', rulesOf(Coordinates), true},       // a code takes any character
        {"&", 1, ',', rulesOf(Coordinates), true},
        {"12,3", 2, 'x', rulesOf(Coordinates), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(acceptsCharacter(c.text, c.caret, c.c, c.rules), c.accepted)
            << c.text << " caret " << c.caret << " char " << c.c;
}

TEST(MorvexEntryParse, Numbers)
{
    struct Case { const char* text; EntryRules rules; bool correct; double number; int accuracy; };
    const Case cases[] = {
        {"12.", rulesOf(Numeric), true, 12, 0},
        {"-.5", rulesOf(Numeric), true, -0.5, 1},
        {"", rulesOf(Numeric), false, 0, 0},
        {"--5", rulesOf(Numeric), false, 0, 0},
        {"3.1400", rulesOf(Numeric), true, 3.14, 4},
        {"12.5abc", rulesOf(Numeric), false, 12.5, 0},
        {"12,5", rulesOf(Numeric), false, 12, 0},
        {"inf", rulesOf(Numeric), false, 0, 0},
        {"nan", rulesOf(Numeric), false, 0, 0},
        {"-3", rulesOf(Numeric, false, false), false, -3, 0},   // pasted past the filter
        {"2.5", rulesOf(Numeric, true), false, 2.5, 0},
        {"25", rulesOf(Numeric, true, false), true, 25, 0},
    };
    for (const auto& c : cases) {
        ParsedValues v;
        parseText(c.text, c.rules, v);
        EXPECT_EQ(v.Correct_Entry, c.correct) << c.text;
        EXPECT_DOUBLE_EQ(v.Number, c.number) << c.text;
        EXPECT_EQ(v.Accuracy, c.accuracy) << c.text;
    }
}

TEST(MorvexEntryParse, CoordinatePairsAndCodes)
{
    struct Case { const char* text; bool correct; double x, y; int accuracy; };
    const Case cases[] = {
        {"12.345,6.7", true, 12.345, 6.7, 3},
        {"12.345,6.", true, 12.345, 6, 3},
        {"12.345,", false, 12.345, 0, 3},
        {"12.345", false, 0, 0, 0},
        {"#A12", false, 0, 0, 0},
        {"-1,-2,7", true, -1, -2, 0},  // further pieces are ignored
        {" 5 , 6 ", true, 5, 6, 0},
    };
    for (const auto& c : cases) {
        ParsedValues v;
        v.Number = 99;  // a coordinate parse leaves the number alone
        parseText(c.text, rulesOf(Coordinates), v);
        EXPECT_EQ(v.Correct_Entry, c.correct) << c.text;
        EXPECT_DOUBLE_EQ(v.x, c.x) << c.text;
        EXPECT_DOUBLE_EQ(v.y, c.y) << c.text;
        EXPECT_EQ(v.Accuracy, c.accuracy) << c.text;
        EXPECT_EQ(v.Number, 99) << c.text;
    }
}

TEST(MorvexEntryParse, LineEquations)
{
    struct Case { const char* text; bool correct; float type; double a, b; int accuracy; };
    const Case cases[] = {
        {"y=2x+1", true, 0, 2, 1, 0},
        {" X = 3", true, 1, 0, 3, 0},
        {"y=0.4536545x-354.435", true, 0, 0.4536545, -354.435, 7},
        {"y = -x", true, 0, -1, 0, 0},
        {"x=1.50 - 0.25*y", true, 1, -0.25, 1.5, 2},
        {"y=2y+1", false, 0, 0, 0, 0},     // the wrong variable
        {"y=2x+3x", false, 0, 0, 0, 0},
        {"y=2x1", false, 0, 0, 0, 0},
        {"y=", false, 0, 0, 0, 0},
        {"z=1", false, 0, 0, 0, 0},
        {"2x+1", false, 0, 0, 0, 0},
        {"y=1=2", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ParsedValues v;
        parseText(c.text, rulesOf(LineEquation), v);
        EXPECT_EQ(v.Correct_Entry, c.correct) << c.text;
        EXPECT_EQ(v.LineType, c.type) << c.text;
        EXPECT_DOUBLE_EQ(v.a, c.a) << c.text;
        EXPECT_DOUBLE_EQ(v.b, c.b) << c.text;
        EXPECT_EQ(v.Accuracy, c.accuracy) << c.text;
    }
}

}  // namespace entry_rules_test

/*
 * Checks how a typed text becomes a point, and how codes meant for a drawing become points through
 * a pick on screen. A fake spreadsheet, drawing and screen hang behind the context's point
 * sources, so both paths run without Excel or AutoCAD. The drawing and screen fakes write their
 * steps into one shared log, which lets a test compare the order of window and drawing steps as a
 * whole. Messages are caught by a ScopedAssistant, which has to exist before the call under test,
 * and are then compared by type and full text. The helper tests at the end need none of this and
 * run without the fixture.
 */
#include "core/point_text.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/point_sources.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

using messages::AssistantRequest;
using messages::ScopedAssistant;
using point_sources::PickedObject;
using point_text::Parse_Point;
using point_text::Pick_AutoCAD_Points;
using point_text::PointStatus;
using Codes = std::vector<std::string>;

namespace {

// A workbook whose active sheet holds the given points; the attach succeeds unless
// the user is scripted to give up.
class FakeSpreadsheet : public point_sources::SpreadsheetPoints {
public:
    bool attachable = true;
    // Goes up on refused attaches too, so a test can tell "not tried" from "tried and cancelled".
    int connects = 0;
    // Keyed by the bare code, without the "#" of the typed text.
    std::map<std::string, PointRecord> sheet;

    bool EXCEL_Connect() override
    {
        ++connects;
        return attachable;
    }
    std::optional<PointRecord> EXCEL_Find_Point(const std::string& code) override
    {
        const auto row = sheet.find(code);
        // The record is wrapped by hand because nullopt and a PointRecord have no common type for
        // the conditional to take.
        return row == sheet.end() ? std::nullopt : std::optional<PointRecord>(row->second);
    }
};

// Records every step of a pick, in order, into one shared log.
class FakeCad : public point_sources::CadPoints {
public:
    // Keeps a reference, so the log must be built before the fake and outlive it.
    explicit FakeCad(std::vector<std::string>& log) : log_(log) {}
    bool attachable = true;
    // Handed back in this order, which stands for the order of the user's clicks. In each entry
    // the first flag marks a point block and the second says whether the object could be read.
    std::vector<PickedObject> selection;
    bool selectionFails = false;

    bool ACAD_Connect() override
    {
        log_.push_back("connect");
        return attachable;
    }
    void Restore_Drawing_Window() override { log_.push_back("drawing to front"); }
    std::vector<PickedObject> ACAD_Select_Points() override
    {
        log_.push_back("select");
        // Thrown after the step is logged. The text matters: a test looks for it in the message
        // shown to the user.
        if (selectionFails)
            throw std::runtime_error("drawing closed");
        return selection;
    }

private:
    std::vector<std::string>& log_;
};

// Writes to the same log as FakeCad. With two logs the order between a window step and a drawing
// step could not be checked.
class FakeScreen : public point_sources::PickScreen {
public:
    explicit FakeScreen(std::vector<std::string>& log) : log_(log) {}
    void Hide_Main_Window() override { log_.push_back("hide main"); }
    void Show_Main_Window() override { log_.push_back("show main"); }
    // The prompt's text goes into the entry, so its wording and escaping are compared along with
    // its place in the order.
    void Show_Pick_Prompt(const std::string& text) override { log_.push_back("prompt: " + text); }
    void Close_Pick_Prompt() override { log_.push_back("close prompt"); }

private:
    std::vector<std::string>& log_;
};

// GoogleTest builds a new fixture for each test, so the log, the connect count and the switches
// start afresh and a test may change them freely.
class PointTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context keeps a pointer, so a test that later changes sources, or sets this pointer
        // to null, changes what the code under test finds.
        context.values.points = &sources;
        spreadsheet.sheet["32"] = PointRecord{1000.25, -2000.5, "32"};
        // Codes that once were the reader's own markers are codes like any other.
        spreadsheet.sheet["False"] = PointRecord{11.5, 12.5, "False"};
        spreadsheet.sheet["From AutoCAD"] = PointRecord{21.5, 22.5, "From AutoCAD"};
    }

    // Answers every message with "Ok" and records it, together with the log.
    AssistantRequest onlyMessage(const ScopedAssistant& box)
    {
        // The ASSERT macros need a void function, so this one uses EXPECT and returns an empty
        // request when there is no message. Without that return, front() would be called on an
        // empty vector.
        EXPECT_EQ(box.requests().size(), 1u);
        if (box.requests().empty())
            return {};
        const auto& request = box.requests().front();
        // Messages checked through here must bring no buttons of their own, no input box and no
        // position, which shows as empty texts and -1 twice.
        EXPECT_EQ(request.strButtons, "");
        EXPECT_EQ(request.strInputBox, "");
        EXPECT_EQ(request.X, -1);
        EXPECT_EQ(request.Y, -1);
        return request;
    }

    TestContext context;
    // Must stay above cad and screen: members are built in the order they are declared, and both
    // bind a reference to the log.
    std::vector<std::string> log;
    FakeSpreadsheet spreadsheet;
    FakeCad cad{log};
    FakeScreen screen{log};
    point_sources::PointSources sources{&spreadsheet, &cad, &screen};
};

// Stops where the layer's name is put in. The test appends the name in its escaped form and then
// the rest of the sentence.
const std::string kLayerText = "3. Κωδικό σημείου AutoCAD (αν είναι ανοιχτό το AutoCAD και στο layer ";

}  // namespace

TEST_F(PointTextTest, ReadsTypedPoints)
{
    constexpr auto found = PointStatus::Found;
    constexpr auto toPick = PointStatus::ToPick;
    constexpr auto missing = PointStatus::Missing;
    struct Case { const char* text; PointStatus status; double x; double y; const char* code; };
    const Case cases[] = {
        {"100.5,200", found, 100.5, 200, ""},
        {"4343.32,-6532.21", found, 4343.32, -6532.21, ""},
        {" 100.5 , 200 ", found, 100.5, 200, ""},
        {".5,-.25", found, 0.5, -0.25, ""},
        {"#32", found, 1000.25, -2000.5, "32"},
        {" #32 ", found, 1000.25, -2000.5, "32"},
        // a sheet point is found whatever its code says
        {"#False", found, 11.5, 12.5, "False"},
        {"#From AutoCAD", found, 21.5, 22.5, "From AutoCAD"},
        // a drawing point waits for its pick, with the code to pick
        {"&12", toPick, 0, 0, "12"},
        {"&False", toPick, 0, 0, "False"},
        // refused: (0,0) without a code
        {"", missing, 0, 0, ""},
        {" ", missing, 0, 0, ""},
        {"100,200,300", missing, 0, 0, ""},
        {"12,5a", missing, 0, 0, ""},
        {"1.000.5,3", missing, 0, 0, ""},
        {"inf,3", missing, 0, 0, ""},
        {"3,nan", missing, 0, 0, ""},
        {"12.5", missing, 0, 0, ""},
        {"100 200", missing, 0, 0, ""},
        {"&", missing, 0, 0, ""},
        {"#", missing, 0, 0, ""},
        {"#99", missing, 0, 0, ""},
        {"#32,5", missing, 0, 0, ""},
        {"From AutoCAD", missing, 0, 0, ""},
        {"False", missing, 0, 0, ""},
    };
    // A new assistant for each row keeps a message from one row from being counted in the next.
    for (const auto& c : cases) {
        ScopedAssistant box(context.sink);
        const point_text::PointReading r = Parse_Point(c.text, false, context);
        EXPECT_EQ(r.status, c.status) << '"' << c.text << '"';
        // The whole record is compared, so a refused text must leave both coordinates at zero and
        // the code empty, and a "&" text must give its code without the mark.
        EXPECT_EQ(r.point, (PointRecord{c.x, c.y, c.code})) << '"' << c.text << '"';
        EXPECT_TRUE(box.requests().empty()) << "no message without messages: \"" << c.text << '"';
    }
    // Holds for the "&" rows as well: they only hand back the code, and neither the drawing nor a
    // window is touched until the pick is asked for.
    EXPECT_TRUE(log.empty()) << "reading never picks";
}

// Empty text is told apart from a wrong one: it gets type 4 and the list of accepted forms, where
// malformed coordinates get type 5. The doubled "&&32" shows as "&32", since a single "&" would
// mark an access key.
TEST_F(PointTextTest, EmptyTextShowsTheThreeForms)
{
    ScopedAssistant box(context.sink);
    EXPECT_TRUE(Parse_Point("", true, context).missing());
    const auto request = onlyMessage(box);
    EXPECT_EQ(request.AssistantType, 4);
    EXPECT_EQ(request.strLabels,
              "Λάθος στα σημεία!|Χρησιμοποιείστε :\r\n"
              "1. Συντεταγμένες X,Y χωριζόμενες με κόμμα   ή\r\n"
              "2. Κωδικό σημείου Excel (αν είναι ανοιχτό φύλλο του Excel που περιέχει σημεία) π.χ. #32   ή\r\n"
              "3. Κωδικό σημείου AutoCAD (σας σας ζητηθεί να επιλέξετε σημεία). π.χ. &&32");
}

TEST_F(PointTextTest, InvalidCoordinatesShowTheSameMessage)
{
    const std::string expected =
        "Το σημείο που δώσατε δεν είναι έγκυρο.|Αναμένεται κωδικός σημείου (π.χ. #32 για το Excel ή &&31 για "
        "το AutoCAD) ή συντεταγμένες (π.χ. 4343.32,-6532.21). Οι συντεταγμένες χωρίζονται με κόμμα και ως "
        "υποδιαστολή χρησιμοποιείται η τελεία.";
    // Each of these has a comma and no leading mark, so it is judged as coordinates. A text
    // without either, such as "abc", gets the general message tested further down.
    for (const char* text : {"12,5a", "100,200,300", "12;5,3", "1.000.5,3"}) {
        ScopedAssistant box(context.sink);
        EXPECT_TRUE(Parse_Point(text, true, context).missing()) << text;
        const auto request = onlyMessage(box);
        EXPECT_EQ(request.AssistantType, 5) << text;
        EXPECT_EQ(request.strLabels, expected) << text;
    }
}

TEST_F(PointTextTest, SpreadsheetCodes)
{
    {
        ScopedAssistant box(context.sink);
        EXPECT_TRUE(Parse_Point("#99", true, context).missing());
        const auto request = onlyMessage(box);
        EXPECT_EQ(request.AssistantType, 5);
        EXPECT_EQ(request.strLabels,
                  "Το σημείο '99' δε βρέθηκε στο τρέχων φύλλο του EXCEL.|Το σημείο πρέπει να βρίσκεται στο ενεργό "
                  "φύλλο και να έχει τον κωδικό του στην 1η στήλη, την τετμημένη του Χ στη 2η και την τεταγμένη "
                  "του Υ στην 3η.");
    }
    {
        // The user's code is shown as typed: "&" is not an access key, "|" splits nothing.
        ScopedAssistant box(context.sink);
        // The sheet has no such code, so the message must quote it. "Σ&1|b" comes out as "Σ&&1¦b":
        // the "&" is doubled and the "|" becomes a broken bar, because a real "|" would split the
        // message into parts.
        Parse_Point("#Σ&1|b", true, context);
        EXPECT_TRUE(onlyMessage(box).strLabels.starts_with("Το σημείο 'Σ&&1\u00A6b' δε βρέθηκε"));
    }
    {
        // "#" without a code asks for it and does not attach.
        ScopedAssistant box(context.sink);
        // The blocks above have attached already and the counter runs on through the test, so the
        // check is against the count at this point and not against zero.
        const int connectsBefore = spreadsheet.connects;
        EXPECT_TRUE(Parse_Point("#", true, context).missing());
        const auto request = onlyMessage(box);
        // A forgotten code is type 7, while a code that is not found is type 5.
        EXPECT_EQ(request.AssistantType, 7);
        EXPECT_EQ(request.strLabels, "Παρακαλώ δώστε τον κωδικό του σημείου του Excel");
        EXPECT_EQ(spreadsheet.connects, connectsBefore);
    }
    {
        // A cancelled attach has asked the user already: no second message.
        spreadsheet.attachable = false;
        // The attach stays refused from here to the end of the test, so blocks that need the sheet
        // belong above this one.
        ScopedAssistant box(context.sink);
        EXPECT_TRUE(Parse_Point("#32", true, context).missing());
        EXPECT_TRUE(box.requests().empty());
    }
}

TEST_F(PointTextTest, CadCodesAndOtherTexts)
{
    {
        ScopedAssistant box(context.sink);
        EXPECT_TRUE(Parse_Point("&", true, context).missing());
        const auto request = onlyMessage(box);
        EXPECT_EQ(request.AssistantType, 7);
        EXPECT_EQ(request.strLabels, "Παρακαλώ δώστε τον κωδικό του σημείου του AutoCAD");
    }
    {
        // The layer's name is user text too: its "&" must reach the message doubled, as "Σ&&Σ".
        context.values.Layer = "Σ&Σ";
        ScopedAssistant box(context.sink);
        EXPECT_TRUE(Parse_Point("abc", true, context).missing());
        const auto request = onlyMessage(box);
        EXPECT_EQ(request.AssistantType, 5);
        // Adjacent literals are joined first. The + then works because kLayerText is a
        // std::string; two bare literals could not be added.
        EXPECT_EQ(request.strLabels,
                  "Τα δεδομένα που δώσατε για τα σημεία δεν είναι σωστά. Παρακαλώ δώστε :|\r\n"
                  "1. Συντεταγμένες X,Y χωριζόμενες με κόμμα   ή\r\n\r\n"
                  "2. Κωδικό σημείου Excel (αν είναι ανοιχτό φύλλο του Excel που περιέχει σημεία) π.χ. #32   ή\r\n\r\n"
                      + kLayerText + "Σ&&Σ περιέχονται σημεία). π.χ. &&32");
    }
}

TEST_F(PointTextTest, PickResolvesCodesInTypedOrder)
{
    // Five objects for four codes, so that one is left over.
    cad.selection = {
        {true, true, 1.5, 2.5, "B1"},     // a point block brings its own code
        {false, true, 3.0, 4.0, "x"},     // plain points take the typed code
        {true, true, 5.0, 6.0, "False"},  // a block coded "False" is a point like any other
        {false, true, 7.0, 8.0, ""},
        {false, true, 9.0, 9.5, ""},      // beyond the codes: ignored
    };
    ScopedAssistant box(context.sink);
    // Codes arrive here without their "&" mark. An "&" inside one, as in "Κ&7", belongs to the
    // code.
    const auto points = Pick_AutoCAD_Points(Codes{"5", "Κ&7", "9", "From AutoCAD"}, context);
    EXPECT_TRUE(box.requests().empty());
    ASSERT_TRUE(points);
    // The first typed code "5" gives way to the block's "B1", and "9" to the block's "False". The
    // plain points ignore their own text: "x" becomes "Κ&7" and the empty one "From AutoCAD".
    EXPECT_EQ(*points, (std::vector<PointRecord>{
                           {1.5, 2.5, "B1"}, {3.0, 4.0, "Κ&7"}, {5.0, 6.0, "False"}, {7.0, 8.0, "From AutoCAD"}}));
    // The attach comes before the main window is hidden, so a failed attach has nothing to
    // restore. The prompt closes before the main window returns. "Κ&7" is doubled in the prompt
    // but not in the points returned.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "connect", "hide main",
                       "prompt: Επιλέξτε σημεία 5, Κ&&7, 9, From AutoCAD με τη σειρά που δίνονται και πατήστε ENTER.",
                       "drawing to front", "select", "close prompt", "show main"}));
}

TEST_F(PointTextTest, TooFewPicksFailWithAMessage)
{
    cad.selection = {{false, true, 3.0, 4.0, ""}, {false, true, 5.0, 6.0, ""}};
    ScopedAssistant box(context.sink);
    // Two picks for three codes give no result at all, not a list of two.
    EXPECT_FALSE(Pick_AutoCAD_Points(Codes{"5", "7", "9"}, context));
    const auto request = onlyMessage(box);
    EXPECT_EQ(request.AssistantType, 5);
    EXPECT_EQ(request.strLabels, "Δεν επιλέξατε αρκετά σημεία");
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "close prompt");
    EXPECT_EQ(log.back(), "show main");
}

TEST_F(PointTextTest, ASelectionThatFailsIsReportedAndTheWindowsComeBack)
{
    cad.selectionFails = true;
    ScopedAssistant box(context.sink);
    // The exception must not leave the call. It comes back as a failed pick, with the prompt
    // closed and the main window shown again.
    EXPECT_FALSE(Pick_AutoCAD_Points(Codes{"5"}, context));
    const auto request = onlyMessage(box);
    EXPECT_EQ(request.AssistantType, 7);
    // Only the exception's own text is looked for, so the words around it may change.
    EXPECT_NE(request.strLabels.find("drawing closed"), std::string::npos);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "close prompt");
    EXPECT_EQ(log.back(), "show main");
}

TEST_F(PointTextTest, UnreadableObjectFailsThePick)
{
    // There are enough objects for the two codes, but the second could not be read. One such
    // object fails the whole pick, the good point included.
    cad.selection = {{false, true, 3.0, 4.0, ""}, {true, false, 0.0, 0.0, ""}};
    EXPECT_FALSE(Pick_AutoCAD_Points(Codes{"5", "6"}, context));
}

TEST_F(PointTextTest, PickWithoutWorkOrWithoutDrawing)
{
    // No codes: nothing to pick, at once, without attaching.
    const auto none = Pick_AutoCAD_Points(Codes{}, context);
    // An empty list is a success and differs from the empty optional of a failed pick, so a caller
    // must test the optional and not the number of points.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(log.empty());

    // A failed attach: failure, no window hidden.
    cad.attachable = false;
    EXPECT_FALSE(Pick_AutoCAD_Points(Codes{"5"}, context));
    // The log was still empty above, so "connect" alone proves that neither the prompt nor a
    // window step followed.
    EXPECT_EQ(log, std::vector<std::string>{"connect"});

    // No drawing installed at all, or no sources.
    sources.cad = nullptr;
    // A missing drawing source and, below, missing sources altogether count as an ordinary
    // failure, so callers need no null check of their own.
    EXPECT_FALSE(Pick_AutoCAD_Points(Codes{"5"}, context));
    context.values.points = nullptr;
    EXPECT_FALSE(Pick_AutoCAD_Points(Codes{"5"}, context));
}

TEST(PointTextHelpers, MakePoint)
{
    // Values after the second are ignored, and a missing one counts as 0, as the next record
    // shows.
    const PointRecord a = point_text::Make_Point(std::vector<double>{1.5, -2.0, 7.0}, "A");
    EXPECT_EQ(a.X, 1.5);
    EXPECT_EQ(a.Y, -2.0);
    EXPECT_EQ(a.Code, "A");
    const PointRecord missing = point_text::Make_Point(std::vector<double>{3.0}, "");
    EXPECT_EQ(missing.X, 3.0);
    EXPECT_EQ(missing.Y, 0.0);
    // "1,5" is no number, because the comma separates coordinates and is not a decimal point, so X
    // becomes 0. Spaces around "2.25" do no harm.
    const PointRecord texts = point_text::Make_Point(std::vector<std::string>{"1,5", " 2.25 "}, "T");
    EXPECT_EQ(texts.X, 0.0);
    EXPECT_EQ(texts.Y, 2.25);
}

TEST(PointTextHelpers, PointToText)
{
    const PointRecord p{1.5, 2.0, "P"};
    // The first flag adds the "x=" and "y=" labels; the second puts the coordinates on two lines
    // instead of joining them with " , ".
    EXPECT_EQ(point_text::Point_To_Text(p, 2, true, false), "x= 1.5 , y= 2");
    // With no decimals 1.5 is a half and goes to the even 2, so both lines read alike.
    EXPECT_EQ(point_text::Point_To_Text(p, 0, false, true), "2\r\n2");
    EXPECT_EQ(point_text::Point_To_Text(PointRecord{-0.25, 1234.5678, ""}, 3, false, false), "-0.25 , 1234.568");
    // A 16-bit variable is used because the number of decimals is written back: 20 is above the
    // limit and returns as 16.
    std::int16_t decimals = 20;
    point_text::Point_To_Text(p, decimals, false, false);
    EXPECT_EQ(decimals, 16);
}

TEST(PointTextHelpers, DropRightAndSplitItem)
{
    EXPECT_EQ(point_text::Drop_Right("5, 7, ", 2), "5, 7");
    // Counts characters, not bytes: "γ" takes two bytes in UTF-8 and must go whole, or a broken
    // character would be left at the end.
    EXPECT_EQ(point_text::Drop_Right("αβγ", 1), "αβ");
    EXPECT_EQ(point_text::Drop_Right("ab", 3), "");
    EXPECT_EQ(point_text::Drop_Right("ab", 0), "ab");
    // Items count from 0, so item 1 of "5, Κ7, 9, " is "Κ7".
    EXPECT_EQ(point_text::Split_Item(1, "5, Κ7, 9, ", ", "), "Κ7");
    // Item 3 is the empty piece after the last separator, while item 4 and item -1 do not exist.
    // All give an empty text, so a caller cannot tell them apart.
    EXPECT_EQ(point_text::Split_Item(3, "5, Κ7, 9, ", ", "), "");
    EXPECT_EQ(point_text::Split_Item(4, "5, Κ7, 9, ", ", "), "");
    EXPECT_EQ(point_text::Split_Item(-1, "5, Κ7", ", "), "");
    EXPECT_EQ(point_text::Split_Item(0, "", ", "), "");
}

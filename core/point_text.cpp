/*
 * Turns a typed point into a PointRecord and formats points back to text. Text with one comma is
 * read as X and Y at once, and "#code" is looked up at once in the spreadsheet source. "&code"
 * only comes back marked ToPick; the codes collected that way go together to Pick_AutoCAD_Points,
 * which resolves them in a single selection. Both entry points run their work inside
 * messages::runReporting, so an unexpected failure is reported and the caller gets the empty
 * result. No state is kept between calls: sources, message sink and layer come from the
 * CoreContext.
 */
#include "core/point_text.h"

#include "core/core_context.h"
#include "core/number_text.h"
#include "core/point_sources.h"
#include "core/run_reporting.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace point_text {
namespace {

const std::string kNewLine = "\r\n";
// The module named in the error report of an unexpected failure.
constexpr const char* kModule = "mnΠεριβάλλον";

// Message type numbers of the message box.
constexpr int kTypeNotice = 4;
constexpr int kTypeRejected = 5;
constexpr int kTypeError = 7;

void showMessage(int type, const std::string& labels, const CoreContext& context)
{
    context.sink.Show_Assistant("", labels, type, "", -1, -1);
}

// Shared by the empty-text and unknown-form messages so that both describe these two forms alike;
// each message words its own third option.
const std::string kOptionCoordinates = "1. Συντεταγμένες X,Y χωριζόμενες με κόμμα   ή";
const std::string kOptionSpreadsheet =
    "2. Κωδικό σημείου Excel (αν είναι ανοιχτό φύλλο του Excel που περιέχει σημεία) π.χ. #32   ή";

void showEmptyTextMessage(const CoreContext& context)
{
    showMessage(kTypeNotice,
                "Λάθος στα σημεία!|Χρησιμοποιείστε :" + kNewLine + kOptionCoordinates + kNewLine + kOptionSpreadsheet
                    + kNewLine + "3. Κωδικό σημείου AutoCAD (σας σας ζητηθεί να επιλέξετε σημεία). π.χ. &&32",
                context);
}

void showInvalidCoordinatesMessage(const CoreContext& context)
{
    // "&&31": the example code is shown with its "&", as the user must type it.
    showMessage(kTypeRejected,
                "Το σημείο που δώσατε δεν είναι έγκυρο.|Αναμένεται κωδικός σημείου (π.χ. #32 για το Excel ή "
                "&&31 για το AutoCAD) ή συντεταγμένες (π.χ. 4343.32,-6532.21). Οι συντεταγμένες χωρίζονται "
                "με κόμμα και ως υποδιαστολή χρησιμοποιείται η τελεία.", context);
}

void showNotFoundMessage(const std::string& code, const CoreContext& context)
{
    showMessage(kTypeRejected, "Το σημείο '" + messages::Label_Item(code)
                                   + "' δε βρέθηκε στο τρέχων φύλλο του EXCEL.|Το σημείο πρέπει να βρίσκεται "
                                     "στο ενεργό φύλλο και να έχει τον κωδικό του στην 1η στήλη, την "
                                     "τετμημένη του Χ στη 2η και την τεταγμένη του Υ στην 3η.", context);
}

void showUnknownFormMessage(const CoreContext& context)
{
    const std::string blankLine = kNewLine + kNewLine;
    showMessage(kTypeRejected,
                "Τα δεδομένα που δώσατε για τα σημεία δεν είναι σωστά. Παρακαλώ δώστε :|" + kNewLine
                    + kOptionCoordinates + blankLine + kOptionSpreadsheet + blankLine
                    + "3. Κωδικό σημείου AutoCAD (αν είναι ανοιχτό το AutoCAD και στο layer "
                    + messages::Label_Item(context.Layer)
                    + " περιέχονται σημεία). π.χ. &&32", context);
}

// The result of every refused or failed reading. Its 0, 0 coordinates are placeholders, so test
// the status before using X and Y.
PointReading missing()
{
    return PointReading{PointStatus::Missing, PointRecord{}};
}

// Keeps empty items, so n delimiters give n + 1 items: "1,,2" gives "1", "" and "2". The delimiter
// must not be empty: find would match at start each time, start would not advance and the loop
// would not end.
std::vector<std::string> splitAll(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> items;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(delimiter, start);
        if (at == std::string::npos) {
            items.push_back(text.substr(start));
            return items;
        }
        items.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
}

std::string trimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // Blank-only text has no first character to cut from, and substr would throw on npos.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The parts need no trimming, since Read_Number accepts blanks around a number: "4343.32,
// -6532.21" is read. One bad part refuses the whole point, with a single message even when both
// are bad.
PointReading parseCoordinates(const std::string& xText, const std::string& yText, bool showMessages,
                              const CoreContext& context)
{
    const auto x = number_text::Read_Number(xText);
    const auto y = number_text::Read_Number(yText);
    if (!x || !y) {
        if (showMessages)
            showInvalidCoordinatesMessage(context);
        return missing();
    }
    return PointReading{PointStatus::Found, PointRecord{*x, *y, std::string()}};
}

PointReading lookUpInSpreadsheet(const std::string& code, bool showMessages, const CoreContext& context)
{
    // Refused before the attach, so that a lone "#" does not make the user open a workbook.
    if (code.empty()) {
        if (showMessages)
            showMessage(kTypeError, "Παρακαλώ δώστε τον κωδικό του σημείου του Excel", context);
        return missing();
    }
    auto* spreadsheet = context.points ? context.points->spreadsheet : nullptr;
    // The attach asks the user itself; a cancelled attach needs no second message.
    if (!spreadsheet || !spreadsheet->EXCEL_Connect())
        return missing();
    std::optional<PointRecord> found = spreadsheet->EXCEL_Find_Point(code);
    if (!found) {
        if (showMessages)
            showNotFoundMessage(code, context);
        return missing();
    }
    // The record carries the code as typed, whatever the source put there.
    found->Code = code;
    return PointReading{PointStatus::Found, *found};
}

// Leaves the drawing alone: the code travels in the record, with 0, 0 standing in until the pick
// supplies the coordinates.
PointReading pickLater(const std::string& code, bool showMessages, const CoreContext& context)
{
    if (code.empty()) {
        if (showMessages)
            showMessage(kTypeError, "Παρακαλώ δώστε τον κωδικό του σημείου του AutoCAD", context);
        return missing();
    }
    return PointReading{PointStatus::ToPick, PointRecord{0.0, 0.0, code}};
}

// Commas are counted before the prefix is looked at, so a "#" or "&" code cannot contain one:
// "#3,5" is tried as coordinates and refused. Text of blanks only is not empty here and ends in
// the unknown-form message.
PointReading parsePoint(const std::string& text, bool showMessages, const CoreContext& context)
{
    if (text.empty()) {
        if (showMessages)
            showEmptyTextMessage(context);
        return missing();
    }
    const auto items = splitAll(text, ",");
    if (items.size() == 2)
        return parseCoordinates(items[0], items[1], showMessages, context);
    if (items.size() > 2) {
        if (showMessages)
            showInvalidCoordinatesMessage(context);
        return missing();
    }
    // Only the outer blanks go: " #32 " gives the code "32", but "# 32" gives " 32", which the
    // exact match in column A treats as a different code.
    const std::string single = trimBlanks(text);
    if (!single.empty() && single.front() == '#')
        return lookUpInSpreadsheet(single.substr(1), showMessages, context);
    if (!single.empty() && single.front() == '&')
        return pickLater(single.substr(1), showMessages, context);
    if (showMessages)
        showUnknownFormMessage(context);
    return missing();
}

// The prompt shows "&&" as one "&", so each code is escaped before it joins the text.
std::string joinCodes(const std::vector<std::string>& codes)
{
    std::string joined;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0)
            joined += ", ";
        joined += messages::Escape_Ampersands(codes[i]);
    }
    return joined;
}

// A point block brings its own code, which may differ from the typed one at the same position.
PointRecord recordOf(const point_sources::PickedObject& object, const std::string& typedCode)
{
    return PointRecord{object.X, object.Y, object.pointBlock ? object.code : typedCode};
}

// Shows the program's windows again however the pick ends.
class PickScreenGuard {
public:
    // Without a screen the guard does nothing, and the pick goes ahead with no prompt.
    PickScreenGuard(point_sources::PickScreen* screen, const std::string& prompt, const messages::MessageSink& sink)
        : screen_(screen), sink_(sink)
    {
        if (!screen_)
            return;
        screen_->Hide_Main_Window();
        screen_->Show_Pick_Prompt(prompt);
    }
    ~PickScreenGuard()
    {
        if (!screen_)
            return;
        // Each step runs whatever the other did; a failure is reported, never thrown
        // out of the destructor.
        messages::runReporting(
            sink_, [this] { screen_->Close_Pick_Prompt(); }, "Σφάλμα κατά το κλείσιμο της οδηγίας επιλογής",
            "Pick_AutoCAD_Points", "Function", kModule);
        messages::runReporting(
            sink_, [this] { screen_->Show_Main_Window(); }, "Σφάλμα κατά την επαναφορά του κύριου παραθύρου",
            "Pick_AutoCAD_Points", "Function", kModule);
    }
    // A copy would close the prompt and show the main window a second time.
    PickScreenGuard(const PickScreenGuard&) = delete;
    PickScreenGuard& operator=(const PickScreenGuard&) = delete;

private:
    point_sources::PickScreen* screen_;
    // Held by reference because the destructor reports through it, so the sink must outlive the
    // guard.
    const messages::MessageSink& sink_;
};

// Needs context.points to be set, which Pick_AutoCAD_Points checks first. The attach comes before
// the guard, so any question it asks appears while the main window is still shown.
std::optional<std::vector<PointRecord>> pickPoints(const std::vector<std::string>& codes,
                                                   const CoreContext& context)
{
    const point_sources::PointSources& sources = *context.points;
    if (!sources.cad || !sources.cad->ACAD_Connect())
        return std::nullopt;

    // Declared outside the block so that the selection outlives the guard, which restores the
    // windows before the records are built.
    std::vector<point_sources::PickedObject> picked;
    {
        PickScreenGuard screen(sources.screen, "Επιλέξτε σημεία " + joinCodes(codes)
                                                   + " με τη σειρά που δίνονται και πατήστε ENTER.",
                               context.sink);
        sources.cad->Restore_Drawing_Window();
        picked = sources.cad->ACAD_Select_Points();
        // An abandoned selection is empty and ends here too. Extra objects are accepted: with two
        // codes and three objects, the third is ignored.
        if (picked.size() < codes.size()) {
            showMessage(kTypeRejected, "Δεν επιλέξατε αρκετά σημεία", context);
            return std::nullopt;
        }
    }
    // Objects and codes are paired by position, hence the prompt's request to keep the given
    // order. One unreadable object among those used drops the whole result, so no partial list is
    // returned.
    std::vector<PointRecord> points;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (!picked[i].readable)
            return std::nullopt;
        points.push_back(recordOf(picked[i], codes[i]));
    }
    return points;
}

// Number of UTF-8 characters: every byte but continuation bytes starts one.
bool startsCharacter(char byte)
{
    // Continuation bytes have the form 10xxxxxx, so their top two bits give 0x80. In the two-byte
    // letter CE A7, CE gives 0xC0 and starts the character, while A7 gives 0x80 and does not.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

PointReading Parse_Point(const std::string& text, bool showMessages, const CoreContext& context)
{
    // Stays Missing when parsePoint throws, because the assignment is then not reached. Such a
    // failure is reported even when showMessages is false.
    PointReading point = missing();
    messages::runReporting(
        context.sink, [&] { point = parsePoint(text, showMessages, context); },
        "Σφάλμα κατά την ανάγνωση του σημείου", "Parse_Point", "Function", kModule);
    return point;
}

std::optional<std::vector<PointRecord>> Pick_AutoCAD_Points(const std::vector<std::string>& codes,
                                                            const CoreContext& context)
{
    // Nothing to pick counts as success: an empty list, distinct from nullopt, even when the
    // context has no sources.
    if (codes.empty())
        return std::vector<PointRecord>{};
    if (!context.points)
        return std::nullopt;  // no drawing to pick in
    std::optional<std::vector<PointRecord>> picked;
    messages::runReporting(
        context.sink, [&] { picked = pickPoints(codes, context); }, "Σφάλμα κατά την επιλογή σημείων στο σχέδιο",
        "Pick_AutoCAD_Points", "Function", kModule);
    return picked;
}

// Missing values become 0 and those after the second are ignored: {5} gives X = 5, Y = 0.
PointRecord Make_Point(const std::vector<double>& values, const std::string& code)
{
    return PointRecord{values.size() > 0 ? values[0] : 0.0, values.size() > 1 ? values[1] : 0.0, code};
}

// Text that Read_Number refuses also becomes 0, without a message: {"12,5", "7"} gives X = 0, Y =
// 7.
PointRecord Make_Point(const std::vector<std::string>& values, const std::string& code)
{
    const auto valueAt = [&values](std::size_t i) {
        return i < values.size() ? number_text::Read_Number(values[i]).value_or(0.0) : 0.0;
    };
    return PointRecord{valueAt(0), valueAt(1), code};
}

// Number_To_Text limits decimals in the caller's variable, so 20 comes back as 16. With one
// decimal and labels, 1.5 and 2.25 give "x= 1.5 , y= 2.2", the exact half going to the even digit.
std::string Point_To_Text(const PointRecord& point, std::int16_t& decimals, bool withLabels, bool newLine)
{
    return (withLabels ? "x= " : "") + number_text::Number_To_Text(point.X, decimals)
         + (newLine ? kNewLine : std::string(" , ")) + (withLabels ? "y= " : "")
         + number_text::Number_To_Text(point.Y, decimals);
}

std::string Point_To_Text(const PointRecord& point, int decimals, bool withLabels, bool newLine)
{
    // Clamped before narrowing, since 70000 would otherwise wrap to 4464. As a 16-bit variable it
    // also selects the reference overload below; passing the int would call this function again.
    std::int16_t clamped = static_cast<std::int16_t>(
        std::clamp<int>(decimals, std::numeric_limits<std::int16_t>::min(), number_text::kMaxDecimals));
    return Point_To_Text(point, clamped, withLabels, newLine);
}

// Counts UTF-8 characters, not bytes, so no letter is cut in half: dropping 1 from the four-byte
// "αβ" steps back over both bytes of "β" and leaves "α". Dropping more characters than there are
// gives an empty text.
std::string Drop_Right(const std::string& text, int n)
{
    if (n <= 0)
        return text;
    std::size_t end = text.size();
    for (int dropped = 0; dropped < n; ++dropped) {
        if (end == 0)
            return {};
        do {
            --end;
        } while (end > 0 && !startsCharacter(text[end]));
    }
    return text.substr(0, end);
}

// The index starts at 0: for "a,b", 1 gives "b" and 2 gives an empty text, which looks the same as
// an item that is itself empty.
std::string Split_Item(int index, const std::string& text, const std::string& delimiter)
{
    if (index < 0)
        return {};
    // Handled here because splitAll cannot take an empty delimiter; the whole text counts as item
    // 0.
    if (delimiter.empty())
        return index == 0 ? text : std::string();
    const auto items = splitAll(text, delimiter);
    return static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)] : std::string();
}

}  // namespace point_text

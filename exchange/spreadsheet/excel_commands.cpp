/*
 * Carries out the program's worksheet commands on the embedded workbook: connecting, managing
 * sheets, reading and writing cells, laying out reports and storing coded points. Commands fetch
 * the workbook or its active sheet anew, and the cell commands quietly do nothing or return a
 * default when no workbook is open. The sheet's active cell is the shared state that links them:
 * report writers start there and leave it after their last item, so successive calls continue one
 * another and their order matters. Texts pass through one conversion that stores them as numbers
 * when nothing of their appearance is lost. EXCEL_Connect and EXCEL_Release keep the attachment
 * flags, which the other commands here do not consult.
 */
#include "exchange/spreadsheet/excel_commands.h"

#include "core/messages.h"
#include "core/number_text.h"
#include "core/program_settings.h"
#include "platform/spreadsheet/cell_input.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/workbook_app.h"
#include "platform/spreadsheet/workbook_window.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QTime>

#include <algorithm>

namespace ΕντολέςEXCEL {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }
std::string ss(const QString& text) { return text.toStdString(); }

// A text the program made as a cell value, and the decimals its cell shows.
struct TextCell {
    workbook::CellValue value;
    std::optional<std::uint8_t> decimals;
};

// Turns a text into a number only if the number can be shown again as exactly the same text.
// "12.50" reads as 12.5, whose plain text differs, but it has 5 - 2 - 1 = 2 decimals and 12.5 with
// two decimals is "12.50", so the cell gets 12.5 and 2. "007" matches neither form and stays text,
// which keeps codes with leading zeros intact.
TextCell cellFromProgramText(const std::string& plain)
{
    if (plain.empty())
        return {};
    const QString text = qs(plain);
    const auto number = number_text::Read_Number(plain);
    if (!number)
        return {text, std::nullopt};
    if (workbook::numberText(*number) == text)
        return {*number, std::nullopt};
    const qsizetype point = text.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
    // The limit is tested before the count is narrowed to eight bits and before the number is
    // formatted with it.
    if (point >= 0 && decimals <= workbook::kMaxDecimals && workbook::fixedNumberText(*number, int(decimals)) == text)
        return {*number, static_cast<std::uint8_t>(decimals)};
    return {text, std::nullopt};
}

// Writes an item into a cell: a number as it is, a text by writeTextCell.
void writeItem(workbook::Sheet& sheet, int row, int col, const Item& item)
{
    if (const auto* number = std::get_if<double>(&item))
        sheet.setValue(row, col, *number);
    else
        writeTextCell(sheet, row, col, std::get<std::string>(item));
}

// A line break is an instruction to the writers, not cell content, so they have to test for it
// before handing an item to writeItem.
bool isLineBreak(const Item& item)
{
    const auto* text = std::get_if<std::string>(&item);
    return text && *text == kLineBreak;
}

// The number at the start of a text, read with "." whatever the locale: sign,
// digits, fraction and exponent up to the first character that cannot belong to
// it. A text without a leading number reads as 0.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    const qsizetype n = t.size();
    auto digits = [&](qsizetype i) {
        // isDigit also accepts digits of other scripts; the test against 128 keeps the scan to
        // 0-9.
        while (i < n && t[i].isDigit() && t[i].unicode() < 128)
            ++i;
        return i;
    };
    if (end < n && (t[end] == u'+' || t[end] == u'-'))
        ++end;
    end = digits(end);
    if (end < n && t[end] == u'.')
        end = digits(end + 1);
    // The exponent counts only if digits follow it: "3.5e2m" gives 350, while "12e" stops before
    // the letter and gives 12. A decimal comma ends the number, so "1,5" reads as 1.
    if (end < n && (t[end] == u'e' || t[end] == u'E')) {
        qsizetype e = end + 1;
        if (e < n && (t[e] == u'+' || t[e] == u'-'))
            ++e;
        const qsizetype afterDigits = digits(e);
        if (afterDigits > e)
            end = afterDigits;
    }
    return number_text::Read_Number(ss(t.left(end))).value_or(0.0);
}

// A cell holding neither a number nor a text reads as 0, so a missing coordinate cannot be told
// from a real zero.
double numberOfCell(const workbook::Sheet& sheet, int row, int col)
{
    const workbook::CellValue value = sheet.value(row, col);
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* text = std::get_if<QString>(&value))
        return leadingNumber(*text);
    return 0.0;
}

workbook::ColourNumber colourFromSetting(std::int64_t value)
{
    // Clamped while still 64 bits wide: a negative setting becomes 0 and one above 0xFFFFFF
    // becomes 0xFFFFFF, where a bare cast could turn it into an unrelated colour.
    return static_cast<workbook::ColourNumber>(std::clamp<std::int64_t>(value, 0, 0xFFFFFF));
}

}  // namespace

// ---------------------------------------------------------------- connection

workbook::Workbook* CommandSet::openWorkbook() { return application().workbook(); }

// Checks for a workbook first, so with one already open nothing is asked and the window is left as
// it is. Returns false once the user declines.
bool CommandSet::EXCEL_Connect()
{
    workbook_app::Application& app = application();
    // Ends when a workbook is open or the user gives up: every pass asks the user.
    for (;;) {
        if (app.hasWorkbook()) {
            attached_ = &app;
            connected_ = true;
            return true;
        }
        // The workbook window stays usable behind the question, so that the user
        // can open a file or start a new workbook there before pressing "Ξανά".
        app.showWindowMaximized();
        const auto answer = sink_.Show_Assistant(
            "Ξανά|Άκυρο",
            "Παρακαλώ ξεκινήστε το Excel και πατήστε 'Ξανά'|Αν θέλετε, πριν πατήσετε 'Ξανά', μπορείτε να "
            "ανοίξετε και το αρχείο του Excel πάνω στο οποίο θέλετε να δουλέψετε.",
            2, {}, -1, -1);
        // Button 0, "Ξανά", starts another pass. Any other button, or an answer that is not a
        // button number, counts as giving up; the type has to be tested first because std::get
        // throws on a mismatch.
        if (!std::holds_alternative<int>(answer) || std::get<int>(answer) != 0) {
            connected_ = false;
            return false;
        }
    }
}

void CommandSet::EXCEL_Release()
{
    attached_ = nullptr;
    connected_ = false;
}

QWidget* CommandSet::EXCEL_FindWindow()
{
    workbook_app::Application& app = application();
    return app.hasWorkbook() ? app.window() : nullptr;
}

// The pointer belongs to the workbook. Callers fetch it for each command instead of keeping it,
// since the user or another command may activate or delete sheets in between.
workbook::Sheet* CommandSet::EXCEL_ActiveSheet()
{
    workbook::Workbook* book = openWorkbook();
    return book ? &book->activeSheet() : nullptr;
}

// ---------------------------------------------------------------- sheets

SheetCommandResult CommandSet::EXCEL_Sheet_Command(const std::string& Name, std::int32_t Code, const std::string& NewName,
                                                   bool DisplayAlerts)
{
    SheetCommandResult result;
    workbook::Workbook* book = openWorkbook();
    if (!book) {
        result.refusal = "Δεν υπάρχει ανοιχτό βιβλίο εργασίας.";
        return result;
    }
    workbook_app::Application& app = application();
    // The application's alert setting is borrowed for this one command and put back after the
    // switch, so a case must end in break: an early return would leave the caller's choice in
    // force.
    const bool alerts = app.displayAlerts();
    app.setDisplayAlerts(DisplayAlerts);

    const QString name = qs(Name);
    // Negative when no sheet has the name. Each case that needs an existing sheet tests this
    // before using it as an index.
    const int index = book->indexOf(name);
    const std::string missing = "Δεν υπάρχει φύλλο με όνομα '" + Name + "'.";
    switch (Code) {
    case kActivate:
        if (index < 0)
            result.refusal = missing;
        else
            book->activate(index);
        break;
    case kDelete:
        if (index < 0)
            result.refusal = missing;
        else if (!book->deleteSheet(index))
            result.refusal = "Το βιβλίο εργασίας κρατά τουλάχιστον ένα φύλλο.";
        break;
    case kAddAndName: {
        // The name is checked completely before the sheet is added, so a refused
        // name leaves no stray sheet behind.
        const auto problem = book->checkSheetName(name);
        if (problem != workbook::SheetNameProblem::None)
            result.refusal = ss(workbook::Workbook::problemText(problem));
        else
            book->addSheet(name);
        break;
    }
    case kClear:
        if (index < 0)
            result.refusal = missing;
        else {
            book->sheet(index).clear();
            book->activeSheet().selectCell(1, 1);
        }
        break;
    case kExists:
        // A missing sheet is an ordinary answer here, not a refusal.
        result.exists = index >= 0;
        break;
    case kRename: {
        // The new name is checked only when the sheet exists, so a negative index never reaches
        // checkSheetName and a missing sheet is reported ahead of a bad new name.
        const auto problem = index < 0 ? workbook::SheetNameProblem::None : book->checkSheetName(qs(NewName), index);
        if (index < 0)
            result.refusal = missing;
        else if (problem != workbook::SheetNameProblem::None)
            result.refusal = ss(workbook::Workbook::problemText(problem));
        else
            book->renameSheet(index, qs(NewName));
        break;
    }
    // An unknown code changes nothing and comes back without a refusal.
    default:
        break;
    }
    app.setDisplayAlerts(alerts);
    return result;
}

// Without a prefix the active sheet comes first and the rest follow in workbook order: for A, B, C
// with B active the list is B, A, C. With a prefix the matches keep workbook order, and having no
// match is marked by the EmptyText kind rather than by an error.
SheetList CommandSet::EXCEL_Sheets(const std::optional<std::string>& Prefix)
{
    SheetList list;
    workbook::Workbook* book = openWorkbook();
    if (!book) {
        sink_.Report_Error("Η ανάγνωση των sheet του Excel απέτυχε", " EXCEL_Sheets", "Function", "ΕντολέςEXCEL",
                               "Δεν υπάρχει ανοιχτό βιβλίο εργασίας.");
        return list;
    }
    if (!Prefix) {
        const QString active = book->activeSheet().name();
        list.names.push_back(ss(active));
        for (int i = 0; i < book->sheetCount(); ++i)
            if (book->sheet(i).name() != active)
                list.names.push_back(ss(book->sheet(i).name()));
        list.kind = SheetList::Kind::Names;
        return list;
    }
    const QString prefix = qs(*Prefix);
    for (int i = 0; i < book->sheetCount(); ++i)
        if (book->sheet(i).name().startsWith(prefix, Qt::CaseSensitive))
            list.names.push_back(ss(book->sheet(i).name()));
    list.kind = list.names.empty() ? SheetList::Kind::EmptyText : SheetList::Kind::Names;
    return list;
}

// ---------------------------------------------------------------- cursor and cells

std::string Value_Text(const SheetValue& value)
{
    if (const auto* number = std::get_if<double>(&value))
        return ss(workbook::numberText(*number));
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return {};
}

// The cell's decimals are replaced along with its value. If "12.50" is followed by "7", the old
// two decimals must be cleared or the cell would show 7.00. The format is left untouched when
// neither the new text nor the cell has decimals.
void writeTextCell(workbook::Sheet& sheet, int row, int col, const std::string& text)
{
    TextCell cell = cellFromProgramText(text);
    if (cell.decimals || sheet.format(row, col).decimals)
        sheet.editFormat(row, col, [&](workbook::CellFormat& f) { f.decimals = cell.decimals; });
    sheet.setValue(row, col, std::move(cell.value));
}

// A missing second corner falls back to the first, making the selection a single cell; either half
// may be given alone.
void CommandSet::EXCEL_Select(std::int32_t Row, std::int32_t Col, std::optional<std::int32_t> Row2, std::optional<std::int32_t> Col2)
{
    if (workbook::Sheet* sheet = EXCEL_ActiveSheet())
        sheet->select({Row, Col, Row2.value_or(Row), Col2.value_or(Col)});
}

void CommandSet::EXCEL_Move_Down(std::int32_t N, std::optional<std::int32_t> Col)
{
    if (workbook::Sheet* sheet = EXCEL_ActiveSheet()) {
        const auto active = sheet->activeCell();
        sheet->selectCell(active.row + N, Col.value_or(active.col));
    }
}

// Without a workbook the answer is {1, 1}, the same as for a cursor in the first cell.
std::array<std::int32_t, 2> CommandSet::EXCEL_ActiveCell_Position()
{
    const workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return {1, 1};
    return {sheet->activeCell().row, sheet->activeCell().col};
}

// Estimates the width from the displayed text instead of measuring a font. A bold text of 6
// characters counts as 6.6, and the spare unit makes the column 7.6 wide. Cells with formatting
// but no value are ignored, and a column with no text to show returns to the default width.
void CommandSet::EXCEL_AutoFit_Column(std::optional<std::int32_t> Col)
{
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return;
    const int col = Col.value_or(sheet->activeCell().col);
    const QLocale locale;
    double widest = 0;
    sheet->forEachCellInColumn(col, [&](int, const workbook::Cell& cell) {
        if (!cell.hasValue())
            return;
        // About one character width per character; bold text is wider.
        const double width =
            workbook::displayText(cell.value, locale, cell.format).size() * (cell.format.bold ? 1.1 : 1.0);
        widest = std::max(widest, width);
    });
    sheet->setColumnWidth(col, widest > 0 ? widest + 1 : sheet->defaultColumnWidth());
}

// Moves the cursor one cell right of the cell read, so repeated calls without arguments walk along
// a row. Value and format are copied before that move.
SheetValue CommandSet::EXCEL_Read_Cell(std::optional<std::int32_t> Row, std::optional<std::int32_t> Col)
{
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return {};
    const int row = Row.value_or(sheet->activeCell().row);
    const int col = Col.value_or(sheet->activeCell().col);
    const workbook::CellValue value = sheet->value(row, col);
    const workbook::CellFormat format = sheet->format(row, col);
    sheet->selectCell(row, col + 1);
    if (const auto* number = std::get_if<double>(&value))
        return format.decimals ? SheetValue(ss(workbook::formattedText(value, format))) : SheetValue(*number);
    if (const auto* text = std::get_if<QString>(&value))
        return ss(*text);
    return {};
}

void CommandSet::EXCEL_Write_Styled(std::int32_t StyleCode, const Items& Items)
{
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return;
    // Codes 1 to 15 are sums of flags: 1 bold, 2 italic, 4 centred, 8 bottom border, so 5 is bold
    // and centred. Code 16 hides the text, and other values write it plain.
    const bool inRange = StyleCode >= 1 && StyleCode <= 15;
    const bool bold = inRange && (StyleCode & 1);
    const bool italic = inRange && (StyleCode & 2);
    const bool centred = inRange && (StyleCode & 4);
    const bool border = inRange && (StyleCode & 8);
    const bool hidden = StyleCode == 16;

    int row = sheet->activeCell().row;
    int col = sheet->activeCell().col;
    int k = 0;
    for (const Item& item : Items) {
        if (isLineBreak(item)) {
            ++row;
            // A new line begins in column 1, even when the first one began further right.
            col = 1;
            k = 0;
            continue;
        }
        const int c = col + k;
        sheet->editFormat(row, c, [&](workbook::CellFormat& f) {
            if (hidden)
                f.fontColour = f.fillOrWhite();
            // Bold and italic are overwritten either way, whereas border and centring are only
            // added, so style 0 clears an earlier bold but keeps an earlier border.
            f.bold = bold;
            f.italic = italic;
            if (border)
                f.bottomBorder = true;
            if (centred)
                f.align = workbook::HAlign::Centre;
        });
        writeItem(*sheet, row, c, item);
        ++k;
    }
    sheet->selectCell(row, col + k);
}

// Writes the items first and formats their block afterwards, because its width and last row are
// known only at the end. From A1, the items a, b, break, c, break fill A1, B1 and A2; the
// formatted block is A1:B2 and the cursor ends in A3.
void CommandSet::EXCEL_Write_Formatted(std::int32_t StyleIndex, const Items& Items)
{
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet || Items.empty())
        return;
    const int row0 = sheet->activeCell().row;
    const int col0 = sheet->activeCell().col;
    int row = row0, col = col0, k = 0, widest = 0;
    for (const Item& item : Items) {
        if (isLineBreak(item)) {
            ++row;
            col = 1;
            widest = std::max(widest, k);
            k = 0;
            continue;
        }
        writeItem(*sheet, row, col + k, item);
        ++k;
    }
    // No items on the current line means the list ended with a break, so the row below the text is
    // empty and must stay out of the block.
    if (k == 0)
        --row;
    // Turns counts into a column offset. The last line has not been merged into widest unless a
    // break followed it, hence the separate k - 1; in the example this is max(2 - 1, 0 - 1, 0) =
    // 1.
    widest = std::max({widest - 1, k - 1, 0});

    // With an index outside 0 to 3 the items stay written and the block keeps its formatting.
    if (StyleIndex >= 0 && StyleIndex <= 3 && row >= row0) {
        const ReportStyle& style = settings_.style(StyleIndex);
        for (int r = row0; r <= row; ++r)
            for (int c = col0; c <= col0 + widest; ++c)
                sheet->editFormat(r, c, [&](workbook::CellFormat& f) {
                    f.bold = style.bold;
                    f.italic = style.italic;
                    // The border goes under the last row only, closing the block as a whole.
                    if (style.bottomBorder && r == row)
                        f.bottomBorder = true;
                    if (style.centred)
                        f.align = workbook::HAlign::Centre;
                    f.fillColour = colourFromSetting(style.fillColor);
                });
    }
    // Undoes the step back above, so the next write begins on the empty line.
    if (k == 0)
        ++row;
    sheet->selectCell(row, col + k);
}

std::string Report_Time_Text()
{
    return ss(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ")
              + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Expects the cursor in A1. The title goes there, the time goes invisibly into G1, and its line
// break brings the cursor to A2 for the label. The description lands beside it in B2 and the final
// break leaves the cursor in A3, where the report body can start.
void CommandSet::EXCEL_Write_Report_Header(const std::string& Title, const std::string& Description)
{
    EXCEL_Write_Styled(2, {Title});
    EXCEL_Select(1, 7);
    EXCEL_Write_Styled(16, {Report_Time_Text(), kLineBreak});
    EXCEL_Write_Styled(1, {std::string("Περιγραφή :")});
    EXCEL_Write_Styled(0, {Description, kLineBreak});
}

// ---------------------------------------------------------------- sheet points

std::optional<PointRecord> CommandSet::EXCEL_Find_Point(const std::string& Code)
{
    const workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return std::nullopt;
    const int row = sheet->findInColumn(1, qs(Code));
    // Rows count from 1, so 0 is free to mean that the code was not found.
    if (row == 0)
        return std::nullopt;
    return PointRecord{numberOfCell(*sheet, row, 2), numberOfCell(*sheet, row, 3), Code};
}

// Inserts a row at the active cell and returns the code actually stored, or an empty text if
// nothing was inserted. With P and P0 already in column A, a request for P tries P0 and settles on
// P1. The cursor is not moved here, so a further call inserts above this row.
std::string CommandSet::EXCEL_Insert_Coded_Row(const std::string& Code, std::int16_t Decimals, std::vector<double>& Values)
{
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return {};
    const int row = sheet->activeCell().row;

    // Every filled cell of column A counts, below gaps too; numbers by their text. Only
    // a text that begins with the code can equal it or a numbered form of it: the
    // others are not kept.
    const QString wanted = qs(Code);
    QSet<QString> taken;
    sheet->forEachCellInColumn(1, [&](int, const workbook::Cell& cell) {
        if (!cell.hasValue())
            return;
        // Compared as displayed, so a cell holding the number 12 also blocks the code "12".
        if (QString shown = workbook::formattedText(cell.value, cell.format); shown.startsWith(wanted))
            taken.insert(std::move(shown));
    });
    QString code = wanted;
    // At most as many suffixes as codes taken are needed before one is free.
    for (qsizetype j = 0; taken.contains(code) && j <= taken.size(); ++j)
        code = wanted + QString::number(j);

    // Room is made before anything is written or rounded, so a full sheet leaves both the cells
    // and the caller's Values unchanged.
    if (!sheet->insertRows(row, 1)) {
        sink_.Show_Assistant("", "Το φύλλο είναι γεμάτο.|Δεν χωράει άλλη γραμμή στο ενεργό φύλλο του Excel.", 5);
        return {};
    }
    sheet->setValue(row, 1, code);
    for (size_t c = 0; c < Values.size(); ++c) {
        // -1 keeps full precision. Otherwise the value is rounded by writing it as text and
        // reading it back, and the result replaces the caller's element too, so sheet and caller
        // agree. A text that cannot be read back leaves the value as it was.
        if (Decimals != -1)
            Values[c] = number_text::Read_Number(number_text::Number_To_Text(Values[c], static_cast<int>(Decimals)))
                            .value_or(Values[c]);
        sheet->setValue(row, static_cast<int>(c) + 2, Values[c]);
    }
    return ss(code);
}

void CommandSet::EXCEL_Insert_Rows(std::optional<std::int32_t> Row, std::int16_t N)
{
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet || N < 1)
        return;
    const int row = Row.value_or(sheet->activeCell().row);
    // Shifts columns 1 to 4 only, so cells from column 5 onwards stay in place, unlike the
    // whole-row insertion used for coded rows. Row 5 with N = 3 covers rows 5 to 7.
    sheet->insertCellsDown({row, 1, row + N - 1, 4});
}

}  // namespace ΕντολέςEXCEL

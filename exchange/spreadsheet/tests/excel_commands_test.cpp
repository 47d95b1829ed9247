// The connection, the sheet commands, the report writers and readers, the points.

#include "excel_fixture.h"

#include "core/program_settings.h"
#include "testing/scripted_messages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QWidget>

namespace excel_commands_test {

using namespace ΕντολέςEXCEL;
using workbook::CellValue;

// ---------------------------------------------------------------- connection

TEST_F(ExcelTest, ConnectAsksWhileNoWorkbookIsOpenAndTheWindowStaysUsable)
{
    app().adopt(nullptr);
    bool windowShownWhileAsking = false;
    int asked = 0;
    // Stands in for the user: each question the connection asks lands here, and the returned
    // number picks a button, 0 being the first, "Ξανά".
    messages::ScopedAssistant user(sink, [&](const messages::AssistantRequest& request) -> messages::AssistantResult {
        ++asked;
        EXPECT_EQ(request.strButtons, "Ξανά|Άκυρο");
        EXPECT_EQ(request.AssistantType, 2);
        EXPECT_EQ(request.strLabels.substr(0, request.strLabels.find('|')),
                  "Παρακαλώ ξεκινήστε το Excel και πατήστε 'Ξανά'");
        windowShownWhileAsking = app().visibleWindow() != nullptr;
        // The first retry still finds no workbook, so the question comes again. The second time a
        // workbook is there before the answer is given, which is why exactly two questions are
        // expected.
        if (asked == 2)
            app().newWorkbook();  // the user starts a workbook in the window, then "Ξανά"
        return 0;
    });
    EXPECT_TRUE(excel.EXCEL_Connect());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(windowShownWhileAsking);
    EXPECT_TRUE(excel.EXCEL_Connected());
    EXPECT_EQ(excel.EXCEL_App(), &app());
    EXPECT_NE(excel.EXCEL_FindWindow(), nullptr);
    // Connecting made the window visible, so it is hidden again at the end.
    app().window()->hide();
}

TEST_F(ExcelTest, ConnectCancelledAndReleased)
{
    EXPECT_TRUE(excel.EXCEL_Connect());  // attached twice in a row: both attach
    app().adopt(nullptr);
    {
        // Answer 1 picks the second button, "Άκυρο": the connection gives up and reports failure.
        messages::ScopedAssistant cancel(sink, Answers{1});
        EXPECT_FALSE(excel.EXCEL_Connect());
        EXPECT_FALSE(excel.EXCEL_Connected());
    }
    EXPECT_EQ(excel.EXCEL_FindWindow(), nullptr);
    // Release drops the application itself, whereas the cancelled connection only left no workbook
    // window to find.
    excel.EXCEL_Release();
    EXPECT_EQ(excel.EXCEL_App(), nullptr);
    app().window()->hide();
}

// ---------------------------------------------------------------- sheets

TEST_F(ExcelTest, SheetListingPutsTheActiveSheetFirstAndFiltersByPrefix)
{
    useSheets({"Φύλλο1", "Όδευση 1", "Άλλο", "Όδευση 12", "όδευση 2", "Όδ"});
    // Sheet indexes count from 0, so this activates "Άλλο". It moves to the front of the listing
    // and the others keep their order.
    book().activate(2);
    SheetList all = excel.EXCEL_Sheets();
    ASSERT_TRUE(all.isArray());
    EXPECT_EQ(all.names, (std::vector<std::string>{"Άλλο", "Φύλλο1", "Όδευση 1", "Όδευση 12", "όδευση 2", "Όδ"}));
    SheetList traverses = excel.EXCEL_Sheets(std::string("Όδευση"));
    // The prefix is compared with its case, so "όδευση 2" drops out, and "Όδ" is shorter than the
    // prefix. The active sheet gets no special place when it does not match.
    EXPECT_EQ(traverses.names, (std::vector<std::string>{"Όδευση 1", "Όδευση 12"}));
    SheetList none = excel.EXCEL_Sheets(std::string("Συν.Ευθ."));
    // No match is an answer of its own kind, distinct from a failed listing, and raises no
    // message.
    EXPECT_EQ(none.kind, SheetList::Kind::EmptyText);

    // Without a workbook the listing fails, and it reports this itself with exactly one message. A
    // caller such as frmSaveToExcel can therefore stop silently.
    app().adopt(nullptr);
    messages::ScopedAssistant report(sink);
    EXPECT_EQ(excel.EXCEL_Sheets().kind, SheetList::Kind::Failed);
    ASSERT_EQ(report.requests().size(), 1u);
    EXPECT_EQ(report.requests()[0].AssistantType, 7);
    EXPECT_NE(report.requests()[0].strLabels.find("Η ανάγνωση των sheet του Excel απέτυχε"), std::string::npos);
}

TEST_F(ExcelTest, SheetCommands)
{
    useSheets({"Φύλλο1", "Φύλλο2", "Φύλλο3"});
    app().setDisplayAlerts(true);
    // Index 1 is "Φύλλο2". It gets a value and, in another cell, a format, while the cursor is put
    // away from A1 on the active sheet, so that each effect of the clearing shows.
    book().sheet(1).setValue(4, 4, 1.0);
    book().sheet(1).editFormat(5, 5, [](workbook::CellFormat& f) { f.bold = true; });
    active().selectCell(9, 9);

    excel.EXCEL_Sheet_Command("Φύλλο2", kClear, {}, false);  // not the active sheet
    EXPECT_EQ(book().sheet(1).usedRows(), 0);
    // Clearing another sheet does not switch to it, yet the cursor of the active sheet goes to A1.
    EXPECT_EQ(active().name().toStdString(), "Φύλλο1");
    EXPECT_EQ(active().activeCell(), (workbook::CellAddress{1, 1}));
    EXPECT_TRUE(app().displayAlerts());  // restored

    EXPECT_TRUE(excel.EXCEL_Sheet_Command("Φύλλο3", kExists).exists);
    EXPECT_FALSE(excel.EXCEL_Sheet_Command("φύλλο3", kExists).exists);  // case counts
    // With code 7 the answer stays false although the sheet exists, and the count below shows that
    // nothing was added or removed.
    EXPECT_FALSE(excel.EXCEL_Sheet_Command("Φύλλο3", 7).exists);
    EXPECT_EQ(book().sheetCount(), 3);

    EXPECT_FALSE(excel.EXCEL_Sheet_Command("Όδευση 1", kAddAndName).refused());
    EXPECT_EQ(active().name().toStdString(), "Όδευση 1");
    EXPECT_FALSE(excel.EXCEL_Sheet_Command("Φύλλο3", kActivate).refused());
    // "Φύλλο3" is still at index 2, so the added sheet did not go in before it.
    EXPECT_EQ(book().activeIndex(), 2);
    EXPECT_FALSE(excel.EXCEL_Sheet_Command("Φύλλο3", kRename, "Γωνιακή.Εμπροσθ. 1").refused());
    EXPECT_EQ(book().sheet(2).name().toStdString(), "Γωνιακή.Εμπροσθ. 1");
    // The added sheet had made four; deleting one brings the count back to three, the figure the
    // refusals below are measured against.
    EXPECT_FALSE(excel.EXCEL_Sheet_Command("Φύλλο2", kDelete).refused());
    EXPECT_EQ(book().sheetCount(), 3);

    // Refused names change nothing and leave no stray sheet.
    for (const char* refused : {"a:b", "ΌΔΕΥΣΗ 1", "", "x[1]"}) {
        // "a:b" and "x[1]" hold forbidden characters and "" is empty. "ΌΔΕΥΣΗ 1" clashes with
        // "Όδευση 1" because uniqueness ignores case, although kExists above counts it.
        EXPECT_TRUE(excel.EXCEL_Sheet_Command(refused, kAddAndName).refused()) << refused;
        EXPECT_EQ(book().sheetCount(), 3) << refused;
    }
    EXPECT_TRUE(excel.EXCEL_Sheet_Command("Όδευση 1", kRename, "Φύλλο1").refused());
    EXPECT_EQ(excel.EXCEL_Sheet_Command("Δεν υπάρχει", kActivate).refusal, "Δεν υπάρχει φύλλο με όνομα 'Δεν υπάρχει'.");
}

// ---------------------------------------------------------------- writers and readers

TEST_F(ExcelTest, StyledWriterMovesLikeACursor)
{
    excel.EXCEL_Select(5, 4);
    // From (5, 4) the text and the number fill columns 4 and 5. The line break goes to column 1 of
    // row 6, not back to column 4, and "c" leaves the cursor at (6, 2).
    excel.EXCEL_Write_Styled(0, {std::string("a"), 2.5, kLineBreak, std::string("c")});
    EXPECT_EQ(text(5, 4), "a");
    EXPECT_EQ(active().value(5, 5), CellValue(2.5));
    EXPECT_EQ(text(6, 1), "c");
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{6, 2}));

    // "x" goes into (6, 2), where the last call stopped, and the break then moves to (7, 1). An
    // empty list, as in the next call, moves nothing.
    excel.EXCEL_Write_Styled(0, {std::string("x"), kLineBreak});
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{7, 1}));
    excel.EXCEL_Write_Styled(0, {});
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{7, 1}));
}

// Texts of numbers, as the windows hand over their grids' texts: numbers that show
// what was written, with its decimals; other texts as they stand.
TEST_F(ExcelTest, WritersTurnNumberTextsIntoNumbersThatShowThem)
{
    excel.EXCEL_Select(3, 1);
    excel.EXCEL_Write_Styled(0, {std::string("1.730"), std::string("1.73"), std::string("007"), kLineBreak});
    excel.EXCEL_Write_Formatted(1, {std::string("44.1320"), std::string("Κωδ.")});
    // "1.730" becomes the number 1.73 with three fixed decimals, since without them the last zero
    // would be lost. "1.73" shows itself unaided and gets no format. "007" stays a text, because
    // no count of decimals would bring its leading zeros back.
    EXPECT_EQ(active().value(3, 1), CellValue(1.73));
    EXPECT_EQ(active().format(3, 1).decimals, std::optional<std::uint8_t>(3));
    EXPECT_EQ(active().value(3, 2), CellValue(1.73));
    EXPECT_EQ(active().format(3, 2).decimals, std::nullopt);
    EXPECT_EQ(active().value(3, 3), CellValue(QStringLiteral("007")));
    EXPECT_EQ(active().value(4, 1), CellValue(44.132));
    for (const auto& [row, col, shown] : {std::tuple{3, 1, "1.730"}, {3, 2, "1.73"}, {4, 1, "44.1320"}, {4, 2, "Κωδ."}})
        EXPECT_EQ(text(row, col), shown);
    // Read back as written.
    EXPECT_EQ(excel.EXCEL_Read_Cell(3, 1), SheetValue(std::string("1.730")));
    // A number without fixed decimals is read back as a number; the cell above, with three of
    // them, comes back as the text it shows.
    EXPECT_EQ(excel.EXCEL_Read_Cell(3, 2), SheetValue(1.73));
}

TEST_F(ExcelTest, StyleCodesSetTheirBits)
{
    struct Case {
        int code;
        bool bold, italic, centred, border, hidden;
    };
    // Codes add up: 3 is 1 + 2 for bold and italic, 12 is 4 + 8 for centring and the border, and
    // 15 is all four. 16 works only alone: 17 is not hidden and bold together but sets nothing,
    // and neither does -1.
    const Case cases[] = {
        {3, true, true, false, false, false},  {12, false, false, true, true, false},
        {15, true, true, true, true, false},   {16, false, false, false, false, true},
        {17, false, false, false, false, false}, {-1, false, false, false, false, false},
    };
    int row = 1;
    for (const Case& c : cases) {
        // Each case writes to its own row, so no format carries over from the case before. The
        // checks after the loop rely on this: code 15 is in row 3 and code 16 in row 4.
        excel.EXCEL_Select(row, 1);
        excel.EXCEL_Write_Styled(c.code, {std::string("v")});
        const auto f = active().format(row, 1);
        EXPECT_EQ(f.bold, c.bold) << c.code;
        EXPECT_EQ(f.italic, c.italic) << c.code;
        EXPECT_EQ(f.align == workbook::HAlign::Centre, c.centred) << c.code;
        EXPECT_EQ(f.bottomBorder, c.border) << c.code;
        EXPECT_EQ(f.fontColour.has_value(), c.hidden) << c.code;
        ++row;
    }
    // Hidden text takes the cell's fill colour: white on an unfilled cell.
    EXPECT_EQ(active().format(4, 1).fontColour, workbook::kWhite);
    // The fill has to be there before the write, since the hidden text copies the colour the cell
    // has at that moment.
    active().editFormat(20, 1, [](workbook::CellFormat& f) { f.fillColour = 0x00FF00u; });
    excel.EXCEL_Select(20, 1);
    excel.EXCEL_Write_Styled(16, {std::string("κρυφό")});
    EXPECT_EQ(active().format(20, 1).fontColour, 0x00FF00u);

    // A plain write removes bold and italic but keeps centring and the border.
    excel.EXCEL_Select(3, 1);
    excel.EXCEL_Write_Styled(0, {std::string("w")});
    // Row 3 had all four attributes from code 15, so it shows which of them a plain write takes
    // away and which it leaves.
    const auto plain = active().format(3, 1);
    EXPECT_FALSE(plain.bold);
    EXPECT_FALSE(plain.italic);
    EXPECT_EQ(plain.align, workbook::HAlign::Centre);
    EXPECT_TRUE(plain.bottomBorder);
}

TEST_F(ExcelTest, FormattedWriterFormatsTheWholeBlock)
{
    ReportStyle saved = settings.style(1);
    settings.style(1) = ReportStyle{true, true, false, true, 0xC0FFFF};
    excel.EXCEL_Select(10, 1);
    // The first line has three texts and the second five. The block takes the width of the longest
    // line, so the cells (10, 4) and (10, 5) are formatted though nothing is written in them.
    excel.EXCEL_Write_Formatted(1, {std::string("x"), std::string("y"), std::string("z"), kLineBreak, std::string("p"),
                              std::string("q"), std::string("r"), std::string("s"), std::string("t"), kLineBreak});
    for (int r = 10; r <= 11; ++r)
        for (int c = 1; c <= 5; ++c) {
            const auto f = active().format(r, c);
            EXPECT_TRUE(f.bold) << r << "," << c;
            EXPECT_EQ(f.fillColour, 0xC0FFFFu) << r << "," << c;
            EXPECT_EQ(f.align, workbook::HAlign::Centre);
            // The border belongs under the block as a whole, so only its last row, 11, carries it.
            EXPECT_EQ(f.bottomBorder, r == 11) << r << "," << c;
        }
    EXPECT_FALSE(active().format(10, 6).bold);
    // The closing line break moves the cursor to row 12 but does not stretch the block into it.
    EXPECT_FALSE(active().format(12, 1).bold);
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{12, 1}));

    settings.style(2) = ReportStyle{false, false, true, false, 0xFFFFFF};
    excel.EXCEL_Select(20, 1);
    excel.EXCEL_Write_Formatted(2, {std::string("u"), std::string("v")});
    EXPECT_TRUE(active().format(20, 2).italic);
    EXPECT_FALSE(active().format(20, 3).italic);
    // Without a closing break the cursor stays beside the last text, in a cell the format has not
    // reached.
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{20, 3}));
    settings.style(1) = saved;
}

TEST_F(ExcelTest, ReportHeaderCells)
{
    excel.EXCEL_Select(1, 1);
    excel.EXCEL_Write_Report_Header("Συνόρθωση όδευσης", "Δοκιμή περιγραφής");
    EXPECT_EQ(text(1, 1), "Συνόρθωση όδευσης");
    EXPECT_TRUE(active().format(1, 1).italic);
    // The text depends on the clock, so only its separator is checked. Cell (1, 7) and the
    // description in (2, 2) are the two that showSheet() reads back for the dialogs.
    const std::string time = text(1, 7);
    EXPECT_NE(time.find(" - "), std::string::npos);
    EXPECT_EQ(active().format(1, 7).fontColour, workbook::kWhite);  // hidden on an unfilled cell
    EXPECT_EQ(text(2, 1), "Περιγραφή :");
    EXPECT_TRUE(active().format(2, 1).bold);
    EXPECT_EQ(text(2, 2), "Δοκιμή περιγραφής");
    EXPECT_FALSE(active().format(2, 2).bold);
    // The header fills two rows and leaves the cursor at the start of the third, ready for the
    // report's body.
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{3, 1}));
}

TEST_F(ExcelTest, ReadCellAndCursorMoves)
{
    active().setValue(2, 2, QStringLiteral("περιγραφή"));
    EXPECT_EQ(excel.EXCEL_Read_Cell(2, 2), SheetValue(std::string("περιγραφή")));
    // Reading moves the cursor to the right of the cell read, so the call without a position,
    // below, reads (2, 3) and goes on to (2, 4).
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{2, 3}));
    active().setValue(2, 3, 1.5);
    EXPECT_EQ(excel.EXCEL_Read_Cell(), SheetValue(1.5));
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{2, 4}));

    excel.EXCEL_Select(4, 3);
    excel.EXCEL_Move_Down(3);
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{7, 3}));
    excel.EXCEL_Select(4, 3);
    // Moving by 0 rows with a column given only changes the column: (4, 3) becomes (4, 1).
    excel.EXCEL_Move_Down(0, 1);
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{4, 1}));
    excel.EXCEL_Select(2, 2, 5, 4);
    EXPECT_EQ(active().selection(), (workbook::CellRange{2, 2, 5, 4}));
    // After selecting a block the active cell is its top left one.
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{2, 2}));

    active().setValue(1, 5, QStringLiteral("Πολύ μεγάλος τίτλος στήλης"));
    excel.EXCEL_AutoFit_Column(5);
    EXPECT_GT(active().columnWidth(5), 20.0);
}

// ---------------------------------------------------------------- points

TEST_F(ExcelTest, FindPointReadsCoordinatesWhateverTheLocale)
{
    // Greek writes decimals with a comma, so a reader that followed the default locale would
    // misread the texts below.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    active().setValue(7, 1, QStringLiteral("Σ.1"));
    active().setValue(7, 2, 1234.56);                        // a number cell: by value
    active().setValue(7, 3, QStringLiteral("4321.5 m"));     // a text: read with "." from its start
    active().setValue(9, 1, 12.0);                           // a number code
    active().setValue(9, 2, QStringLiteral("1.234,5"));      // no leading "." number beyond 1.234
    active().setValue(9, 3, QStringLiteral("abc"));
    active().setValue(10, 1, QStringLiteral("False"));       // a code like any other
    active().setValue(10, 2, 5.5);
    active().setValue(10, 3, 6.5);
    // A missing point gives an empty record, so the checks fail one by one instead of reading an
    // optional without a value.
    const PointRecord p = excel.EXCEL_Find_Point("Σ.1").value_or(PointRecord{});
    EXPECT_EQ(p.Code, "Σ.1");
    EXPECT_DOUBLE_EQ(p.X, 1234.56);
    EXPECT_DOUBLE_EQ(p.Y, 4321.5);
    const PointRecord q = excel.EXCEL_Find_Point("12").value_or(PointRecord{});
    EXPECT_EQ(q.Code, "12");
    // The text "1.234,5" is read up to the comma, which gives 1.234. A text that does not begin
    // with a number, such as "abc", counts as 0. The code "12" is found although its cell holds a
    // number.
    EXPECT_DOUBLE_EQ(q.X, 1.234);
    EXPECT_DOUBLE_EQ(q.Y, 0.0);
    EXPECT_EQ(excel.EXCEL_Find_Point("False"), (PointRecord{5.5, 6.5, "False"}));
    EXPECT_FALSE(excel.EXCEL_Find_Point("Σ.2"));
    // Codes are compared with their case: the sheet has the capital letter only.
    EXPECT_FALSE(excel.EXCEL_Find_Point("σ.1"));
    // The default locale is shared by the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(ExcelTest, CodedRowsGetUniqueCodesAndRoundedValues)
{
    struct Case {
        std::vector<const char*> columnA;  // rows from 1; "" leaves a gap
        const char* code;
        const char* written;
    };
    // A code already in column A gets a number appended, starting from 0: with "P" and "P0" taken,
    // "P" becomes "P1". A free code is written as it stands. In the last case "12" with 0 appended
    // gives "120".
    const Case cases[] = {
        {{"P", "P0"}, "P", "P1"},
        {{"P", "P0"}, "Q", "Q"},
        {{}, "P", "P"},
        {{"X", "", "", "Y", "", "P"}, "P", "P0"},  // below gaps too
        {{"12"}, "12", "120"},                       // a number cell counts by its text
    };
    for (const Case& c : cases) {
        // A fresh sheet for each case, or codes written earlier would count as taken.
        useSheets({"Φύλλο1"});
        for (size_t i = 0; i < c.columnA.size(); ++i) {
            const QString value = QString::fromUtf8(c.columnA[i]);
            if (value == QStringLiteral("12"))
                active().setValue(static_cast<int>(i) + 1, 1, 12.0);
            else if (!value.isEmpty())
                active().setValue(static_cast<int>(i) + 1, 1, value);
        }
        // Row 20 lies below all the filled rows, so the insertion shifts none of the codes being
        // compared.
        excel.EXCEL_Select(20, 1);
        std::vector<double> values{1.0, 2.0};
        EXPECT_EQ(excel.EXCEL_Insert_Coded_Row(c.code, -1, values), c.written) << c.code;
        EXPECT_EQ(text(20, 1), c.written);
    }

    useSheets({"Φύλλο1"});
    excel.EXCEL_Select(3, 1);
    std::vector<double> values{1.005, 2.125};
    excel.EXCEL_Insert_Coded_Row("A", 2, values);
    // The caller's vector itself is rounded, so it matches what the sheet holds. 2.125 lies
    // exactly between two neighbours and goes to the even one, 2.12. The code takes column 1, so
    // this second value lands in column 3.
    EXPECT_EQ(values, (std::vector<double>{1.0, 2.12}));  // halves to the even neighbour
    EXPECT_EQ(active().value(3, 3), CellValue(2.12));
    std::vector<double> raw{1.005};
    // With -1 for the decimals the values are neither rounded nor changed for the caller.
    excel.EXCEL_Insert_Coded_Row("B", -1, raw);
    EXPECT_EQ(raw[0], 1.005);
    // The later row goes above the earlier one; the cursor stays.
    EXPECT_EQ(text(3, 1), "B");
    EXPECT_EQ(text(4, 1), "A");
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{3, 1}));
}

TEST_F(ExcelTest, InsertRowsShiftsColumnsAToDOnly)
{
    for (int c = 1; c <= 5; ++c)
        active().setValue(2, c, static_cast<double>(c));
    excel.EXCEL_Select(2, 1);
    // With the first argument empty the rows go in at the cursor, in row 2. Three new rows push
    // the old content of columns 1 to 4 down to row 5.
    excel.EXCEL_Insert_Rows(std::nullopt, 3);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(text(2, c), "") << c;
        EXPECT_EQ(active().value(5, c), CellValue(static_cast<double>(c))) << c;
    }
    // Column 5 lies outside the shifted block and keeps its value in row 2.
    EXPECT_EQ(active().value(2, 5), CellValue(5.0));
}

TEST_F(ExcelTest, PointReaderLooksUpHashCodesInTheActiveSheet)
{
    active().setValue(3, 1, QStringLiteral("Σ5"));
    active().setValue(3, 2, 100.5);
    active().setValue(3, 3, 200.25);
    // The same command object is used through its SpreadsheetPoints interface, so the test covers
    // the calls as a user of that interface makes them: connect first, then look up.
    point_sources::SpreadsheetPoints& source = excel;
    ASSERT_TRUE(source.EXCEL_Connect());
    const PointRecord p = source.EXCEL_Find_Point("Σ5").value_or(PointRecord{});
    EXPECT_EQ(p.Code, "Σ5");
    EXPECT_DOUBLE_EQ(p.X, 100.5);
    EXPECT_DOUBLE_EQ(p.Y, 200.25);
}

}  // namespace excel_commands_test

// Setting a grid up: the format string, AutoSetup, the persisted properties that a
// window keeps for its grid, and the drop-down lookup lists.

#include "grid/tabulon.h"

#include "controls/common/property_bag.h"
#include "grid/tabulon_about.h"
#include "testing/peak_memory.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A header's width: its text measured with the control's own font, plus 5 pixels.
int headerWidth(const tabulon& grid, const QString& text)
{
    // nearbyint rounds halves to the even number in the default rounding mode: an advance of 25.5
    // gives 30.5 and so 30, where std::round would give 31.
    return int(std::nearbyint(QFontMetricsF(grid.font()).horizontalAdvance(text) + 5.0));
}

// Row 0 holds the column headers and columns count from 1; column 0 belongs to the row headers and
// is left out.
QStringList headers(const tabulon& grid)
{
    QStringList out;
    for (int c = 1; c <= grid.Cols(); ++c)
        out << grid.TextMatrix(0, c);
    return out;
}

} // namespace

// ---- format string --------------------------------------------------------------------

TEST(FormatString, SetsHeadersAlignmentsAndWidths)
{
    tabulon grid;
    // The leading mark sets the alignment and is kept out of the text: "<" gives 0, "^" gives 1
    // and ">" gives 2. Three segments on five columns leave columns 4 and 5 with empty headers and
    // a width of 64.
    grid.setFormatString(QStringLiteral("<Code|^X|>Y"));
    EXPECT_EQ(headers(grid), QStringList({"Code", "X", "Y", "", ""}));
    EXPECT_EQ(grid.ColAlign(1), 0);
    EXPECT_EQ(grid.ColAlign(2), 1);
    EXPECT_EQ(grid.ColAlign(3), 2);
    EXPECT_EQ(grid.ColWidth(1), headerWidth(grid, "Code"));
    EXPECT_EQ(grid.ColWidth(3), headerWidth(grid, "Y"));
    EXPECT_EQ(grid.ColWidth(4), 64);
    EXPECT_EQ(grid.ColWidth(5), 64);
    EXPECT_EQ(grid.FormatString(), QStringLiteral("<Code|^X|>Y"));
}

TEST(FormatString, SegmentCasesOnFiveColumns)
{
    // Headers start as "old", which tells a column that was skipped from one that was emptied.
    // "A|B|" leaves columns 3 to 5 at "old", while "|B", without the final separator, empties
    // them.
    const struct {
        const char* format;
        QStringList headers;
        int cols;
    } cases[] = {
        {"A|B|", {"A", "B", "old", "old", "old"}, 5},      // a final separator leaves the rest
        {"|B", {"", "B", "", "", ""}, 5},                   // an empty first segment
        {"1|2|3|4|5|6", {"1", "2", "3", "4", "5", "6"}, 6}, // grows the columns
        {"Name  |^", {"Name", "", "", "", ""}, 5},          // trailing blanks kept out of the text
        {"", {"old", "old", "old", "old", "old"}, 5},       // changes nothing
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.format);
        // A new grid for each case, since the six-segment case leaves its grid with six columns.
        tabulon grid;
        for (int c = 1; c <= 5; ++c)
            grid.setTextMatrix(0, c, QStringLiteral("old"));
        grid.setFormatString(QLatin1String(tc.format));
        EXPECT_EQ(grid.Cols(), tc.cols);
        EXPECT_EQ(headers(grid), tc.headers);
    }
    tabulon grid;
    grid.setFormatString(QStringLiteral("Name  |^"));
    EXPECT_EQ(grid.ColWidth(1), headerWidth(grid, "Name  ")); // measured with its blanks
    // The second segment is a mark without text: a measured width of 0 plus the 5 pixels.
    EXPECT_EQ(grid.ColWidth(2), 5);
    EXPECT_EQ(grid.ColAlign(2), 1);
}

TEST(FormatString, RowSegmentsNameRowHeaders)
{
    tabulon grid; // 1 row
    // Segments after the semicolon name rows, from row 1 down, in column 0. Two of them make the
    // single row grow to two.
    grid.setFormatString(QStringLiteral("X|Y;First|Second"));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("First"));
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("Second"));
    EXPECT_EQ(grid.ColWidth(0), std::max(32, headerWidth(grid, "Second")));

    grid.setRows(4);
    grid.setTextMatrix(3, 0, QStringLiteral("stale"));
    // With four rows and one row segment, the rows left without a segment lose their old header.
    // Column 0 is then 64 wide, not the larger of 32 and the measured text as above, where each
    // row had its segment.
    grid.setFormatString(QStringLiteral("X;First"));
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("First"));
    EXPECT_EQ(grid.TextMatrix(3, 0), QString());
    EXPECT_EQ(grid.ColWidth(0), 64);

    // An empty column part clears the header of column 1. Alignment marks count only in the column
    // part: in a row header "<A" stays as text.
    grid.setFormatString(QStringLiteral(";<A"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QString());
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("<A"));
}

TEST(FormatString, EmptySegmentPastTheLastColumnFailsWithoutChangingAnything)
{
    tabulon grid;
    grid.setFormatString(QStringLiteral("P|Q"));
    // Added after the format string, because setting one drops the lookup values. The later check
    // that column 1 still has its lookup then shows that the failed call had not got as far as
    // dropping them.
    grid.AddLookup(1, QStringLiteral("a"));
    // The first five segments fill the five columns, and the empty sixth has no column to go to. A
    // sixth segment with text would add a column, as "1|2|3|4|5|6" does, so the failure comes from
    // the empty one.
    EXPECT_THROW(grid.setFormatString(QStringLiteral("A|B|C|D|E||F")), tabulon_error);
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(headers(grid), QStringList({"P", "Q", "", "", ""}));
    EXPECT_EQ(grid.FormatString(), QStringLiteral("P|Q"));
    EXPECT_TRUE(grid.ColHasLookup(1));

    grid.setFormatString(QStringLiteral("A"));
    EXPECT_FALSE(grid.ColHasLookup(1)); // a new format string drops the lookup values
}

// 32767 rows and 32767 columns are each allowed, but together they would ask for a
// billion cells: such a shape is refused before anything changes, whichever way it
// comes (format string, AutoSetup, stored properties, Rows and Cols one by one).
TEST(FormatString, ShapesPastTheCellBoundAreRefusedBeforeAnythingChanges)
{
    // MaxCount - 1 repeats plus the last segment make exactly MaxCount segments, so the count of
    // columns alone is still allowed. Ending in a letter keeps the string from having a final
    // separator, which would be read differently.
    const QString manyColumns = QStringLiteral("A|").repeated(tabulon::MaxCount - 1) + QStringLiteral("Z");
    const QString manyRows = QStringLiteral("X;") + QStringLiteral("r|").repeated(tabulon::MaxCount - 1)
        + QStringLiteral("z");
    // Taken before the first grid exists, so that growth is measured from here. The check follows
    // the inner block, but a peak still counts memory that was freed in the meantime.
    const testing_support::PeakMemory memory;
    {
        tabulon grid;
        // 32767 rows by the 5 starting columns are 163835 cells, which is accepted; the calls
        // below fail only because they raise the other count as well.
        grid.setRows(tabulon::MaxCount);
        grid.setTextMatrix(1, 1, QStringLiteral("kept"));
        grid.setFormatString(QStringLiteral("P|Q"));
        EXPECT_THROW(grid.setFormatString(manyColumns), tabulon_error);
        EXPECT_THROW(grid.setCols(tabulon::MaxCount), tabulon_error);
        // The counts passed, 3 and 2, are small: the shape to be refused comes from the format
        // string. The next call is the reverse, with an empty format string and both counts at the
        // limit.
        EXPECT_THROW(grid.AutoSetup(3, 2, true, true, manyColumns + QLatin1Char(';') + manyRows), tabulon_error);
        EXPECT_THROW(grid.AutoSetup(tabulon::MaxCount, tabulon::MaxCount, true, true, QString()), tabulon_error);
        EXPECT_EQ(grid.Rows(), tabulon::MaxCount);
        EXPECT_EQ(grid.Cols(), 5);
        EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("kept"));
        EXPECT_EQ(grid.FormatString(), QStringLiteral("P|Q"));

        PropertyBag huge;
        huge.write("Rows", tabulon::MaxCount);
        huge.write("Cols", tabulon::MaxCount);
        // Stored with the bad shape to show that a refused load applies nothing: SelectText stays
        // false, and the grid keeps the 1 row and 5 columns it was created with.
        huge.write("SelectText", true);
        tabulon loaded;
        QString error;
        EXPECT_FALSE(loaded.ReadProperties(huge, &error));
        EXPECT_TRUE(error.contains("Overflow")) << error.toStdString();
        EXPECT_EQ(loaded.Rows(), 1);
        EXPECT_EQ(loaded.Cols(), 5);
        EXPECT_FALSE(loaded.SelectText());

        // A stored format string that asks for too much is left unapplied, as any
        // other that cannot be applied: the grid loads with its stored shape.
        PropertyBag tooWide;
        // 32767 rows by 2 columns are 65534 cells and load well; only the format string would
        // widen them to 32767 columns.
        tooWide.write("Rows", tabulon::MaxCount);
        tooWide.write("Cols", 2);
        tooWide.write("FormatString", manyColumns);
        tabulon wide;
        EXPECT_TRUE(wide.ReadProperties(tooWide));
        EXPECT_EQ(wide.Cols(), 2);
    }
    // 256ll << 20 is 268435456 bytes. 32767 times 32767 is 1073676289 cells, so even one byte for
    // each would break the limit if a refused shape were allocated first.
    testing_support::expectPeakGrowthBelow(memory, 256ll << 20);
}

TEST(FormatString, AutoSetupEmptiesTheGridAndKeepsAutoRedraw)
{
    tabulon grid;
    grid.setTextMatrix(1, 1, QStringLiteral("gone"));
    // Switched off beforehand, because AutoSetup empties the cells but must hand the caller's
    // redraw setting back as it was.
    grid.setAutoRedraw(false);
    grid.AutoSetup(3, 2, false, true, QStringLiteral("P|Q"));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_FALSE(grid.RowHeader());
    EXPECT_EQ(headers(grid), QStringList({"P", "Q"}));
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_FALSE(grid.AutoRedraw());
}

// ---- persisted properties --------------------------------------------------------------

TEST(Persistence, EmptyBagGivesTheReadDefaults)
{
    tabulon grid;
    // An empty bag does not mean "leave as is": a new grid has 1 row and 5 columns, yet reading
    // the bag makes it 10 by 10. The read defaults are therefore a set of their own, apart from
    // the starting values.
    ASSERT_TRUE(grid.ReadProperties(PropertyBag()));
    EXPECT_EQ(grid.Rows(), 10);
    EXPECT_EQ(grid.Cols(), 10);
    EXPECT_EQ(grid.Row(), 1);
    // 0x8000000F is past the range of a signed 32-bit number, so the getter gives it as
    // -2147483633. The bag holds the same colour as the positive 2147483663, which is why the
    // check further down compares with a wider type.
    EXPECT_EQ(grid.GridLineColor(), qint32(0x8000000Fu));
    EXPECT_EQ(grid.BackColorFixed(), qint32(0x8000000Fu));
    EXPECT_TRUE(grid.AutoRedraw());

    // Everything at its default: only the keys without a default are written.
    PropertyBag written;
    grid.WriteProperties(written, true);
    EXPECT_EQ(written.names(), QStringList({"Redraw", "ShowGrid", "GridSolid", "GridLineColor"}));
    EXPECT_EQ(written.read("GridLineColor").toLongLong(), 0x8000000FLL);
}

TEST(Persistence, EveryKeyRoundTripsThroughJson)
{
    tabulon grid;
    // Most keys are written only when they differ from their default, so the values here are
    // chosen away from the read defaults, such as 7 rows instead of 10. A value equal to its
    // default would drop its key from the list expected below.
    grid.setRows(7);
    grid.setCols(3);
    // Row 4 exists only once the grid has its seven rows.
    grid.setRow(4);
    grid.setCol(2);
    grid.setAutoRedraw(false);
    grid.setShowGrid(false);
    grid.setGridSolid(false);
    grid.setGridLineColor(0x123456);
    grid.setBorderStyle(6);
    grid.setAllowSelection(false);
    grid.setBackColor(0x00FF00);
    grid.setBackColorFixed(0x0000FF);
    grid.setForeColor(0x111111);
    grid.setForeColorFixed(0x222222);
    grid.setFixedStyle(0);
    grid.setColHeader(false);
    grid.setRowHeader(false);
    grid.setSelectionMode(1);
    grid.setEnabled(false);
    QFont f(QStringLiteral("Serif"), 13);
    grid.setGridFont(f);
    // The one font object is changed between the setters, giving 13 points upright, 13 italic and
    // 15 italic. Three different fonts make a mix-up of the three keys show when the bags are
    // compared.
    f.setItalic(true);
    grid.setFontFixed(f);
    f.setPointSize(15);
    grid.setFontEdit(f);
    grid.setBackColorBkg(0x333333);
    grid.setAllowUserResizing(false);
    grid.setFormatString(QStringLiteral("A|B"));
    grid.setAutoNewRow(true);
    grid.setListBoxRows(9);
    grid.setUseItemData(true);
    grid.setSelectText(true);
    // Lookups come after setFormatString, which would drop them. The first has item data and the
    // second has none, so both forms of a stored entry are covered.
    grid.AddLookup(2, QStringLiteral("Σ1"), 7);
    grid.AddLookup(3, QStringLiteral("Σ2"));

    PropertyBag bag;
    grid.WriteProperties(bag, true);
    // The comparison covers the order of the keys as well. Lookup entries are numbered from 1
    // after Count, and there is no "2ItemData", because the second entry was added without item
    // data.
    const QStringList keys{"Rows", "Cols", "Row", "Col", "Redraw", "ShowGrid", "GridSolid", "GridLineColor",
                           "BorderStyle", "AllowSelection", "BackColor", "BackColorFixed", "ForeColor",
                           "ForeColorFixed", "FixedStyle", "ColHeader", "RowHeader", "SelectionMode", "Enabled",
                           "Font", "FontFixed", "FontEdit", "BackColorBkg", "AllowUserResizing", "FormatString",
                           "AutoNewRow", "ListBoxRows", "UseItemData", "SelectText", "Count", "1Column", "1Value",
                           "1ItemData", "2Column", "2Value"};
    EXPECT_EQ(bag.names(), keys);

    const auto stored = PropertyBag::fromJson(bag.toJson());
    ASSERT_TRUE(stored.has_value());
    tabulon loaded;
    QString error;
    ASSERT_TRUE(loaded.ReadProperties(*stored, &error)) << error.toStdString();
    PropertyBag again;
    // Writing the loaded grid out again and comparing the bags checks every stored key at once. A
    // key lost or changed on the way in would differ here without a getter check of its own.
    loaded.WriteProperties(again, true);
    EXPECT_EQ(again, bag);
    EXPECT_EQ(loaded.Font().family(), QStringLiteral("Serif"));
    // Header texts have no keys of their own: "B" can only come from the stored format string,
    // applied again while loading.
    EXPECT_EQ(loaded.TextMatrix(0, 2), QStringLiteral("B"));

    // At run time the lookup values are not written.
    PropertyBag runTime;
    loaded.WriteProperties(runTime, false);
    EXPECT_FALSE(runTime.contains("Count"));
    EXPECT_FALSE(runTime.contains("1Value"));
}

TEST(Persistence, BadValuesStopLoadingButABadFormatStringDoesNot)
{
    PropertyBag tooMany;
    // 40000 is above the limit of 32767 for a count, and the error has to name the key at fault.
    tooMany.write("Rows", 40000);
    tabulon grid;
    QString error;
    EXPECT_FALSE(grid.ReadProperties(tooMany, &error));
    EXPECT_TRUE(error.contains("Rows"));

    PropertyBag badFormat;
    badFormat.write("Cols", 2);
    // On two columns "A" and "B" fill the grid, and the empty third segment lies past the last
    // column, so the string cannot be applied. It is still kept as the property's value, while
    // header 1 stays empty and the later SelectText is read.
    badFormat.write("FormatString", QStringLiteral("A|B||"));
    badFormat.write("SelectText", true);
    tabulon loaded;
    EXPECT_TRUE(loaded.ReadProperties(badFormat));
    EXPECT_EQ(loaded.FormatString(), QStringLiteral("A|B||"));
    EXPECT_TRUE(loaded.SelectText());
    EXPECT_EQ(loaded.TextMatrix(0, 1), QString());
}

TEST(Persistence, AValueThatDoesNotConvertStopsLoadingAndIsNamed)
{
    // A switch, a colour and a font (a font text of three fields is no font); the
    // grid's later keys are not read after the failed one.
    const std::vector<std::pair<QString, QString>> cases = {
        {"GridSolid", "perhaps"}, {"BackColor", "red"}, {"FontFixed", "Serif,x,y"}};
    for (const auto& [key, value] : cases) {
        PropertyBag bag;
        bag.write(key, value);
        // A valid key that is read after the failing ones: it staying false shows that loading
        // stopped at the failure.
        bag.write("SelectText", true);
        tabulon grid;
        QString error;
        EXPECT_FALSE(grid.ReadProperties(bag, &error)) << key.toStdString();
        EXPECT_EQ(error, PropertyBag::conversionError(key));
        EXPECT_FALSE(grid.SelectText()) << key.toStdString();
    }
}

TEST(Persistence, StoredFormatStringWinsOverNewColumnDefaults)
{
    PropertyBag bag;
    bag.write("Cols", 3);
    bag.write("FormatString", QStringLiteral("Κωδικός|X|Y"));
    tabulon grid;
    ASSERT_TRUE(grid.ReadProperties(bag));
    EXPECT_EQ(headers(grid), QStringList({"Κωδικός", "X", "Y"}));
    // The measured width, not the 64 of a column without a format: setting up the three columns
    // must not overwrite what the format string gave them.
    EXPECT_EQ(grid.ColWidth(2), headerWidth(grid, "X"));
}

// ---- lookup lists ----------------------------------------------------------------------

namespace {

// Gives each test a visible grid with cell (1, 2) current and the lookup values in place. The
// tests send keys to the grid to open the list, then send keys to the list, and read the results
// from the cell and from events.
class LookupGrid : public testing::Test {
protected:
    tabulon grid;
    QStringList events;

    void SetUp() override
    {
        grid.resize(400, 300);
        grid.setRows(3);
        grid.show();
        // Window activations still queued from earlier tests name windows that are gone
        // by now; delivered while the list is open they would make the application
        // inactive, which closes every popup. Deliver them before the list opens.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QApplication::setActiveWindow(&grid);
        grid.setRow(1);
        grid.setCol(2);
        // The value for column 3 is put between those for column 2, so the list has to choose by
        // column and keep the order of adding: Alpha is row 0, beta 1 and Gamma 2.
        grid.AddLookup(2, QStringLiteral("Alpha"), 10);
        grid.AddLookup(3, QStringLiteral("other column"));
        grid.AddLookup(2, QStringLiteral("beta"), 42);
        grid.AddLookup(2, QStringLiteral("Gamma"), 30);
        // The signal hands over row, column and text by reference, so a handler could change them.
        // This one only records them, and the cell gets the text as chosen.
        QObject::connect(&grid, &tabulon::AfterEdit, [this](qint16& r, qint16& c, QString& v) {
            events << QStringLiteral("AfterEdit %1 %2 %3").arg(r).arg(c).arg(v);
        });
    }
    static QWidget* form()
    {
        // The list's window is a child of the grid but also a window of its own, so it appears
        // among the top-level widgets. The result is null as long as no such window exists.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ListForm"))
                return w;
        return nullptr;
    }
    // Looked up anew on each call, and null without a form, so a test should check it after
    // opening the list and before sending it keys.
    static QListWidget* list() { return form() ? form()->findChild<QListWidget*>("List1") : nullptr; }
    void typeOnSurface(Qt::Key k)
    {
        QTest::keyClick(&grid, k);
        // Lets whatever the key press has queued run before the test looks for the list.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(LookupGrid, TypedLetterPicksTheItemAndEnterSetsTheCell)
{
    typeOnSurface(Qt::Key_B);
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    EXPECT_EQ(list()->count(), 3);
    // List rows count from 0, so 1 is "beta". The count of 3 above leaves out the value of column
    // 3.
    EXPECT_EQ(list()->currentRow(), 1);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("beta"));
    EXPECT_EQ(events, QStringList({"AfterEdit 1 2 beta"}));
    EXPECT_FALSE(form()->isVisible());

    // Opened again, the list starts on the cell's own text, whatever its case.
    grid.setTextMatrix(1, 2, QStringLiteral("GAMMA"));
    // Space opens the list without naming an item, so the starting row comes from the cell:
    // "GAMMA" finds "Gamma" at row 2. Esc then leaves the capitals in the cell and adds no second
    // AfterEdit.
    typeOnSurface(Qt::Key_Space);
    EXPECT_EQ(list()->currentRow(), 2);
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("GAMMA"));
    EXPECT_EQ(events.size(), 1);
}

TEST_F(LookupGrid, ItemDataGoesIntoTheCellWithUseItemData)
{
    grid.setUseItemData(true);
    typeOnSurface(Qt::Key_B);
    QTest::keyClick(list(), Qt::Key_Return);
    // "beta" was added with item data 42, and that number goes into the cell in place of the text.
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("42"));
}

TEST_F(LookupGrid, ListShowsAtMostListBoxRowsRows)
{
    // Seven more values bring column 2 to ten, above the limit of 6 set next, so the limit and not
    // the number of values decides the height.
    for (int i = 0; i < 7; ++i)
        grid.AddLookup(2, QStringLiteral("v%1").arg(i));
    grid.setListBoxRows(6);
    typeOnSurface(Qt::Key_Space);
    ASSERT_NE(list(), nullptr);
    const int frame = 2 * list()->frameWidth();
    // Six whole rows plus the frame at top and bottom; without the frame the last row would be
    // cut.
    EXPECT_EQ(list()->height(), 6 * list()->sizeHintForRow(0) + frame);
    EXPECT_EQ(list()->width(), grid.ColWidth(2));
    QTest::keyClick(list(), Qt::Key_Escape);
}

TEST_F(LookupGrid, RemovingValuesIsExactAndPerColumn)
{
    // The column holds "Alpha", so "alpha" removes nothing. Of the four values only the one in
    // column 3 goes, which leaves the Count of 3 checked below.
    grid.RemoveLookupValue(2, QStringLiteral("alpha")); // case counts
    grid.RemoveLookup(3);
    // The bag's Count covers the lookup values of all columns together, which ColHasLookup cannot
    // tell.
    PropertyBag bag;
    grid.WriteProperties(bag, true);
    EXPECT_EQ(bag.read("Count").toInt(), 3);
    grid.RemoveLookup(2);
    EXPECT_FALSE(grid.ColHasLookup(2));

    // Buttons are kept per column as well: removing the one in column 2 must leave the one in
    // column 3.
    grid.AddButton(2);
    grid.AddButton(3);
    grid.RemoveButton(2);
    EXPECT_FALSE(grid.ColHasButton(2));
    EXPECT_TRUE(grid.ColHasButton(3));
}

// ---- about box -------------------------------------------------------------------------

TEST(AboutBox, ShowsTitleAndVersionAndClosesWithEnterOrEsc)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Each key closes its box, so each needs a new one.
        const std::unique_ptr<QDialog> box = tabulon_about::Make_About_Box(nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("About tabulon"));
        EXPECT_EQ(box->size(), QSize(377, 246));
        const auto* version = box->findChild<QLabel*>("lblVersion");
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text(), QStringLiteral("Version 2.2.0"));
        // Without this the last check would prove nothing, since a box that was never shown is not
        // visible either.
        box->show();
        QTest::keyClick(box.get(), key);
        EXPECT_FALSE(box->isVisible());
    }
}

// A label breaks lines at "\n" only: the maker's three contact lines must reach it so,
// and the label must be tall enough for all three.
TEST(AboutBox, ShowsTheThreeContactLinesOneUnderTheOther)
{
    const std::unique_ptr<QDialog> box = tabulon_about::Make_About_Box(nullptr);
    const auto* contact = box->findChild<QLabel*>("lblContact");
    ASSERT_NE(contact, nullptr);
    EXPECT_FALSE(contact->text().contains(QLatin1Char('\r')));
    const QStringList lines = contact->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_FALSE(line.trimmed().isEmpty());
    // A measure for one line in the same font and at the same width. Text taller than two such
    // lines must really be broken into three, and the last check makes sure that the label has
    // room for them.
    QLabel oneLine(lines.first());
    oneLine.setFont(contact->font());
    oneLine.setWordWrap(true);
    const int threeLines = contact->heightForWidth(contact->width());
    EXPECT_GT(threeLines, 2 * oneLine.heightForWidth(contact->width()));
    EXPECT_LE(threeLines, contact->height());
}

// Each grid's list delivers its choice to its own grid only.
TEST(LookupLists, TwoGridsEachGetTheirOwnChoice)
{
    tabulon first, second;
    for (tabulon* grid : {&first, &second}) {
        grid->resize(300, 200);
        grid->show();
        grid->setCol(2);
        grid->AddLookup(2, QStringLiteral("one"));
        grid->AddLookup(2, QStringLiteral("two"));
    }
    // Each grid gets a different letter, O for "one" and T for "two", so a choice delivered to the
    // wrong grid would show in the cells.
    for (auto [grid, key] : {std::pair{&first, Qt::Key_O}, std::pair{&second, Qt::Key_T}}) {
        QTest::keyClick(grid, key);
        QCoreApplication::processEvents();
        QListWidget* list = nullptr;
        // By the second round the first grid's list window may still exist, hidden and under the
        // same name. Asking for the visible one finds the list just opened.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ListForm") && w->isVisible())
                list = w->findChild<QListWidget*>("List1");
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_Return);
    }
    EXPECT_EQ(first.TextMatrix(1, 2), QStringLiteral("one"));
    EXPECT_EQ(second.TextMatrix(1, 2), QStringLiteral("two"));
}

// A grid destroyed while its list is open takes the list with it, and the list's
// closing reaches no destroyed grid.
TEST(LookupLists, AnOpenListGoesWithItsGrid)
{
    auto grid = std::make_unique<tabulon>();
    grid->resize(300, 200);
    grid->show();
    grid->setCol(2);
    grid->AddLookup(2, QStringLiteral("one"));
    QTest::keyClick(grid.get(), Qt::Key_O);
    QCoreApplication::processEvents();
    // Found through the grid's children, which shows that the grid owns the window. QPointer turns
    // null when the window is destroyed, so it can be asked after the grid is gone.
    QPointer<QWidget> form = grid->findChild<QWidget*>(QStringLiteral("ListForm"));
    ASSERT_FALSE(form.isNull());
    ASSERT_TRUE(form->isVisible());
    grid.reset();
    // Events still queued are delivered here, so that a late one meant for the destroyed grid
    // would fail in this test and not in a later one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isNull());
}

TEST(Persistence, ADamagedLookupListKeepsTheValuesBeforeTheGap)
{
    PropertyBag bag;
    // Count promises three entries but only entry 1 has its keys. Reading ends at the gap without
    // failing the load, and the next write gives a Count of 1, so the damage is not stored again.
    bag.write("Count", 3);
    bag.write("1Column", 2);
    bag.write("1Value", QStringLiteral("A"));
    tabulon grid;
    EXPECT_TRUE(grid.ReadProperties(bag));
    PropertyBag written;
    grid.WriteProperties(written, true);
    EXPECT_EQ(written.read("Count").toInt(), 1);
}

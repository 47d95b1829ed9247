// The sheet's stored cells: every change reads back as a plain map of cells holds it,
// copies stay apart, and a change touches only what it changes.

#include "platform/spreadsheet/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace cell_store_test {

using namespace workbook;

namespace {

// The cells a sheet should hold, kept the plain way: by address, blank cells left out.
class PlainCells {
public:
    void edit(int row, int col, const std::function<void(Cell&)>& change)
    {
        Cell cell = cells_.count({row, col}) ? cells_[{row, col}] : Cell{};
        change(cell);
        if (cell.isBlank())
            cells_.erase({row, col});
        else
            cells_[{row, col}] = cell;
    }
    void erase(int row, int col) { cells_.erase({row, col}); }
    void clearValues(const CellRange& range)
    {
        for (auto it = cells_.lower_bound({range.top, 0}); it != cells_.end() && it->first.first <= range.bottom;) {
            if (range.contains(it->first.first, it->first.second)) {
                it->second.value = CellValue{};
                if (it->second.isBlank()) {
                    it = cells_.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
    int lastRow() const { return cells_.empty() ? 0 : cells_.rbegin()->first.first; }
    // Moves the cells of the columns from row on down; false (nothing moved) when one
    // would leave the sheet.
    bool moveDown(int row, int left, int right, int count)
    {
        const auto inColumns = [&](const auto& entry) { return entry.first.second >= left && entry.first.second <= right; };
        if (std::any_of(cells_.lower_bound({std::max(row, kMaxRows - count + 1), 0}), cells_.end(), inColumns))
            return false;
        std::vector<std::pair<std::pair<int, int>, Cell>> moving;
        for (auto it = cells_.lower_bound({row, 0}); it != cells_.end();) {
            if (inColumns(*it)) {
                moving.emplace_back(it->first, it->second);
                it = cells_.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& [at, cell] : moving)
            cells_[{at.first + count, at.second}] = cell;
        return true;
    }
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

private:
    std::map<std::pair<int, int>, Cell> cells_;
};

// The widest row the changes below write, wider than two parts of a row (64 cells).
constexpr int kWidest = 210;

std::string describe(int row, int col, const Cell& cell)
{
    std::ostringstream text;
    text << row << "," << col << "=" << valueText(cell.value).toStdString() << (cell.format.bold ? " bold" : "");
    return text.str();
}

// Everything the sheet tells about its cells agrees with the plain map.
void expectSame(const Sheet& sheet, const PlainCells& plain, const std::string& when)
{
    auto expected = plain.cells().begin();
    bool same = true;
    sheet.forEachCell([&](int row, int col, const Cell& cell) {
        if (!same)
            return;
        if (expected == plain.cells().end()) {
            ADD_FAILURE() << when << ": " << describe(row, col, cell) << " is one too many";
            same = false;
            return;
        }
        const auto& [at, held] = *expected++;
        if (at != std::pair{row, col} || held.value != cell.value || held.format != cell.format) {
            ADD_FAILURE() << when << ": " << describe(row, col, cell) << " where " << describe(at.first, at.second, held);
            same = false;
        }
    });
    ASSERT_TRUE(same);
    ASSERT_TRUE(expected == plain.cells().end()) << when << ": " << describe(expected->first.first, expected->first.second, expected->second) << " missing";
    EXPECT_EQ(sheet.storedCells(), plain.cells().size()) << when;
    EXPECT_EQ(sheet.usedRows(), plain.lastRow()) << when;
    int widest = 0;
    std::vector<int> lastFilled(kWidest + 1, 0);
    std::vector<int> inColumnB;
    for (const auto& [at, cell] : plain.cells()) {
        widest = std::max(widest, at.second);
        if (cell.hasValue())
            lastFilled[static_cast<std::size_t>(at.second)] = at.first;
        if (at.second == 2)
            inColumnB.push_back(at.first);
    }
    EXPECT_EQ(sheet.usedCols(), widest) << when;
    for (const int col : {1, 2, 3, 40, 130, 200})
        EXPECT_EQ(sheet.lastFilledRow(col), lastFilled[static_cast<std::size_t>(col)]) << when << " column " << col;
    std::vector<int> rowsOfColumnB;
    sheet.forEachCellInColumn(2, [&](int row, const Cell&) { rowsOfColumnB.push_back(row); });
    EXPECT_EQ(rowsOfColumnB, inColumnB) << when;
    // Row walks, and the neighbours a painted row asks about, at some rows.
    for (auto first = plain.cells().begin(); first != plain.cells().end();) {
        const int row = first->first.first;
        const auto end = plain.cells().lower_bound({row + 1, 0});
        if (row % 7 == 0) {
            std::vector<int> inRow, expectedInRow;
            sheet.forEachCellInRow(row, [&](int col, const Cell&) { inRow.push_back(col); });
            for (auto it = first; it != end; ++it)
                expectedInRow.push_back(it->first.second);
            EXPECT_EQ(inRow, expectedInRow) << when << " row " << row;
            for (const int col : {1, 3, 5, 7, 150, 400}) {
                int filledBefore = 0;
                for (auto it = first; it != end && it->first.second < col; ++it)
                    if (it->second.hasValue())
                        filledBefore = it->first.second;
                EXPECT_EQ(sheet.filledColumnBefore(row, col), filledBefore) << when << " row " << row << " column " << col;
            }
            EXPECT_EQ(sheet.rowAfter(row), end == plain.cells().end() ? 0 : end->first.first) << when << " row " << row;
        }
        first = end;
    }
}

CellValue randomValue(std::mt19937& random)
{
    switch (random() % 4) {
    case 0: return CellValue{};
    case 1: return CellValue(double(random() % 1000) / 8);
    default: return CellValue(QStringLiteral("Σ%1").arg(random() % 5000));
    }
}

}  // namespace

// A long run of random changes of every kind (values, formats, cleared cells and
// ranges, rows and cells moved down, some of them refused at the sheet's last row) on
// rows enough for many parts of the store, and rows wider than one part of a row.
// After each change the sheet holds what a plain map of cells holds; copies taken
// along the way keep what they held, and a copy changed leaves the sheet as it was.
TEST(SheetCells, EveryChangeReadsBackAsAPlainMapHoldsIt)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        Sheet sheet(QStringLiteral("Α"));
        PlainCells plain;
        std::vector<std::pair<Sheet, PlainCells>> copies;
        const auto row = [&] { return random() % 10 == 0 ? kMaxRows - int(random() % 4) : 1 + int(random() % 800); };
        const auto col = [&] { return random() % 8 == 0 ? 1 + int(random() % 200) : 1 + int(random() % 6); };
        // A column written from the bottom up: each row goes before every stored one.
        for (int r = 700; r >= 1; r -= 2) {
            sheet.setValue(r, 3, double(r));
            plain.edit(r, 3, [&](Cell& cell) { cell.value = double(r); });
        }
        expectSame(sheet, plain, "written from the bottom up");
        for (int step = 0; step < 3000; ++step) {
            const int r = row(), c = col();
            std::string what;
            switch (random() % 12) {
            case 0:
            case 1:
            case 2: {
                CellValue value = randomValue(random);
                what = "value";
                sheet.setValue(r, c, value);
                plain.edit(r, c, [&](Cell& cell) { cell.value = value; });
                break;
            }
            case 3: {
                what = "bold";
                const auto toggle = [](CellFormat& f) { f.bold = !f.bold; };
                sheet.editFormat(r, c, toggle);
                plain.edit(r, c, [&](Cell& cell) { toggle(cell.format); });
                break;
            }
            case 4: {
                what = "cell";
                Cell cell{randomValue(random), {}};
                cell.format.bold = random() % 2;
                sheet.setCell(r, c, cell);
                plain.edit(r, c, [&](Cell& stored) { stored = cell; });
                break;
            }
            case 5:
                what = "clear cell";
                sheet.clearCell(r, c);
                plain.erase(r, c);
                break;
            case 6: {
                what = "clear range";
                const CellRange range{r, c, r + int(random() % 400), c + int(random() % 3)};
                sheet.clearValues(range);
                plain.clearValues({range.top, range.left, std::min(range.bottom, kMaxRows), range.right});
                break;
            }
            case 7: {
                if (random() % 4 != 0)
                    break;
                // A row as wide as several parts of a row, written from the right.
                what = "wide row";
                for (int k = kWidest; k >= 1; --k) {
                    sheet.setValue(r, k, double(k));
                    plain.edit(r, k, [&](Cell& cell) { cell.value = double(k); });
                }
                break;
            }
            case 8: {
                const int count = 1 + int(random() % 3);
                what = "insert rows";
                const bool done = sheet.insertRows(r, count);
                ASSERT_EQ(done, plain.lastRow() < r || plain.moveDown(r, 1, kMaxCols, count)) << step;
                break;
            }
            case 9:
            case 10: {
                const int height = 1 + int(random() % 3);
                const CellRange range{r, c, std::min(r + height - 1, kMaxRows), c + int(random() % 4)};
                what = "insert cells";
                const bool done = sheet.insertCellsDown(range);
                ASSERT_EQ(done, plain.moveDown(range.top, range.left, range.right, range.bottom - range.top + 1)) << step;
                break;
            }
            default:
                break;
            }
            if (step % 700 == 350) {
                what += ", copied";
                copies.emplace_back(sheet, plain);
            }
            if (step % 40 == 0 || step > 2980)
                expectSame(sheet, plain, "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what);
            if (HasFatalFailure())
                return;
        }
        for (auto& [copy, held] : copies) {
            expectSame(copy, held, "a copy");
            copy.clearValues({1, 1, kMaxRows, kMaxCols});
            copy.insertRows(1, 5);
            copy.setValue(1, 1, 1.0);
        }
        expectSame(sheet, plain, "after its copies changed");
    }
}

// Rows inserted as the spreadsheet commands insert them (a whole row, or cells of
// columns A to D that hold every cell of the sheet) write into one part of the store
// at the most, on a sheet of 2 000 rows as on one of 100 000; the cells below move.
TEST(SheetCells, AnInsertedRowWritesOnePartOfTheStoreWhateverTheSheetsSize)
{
    for (const int rows : {2000, 100000}) {
        Sheet sheet(QStringLiteral("Α"));
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 4; ++c)
                sheet.setValue(r, c, r * 10.0 + c);
        int inserted = 0;
        for (const int at : {1, rows / 2, rows}) {
            const auto before = sheet.storeWrites();
            ASSERT_TRUE(sheet.insertRows(at, 1));
            EXPECT_LE(sheet.storeWrites() - before, 1u) << rows << " rows, a row at " << at;
            const auto beforeCells = sheet.storeWrites();
            ASSERT_TRUE(sheet.insertCellsDown({at, 1, at + 2, 4}));
            EXPECT_LE(sheet.storeWrites() - beforeCells, 1u) << rows << " rows, cells at " << at;
            inserted += 4;
        }
        // The first row went down 4 rows (at 1), the middle one 8, the last one 12.
        EXPECT_EQ(sheet.value(5, 1), CellValue(11.0)) << rows;
        EXPECT_EQ(sheet.value(rows / 2 + 8, 3), CellValue((rows / 2) * 10.0 + 3)) << rows;
        EXPECT_EQ(sheet.value(rows + inserted, 4), CellValue(rows * 10.0 + 4)) << rows;
        EXPECT_EQ(sheet.usedRows(), rows + inserted) << rows;
        EXPECT_EQ(sheet.storedCells(), 4u * rows) << rows;
    }
}

// Delete clears values only: a cell with a format of its own keeps it, the other
// cells stop being stored, and the used area shrinks to what is left; each clear is
// one change of the workbook, and a clear of nothing no change at all.
TEST(SheetCells, ClearedValuesStopBeingStoredAndFormatsStay)
{
    struct Case {
        const char* what;
        CellRange range;
        std::size_t stored;  // of 3 × 3 000 cells, of which B1000 bold and C7 with decimals
        int usedRows, usedCols;
        bool changes;
    };
    const Case cases[] = {
        {"everything", {1, 1, kMaxRows, kMaxCols}, 2, 1000, 3, true},
        {"corners given the other way round", {kMaxRows, kMaxCols, 1, 1}, 2, 1000, 3, true},
        {"column B", {1, 2, kMaxRows, 2}, 6001, 3000, 3, true},
        {"rows 2 to 3 000", {2, 1, 3000, 3}, 5, 1000, 3, true},
        {"outside the cells", {4000, 1, 5000, 9}, 9000, 3000, 3, false},
        {"past the sheet's edges", {-5, -5, kMaxRows + 9, kMaxCols + 9}, 2, 1000, 3, true},
    };
    for (const Case& c : cases) {
        Workbook book;
        Sheet& sheet = book.activeSheet();
        for (int r = 1; r <= 3000; ++r) {
            sheet.setValue(r, 1, QStringLiteral("Σ%1").arg(r));
            sheet.setValue(r, 2, r * 0.5);
            sheet.setValue(r, 3, r * 0.25);
        }
        sheet.editFormat(1000, 2, [](CellFormat& f) { f.bold = true; });
        sheet.editFormat(7, 3, [](CellFormat& f) { f.decimals = 3; });
        book.setModified(false);
        const auto revision = book.revision();
        sheet.clearValues(c.range);
        EXPECT_EQ(sheet.storedCells(), c.stored) << c.what;
        EXPECT_EQ(sheet.usedRows(), c.usedRows) << c.what;
        EXPECT_EQ(sheet.usedCols(), c.usedCols) << c.what;
        EXPECT_EQ(book.revision() - revision, c.changes ? 1u : 0u) << c.what;
        EXPECT_EQ(book.isModified(), c.changes) << c.what;
        EXPECT_TRUE(sheet.format(1000, 2).bold) << c.what;
        EXPECT_EQ(sheet.format(7, 3).decimals, std::optional<std::uint8_t>(3)) << c.what;
    }
}

}  // namespace cell_store_test

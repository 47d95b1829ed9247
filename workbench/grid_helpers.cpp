/*
 * Reads, checks and commits the cells of a window's point grid, keeps its border in step with the
 * keyboard focus and runs its right-button menu. Reading, checking and the menu all end an open
 * edit first, because text still in the cell editor is not yet in the cells. Cells are then read
 * through cellText, where a grid failure becomes an empty text, so it also fails the number check.
 * Nothing is kept here between calls; the focus and mouse connections live as long as the grid
 * they belong to.
 */
#include "workbench/grid_helpers.h"

#include "core/messages.h"
#include "core/number_text.h"
#include "core/run_reporting.h"
#include "workbench/window_services.h"

#include <QApplication>
#include <QPointer>

namespace mnΠεριβάλλον {
namespace {

constexpr qint32 kBorderWithFocus = tabulon::Thick_Inset;
constexpr qint32 kBorderWithoutFocus = tabulon::Etched;
constexpr qint16 kEnterKey = 13;
constexpr qint16 kRightButton = 2;

bool isNumberCell(const tabulon& grid, std::int32_t row, std::int32_t column)
{
    return number_text::Is_Number(cellText(grid, row, column));
}

// The row as the invalid-point message names it: its code, or "στη γραμμή" and
// the row number (with the blank that the number's text form puts before it).
std::string pointName(const tabulon& grid, std::int32_t row)
{
    const std::string code = cellText(grid, row, 1);
    if (!code.empty())
        return messages::Label_Item(code);
    // Row 3 without a code gives "στη γραμμή 3", which the message puts straight after "Το
    // σημείο".
    return "στη γραμμή " + std::to_string(row);
}

void tellInvalidPoint(const messages::MessageSink& sink, const tabulon& grid, std::int32_t row)
{
    sink.Show_Assistant("",
                             "Το σημείο " + pointName(grid, row)
                                 + " δεν είναι έγκυρο.|Παρακαλώ δώστε x στη 2η στήλη και y στην 3η. "
                                   "Χρησιμοποιείστε ως υποδιαστολή την τελεία. Αν θέλετε να εισάγεται "
                                   "σημεία με τους από το Excel ή το AutoCAD κάντε δεξί κλικ στον πίνακα.",
                             5, "", -1, -1);
}

// The cell editor is a descendant of the grid, so typing in a cell counts as focus in the grid. No
// focused widget at all counts as outside.
bool focusIsIn(const QWidget* focus, const tabulon* grid)
{
    return focus && grid && (focus == grid || grid->isAncestorOf(focus));
}

// A tabulon_error is dropped here, so a refused style does not reach the focus handler that asked
// for it.
void setBorder(tabulon& grid, qint32 style)
{
    try {
        grid.setBorderStyle(style);
    } catch (const tabulon_error&) {
    }
}

}  // namespace

std::string cellText(const tabulon& grid, std::int32_t row, std::int32_t column)
{
    try {
        return grid.TextMatrix(row, column).toStdString();
    } catch (const tabulon_error&) {
        return {};
    }
}

void End_Grid_Edit(tabulon& grid, const messages::MessageSink& sink)
{
    qint16 key = kEnterKey;
    qint16 shift = 0;
    // A host's AfterEdit handler that fails is reported; the command that asked goes on.
    messages::runReporting(
        sink, [&] { grid.EditKeyDown(key, shift); }, "Σφάλμα κατά το τέλος της επεξεργασίας ενός κελιού",
        "End_Grid_Edit", "Sub", "mnΠεριβάλλον");
}

GridCheckResult Check_Grid_Points(const messages::MessageSink& sink, tabulon& grid, bool includeLast,
                                  const std::vector<std::int32_t>& furtherColumns)
{
    End_Grid_Edit(grid, sink);
    // With Rows 4 and includeLast false, rows 1 to 3 are checked. With Rows 1 the loop does not
    // run and the answer is {0, 0}, so an empty grid passes as valid.
    const std::int32_t last = includeLast ? grid.Rows() : grid.Rows() - 1;
    for (std::int32_t row = 1; row <= last; ++row) {
        // X and Y come before the further columns, so a row that fails both gives code 1 with the
        // message. The first failing row ends the check, which means at most one message per call.
        if (!isNumberCell(grid, row, 2) || !isNumberCell(grid, row, 3)) {
            tellInvalidPoint(sink, grid, row);
            return {row, 1};
        }
        for (const std::int32_t column : furtherColumns)
            if (!isNumberCell(grid, row, column))
                return {row, 2};
    }
    return {0, 0};
}

ValueList Grid_Column(const messages::MessageSink& sink, tabulon& grid, std::int32_t column, bool asNumber,
                      std::int32_t& count)
{
    End_Grid_Edit(grid, sink);
    // Rows is read only after the edit has ended, so a row added while it ended is counted.
    if (count == -1)
        count = grid.Rows();
    ValueList values;
    // A negative count other than −1 would turn into a huge size in the cast; max makes it 0, and
    // the loop below then reads nothing.
    values.reserve(static_cast<std::size_t>(std::max(count, 0)));
    // With Rows 4 and an empty row 4, count −1 becomes 4 but three values come back. A count
    // beyond Rows, when the last row is filled, goes on with empty texts or zeros.
    for (std::int32_t row = 1; row <= count; ++row) {
        const std::string text = cellText(grid, row, column);
        // The empty input row at the end is not a value.
        if (row == grid.Rows() && text.empty())
            break;
        if (asNumber)
            values.emplace_back(number_text::Read_Leading_Number(text));
        else
            values.emplace_back(text);
    }
    return values;
}

ValueList Grid_Column(const messages::MessageSink& sink, tabulon& grid, std::int32_t column, bool asNumber)
{
    std::int32_t count = -1;
    return Grid_Column(sink, grid, column, asNumber, count);
}

void Follow_Grid_Focus(tabulon& grid)
{
    // focusChanged tells only of later moves, so the border for the present focus is set once
    // here.
    setBorder(grid, focusIsIn(QApplication::focusWidget(), &grid) ? kBorderWithFocus : kBorderWithoutFocus);
    // The grid has no focus events of its own for the whole control: the focus moves
    // between its surface and its cell editor, so the application's focus is followed.
    QObject::connect(qApp, &QApplication::focusChanged, &grid, [target = QPointer<tabulon>(&grid)](QWidget* old, QWidget* now) {
        if (!target)
            return;
        const bool had = focusIsIn(old, target);
        const bool has = focusIsIn(now, target);
        // A move between the surface and the cell editor has both sides true and leaves the border
        // alone; only crossing the grid's edge changes it.
        if (had != has)
            setBorder(*target, has ? kBorderWithFocus : kBorderWithoutFocus);
    });
}

void Show_Grid_Menu(const GridMenu& menu, const GridMenuCommands& commands, const messages::MessageSink& sink,
                    tabulon& grid, const QPoint& globalPos)
{
    End_Grid_Edit(grid, sink);
    const QPointer<tabulon> target(&grid);
    // Stays 0 without a menu, and the commands are still called with that 0.
    int item = 0;
    if (menu)
        item = menu(globalPos);
    // The window may have closed while the menu was open.
    if (target && commands)
        commands(static_cast<std::int16_t>(item), *target);
}

void Attach_Grid_Menu(WindowServices& services, tabulon& grid)
{
    // The grid is also the connection's context object, so the handler goes with it and the plain
    // pointer it captures stays valid.
    QObject::connect(&grid, &tabulon::MouseDown, &grid,
                     [&services, target = &grid](qint16& Button, qint16& /*Shift*/, float& X, float& Y) {
                         if (Button != kRightButton)
                             return;
                         const QPoint local(static_cast<int>(X), static_cast<int>(Y));
                         services.showGridMenu(*target, target->viewport()->mapToGlobal(local));
                     });
}

}  // namespace mnΠεριβάλλον

// The shape of the grid: rows, columns, the per-row and per-column arrays, the
// current cell, the selection block, cell text and the row operations.

#include "grid/tabulon.h"

#include <QScrollBar>
#include <algorithm>

namespace {

// These defaults are applied by applyRowCount and applyColCount to rows and columns as they
// appear. The narrower header width goes to column 0 alone, and only when the columns grow from
// none.
constexpr qint16 DefaultRowHeight = 15;
constexpr qint16 DefaultColWidth = 64;
constexpr qint16 DefaultHeaderColWidth = 32;
constexpr quint8 HeaderStyle = 1;
constexpr quint8 DataStyle = 2;

// The fields of a tab-separated row; text after the last tab counts only when it is
// not empty.
QStringList rowFields(const QString& rowData)
{
    // Only one empty field is dropped at the end: "a\tb\t" gives two fields, while "a\t\t" still
    // gives "a" and an empty one. An empty string splits into one empty field, so it ends up as no
    // fields and AddItem then adds a blank row.
    QStringList fields = rowData.split(QLatin1Char('\t'));
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

} // namespace

// ---- checks --------------------------------------------------------------------------

void tabulon::checkCount(qint32 n, const char* member)
{
    // Too large and negative counts raise different errors, and both are raised before the callers
    // change anything. The row events pass row numbers as qint16, so MaxCount must not go above
    // 32767.
    if (n > MaxCount)
        throw tabulon_error::overflow(QStringLiteral("%1 = %2 (at most %3)")
                                          .arg(QLatin1String(member)).arg(n).arg(MaxCount));
    if (n < 0)
        throw tabulon_error(tabulon_error::InvalidValue,
                            QStringLiteral("Invalid property value: %1 = %2").arg(QLatin1String(member)).arg(n));
}

qint16 tabulon::toInt16(qint32 v, const char* member)
{
    // A plain cast would wrap, turning 32768 into -32768, so a value that does not fit is refused
    // instead.
    if (v > 32767 || v < -32768)
        throw tabulon_error::overflow(QStringLiteral("%1 = %2").arg(QLatin1String(member)).arg(v));
    return qint16(v);
}

qint16 tabulon::toSize(qint32 v, const char* member)
{
    // The overflow test comes first: 40000 fails as an overflow, -5 as an invalid value, and 0
    // passes as a size.
    const qint16 size = toInt16(v, member);
    if (size < 0)
        throw tabulon_error(tabulon_error::InvalidValue,
                            QStringLiteral("Invalid property value: %1 %2").arg(QLatin1String(member)).arg(v));
    return size;
}

void tabulon::checkRow(qint32 row, const char* member) const
{
    // Both ends are allowed: row 0 is the header and m_rows is the last data row. On an empty grid
    // only row 0 passes.
    if (row < 0 || row > m_rows)
        throw tabulon_error::outOfRange(QStringLiteral("%1: row %2 outside 0 … %3")
                                            .arg(QLatin1String(member)).arg(row).arg(m_rows));
}

void tabulon::checkCell(qint32 col, qint32 row, const char* member) const
{
    // When both are wrong, the error names the column.
    checkCol(col, member);
    checkRow(row, member);
}

void tabulon::checkCol(qint32 col, const char* member) const
{
    if (col < 0 || col > m_cols)
        throw tabulon_error::outOfRange(QStringLiteral("%1: column %2 outside 0 … %3")
                                            .arg(QLatin1String(member)).arg(col).arg(m_cols));
}

// ---- size ----------------------------------------------------------------------------

void tabulon::styleCell(qint32 col, qint32 row)
{
    // The row test comes first, so the corner cell (0, 0) is styled as part of the header row and
    // its Value is left alone. The text is not touched.
    CellRecord& c = m_store.cell(col, row);
    if (row == 0) {
        c.TextAlignVertical = 1;
        c.Style = HeaderStyle;
    } else if (col == 0) {
        c.TextAlignVertical = 1;
        c.Style = HeaderStyle;
        c.Value = 0;
    } else {
        c.Style = DataStyle;
    }
}

void tabulon::setBarRange(QScrollBar* bar, qint32 count)
{
    // The bar's own change handler would scroll while its range shrinks; the
    // positions are clamped by the model instead.
    const QSignalBlocker block(bar);
    // The lower end is 1 because the bars count data rows and columns. An empty grid gets the
    // range 1 … 1, matching the limits that clampPositions sets for m_topRow and m_leftCol.
    bar->setRange(1, std::max<qint32>(1, count));
}

// The row arrays always cover rows 0 … max(Rows, 1) and the column arrays columns
// 0 … max(Cols, 1), so that an empty grid still has a header row and column to draw.
void tabulon::applyRowCount(qint32 n)
{
    // This test has to run before clampPositions, which pulls m_row down to n and would hide that
    // the current row is going.
    if (n < m_row)
        DropEditOfRemovedCell();
    const qint32 old = m_rows;
    setBarRange(scrVertical, n);
    const size_t size = size_t(std::max<qint32>(n, 1)) + 1;
    m_rowHeight.resize(size, DefaultRowHeight);
    m_rowBookmark.resize(size);
    m_store.setRows(n);
    // Coming from an empty grid, the header row is styled again along with the new rows: 0 to 3
    // covers rows 0 … 3, while 3 to 5 covers only 4 and 5. When shrinking, first lies beyond n and
    // the loop does nothing.
    const qint32 first = (old == 0) ? 0 : old + 1;
    for (qint32 j = first; j <= n; ++j) {
        // The resize fills only entries it adds. Entry 1 outlives a count of 0, so it could still
        // carry an old height when rows return.
        m_rowHeight[size_t(j)] = DefaultRowHeight;
        for (qint32 i = 0; i <= m_cols; ++i)
            styleCell(i, j);
    }
    // The new count must be stored before the clamping, which reads m_rows.
    m_rows = n;
    clampPositions();
    // Rows coming back after Clear: the current cell and the selection return to the
    // first data row, so that typing never edits the header row.
    if (old == 0 && n > 0)
        for (qint32* r : {&m_row, &m_row1, &m_row2})
            *r = std::max(*r, 1);
}

void tabulon::applyColCount(qint32 n)
{
    // As with rows, the test needs the current column as it was before clamping.
    if (n < m_col)
        DropEditOfRemovedCell();
    const qint32 old = m_cols;
    setBarRange(scrHorizontal, n);
    const size_t size = size_t(std::max<qint32>(n, 1)) + 1;
    m_colWidth.resize(size, DefaultColWidth);
    m_colAlign.resize(size, 0);
    m_colAllowEdit.resize(size, true);
    m_colMask.resize(size, 0);
    // Columns may be set before any rows. The loop below writes the height of row 0 even then, so
    // the row arrays need their minimum size first.
    if (m_rowHeight.size() < 2) {
        m_rowHeight.resize(2, DefaultRowHeight);
        m_rowBookmark.resize(2);
    }
    if (n == 0) {
        // The store keeps one data column; drop its cells so that a column added
        // later arrives empty like any other new column.
        m_store.setCols(0);
        m_store.setCols(1);
    } else {
        m_store.setCols(n);
    }
    // The same rule as for rows: growing from 0 to 3 columns gives the widths 32, 64, 64, 64, and
    // going on to 4 sets up column 4 alone.
    const qint32 first = (old == 0) ? 0 : old + 1;
    for (qint32 i = first; i <= n; ++i) {
        m_colWidth[size_t(i)] = (i == 0) ? DefaultHeaderColWidth : DefaultColWidth;
        m_colAlign[size_t(i)] = 0;
        m_colAllowEdit[size_t(i)] = true;
        m_colMask[size_t(i)] = 0;
        for (qint32 j = 0; j <= m_rows; ++j) {
            m_rowHeight[size_t(j)] = DefaultRowHeight;
            styleCell(i, j);
        }
    }
    m_cols = n;
    clampPositions();
}

// Shrinking the grid pulls the current cell, the selection and the first visible
// row and column back inside it, so that no repaint reads outside the store.
void tabulon::clampPositions()
{
    // The current cell and the selection may rest on the header, so their lower limit is 0.
    for (qint32* r : {&m_row, &m_row1, &m_row2})
        *r = std::clamp(*r, 0, m_rows);
    for (qint32* c : {&m_col, &m_col1, &m_col2})
        *c = std::clamp(*c, 0, m_cols);
    // The first visible row and column are data positions and start at 1. The inner max keeps the
    // upper limit from falling below the lower one on an empty grid, which std::clamp does not
    // allow.
    m_topRow = std::clamp(m_topRow, 1, std::max<qint32>(1, m_rows));
    m_leftCol = std::clamp(m_leftCol, 1, std::max<qint32>(1, m_cols));
}

void tabulon::setRows(qint32 n)
{
    // The count is checked first, so a refused value leaves the grid as it was.
    checkCount(n, "Rows");
    applyRowCount(n);
    if (m_autoRedraw)
        Refresh();
}

void tabulon::setCols(qint32 n)
{
    checkCount(n, "Cols");
    applyColCount(n);
    if (m_autoRedraw)
        Refresh();
}

// ---- positions -----------------------------------------------------------------------

void tabulon::setRow(qint32 v)
{
    // An edit has to end while m_row still names the edited cell, so that comes before the
    // assignment. Setting the row it already has leaves an open edit alone. ShowCurrentCell() runs
    // once with the old row and once with the new.
    checkRow(v, "Row");
    if (v != m_row)
        EndEditBeforeMove();
    ShowCurrentCell();
    m_row = v;
    ShowCurrentCell();
}

void tabulon::setCol(qint32 v)
{
    // Works in the same order as setRow, for the column.
    checkCol(v, "Col");
    if (v != m_col)
        EndEditBeforeMove();
    ShowCurrentCell();
    m_col = v;
    ShowCurrentCell();
}

void tabulon::setTopRow(qint32 v)
{
    // An empty grid still accepts 1, the value clampPositions gives it. The row is only stored
    // here, with no painting, whereas setLeftCol paints at once.
    if (v < 1 || v > std::max<qint32>(1, m_rows))
        throw tabulon_error::outOfRange(QStringLiteral("TopRow %1").arg(v));
    m_topRow = v;
}

void tabulon::setLeftCol(qint32 v)
{
    if (v < 1 || v > std::max<qint32>(1, m_cols))
        throw tabulon_error::outOfRange(QStringLiteral("LeftCol %1").arg(v));
    m_leftCol = v;
    PaintGrid(true);
    refreshSurface();
}

// Each corner of the selection is checked only against the grid, not against the other corner.
// Row1 may be greater than Row2, and likewise for the columns, so code reading the block must not
// rely on their order.
void tabulon::setRow1(qint32 v) { checkRow(v, "Row1"); m_row1 = v; }
void tabulon::setCol1(qint32 v) { checkCol(v, "Col1"); m_col1 = v; }
void tabulon::setRow2(qint32 v) { checkRow(v, "Row2"); m_row2 = v; }
void tabulon::setCol2(qint32 v) { checkCol(v, "Col2"); m_col2 = v; }

void tabulon::setColHeader(bool v)
{
    setRepaintedProperty(m_colHeader, v, "ColHeader");
}

void tabulon::setRowHeader(bool v)
{
    setRepaintedProperty(m_rowHeader, v, "RowHeader");
}

void tabulon::setAutoRedraw(bool v)
{
    // Refresh() is called for either value. On switching to true it catches up with setRows,
    // setCols and AddItem calls that skipped theirs.
    m_autoRedraw = v;
    Refresh();
}

void tabulon::setAutoNewRow(bool v)
{
    m_autoNewRow = v;
    notifyChanged("AutoNewRow");
}

// ---- text ----------------------------------------------------------------------------

QString tabulon::Text() const
{
    // The store takes the column first and then the row.
    return m_store.Text(m_col, m_row);
}

void tabulon::setText(const QString& v)
{
    m_store.setText(m_col, m_row, v);
}

QString tabulon::TextMatrix(qint32 vRow, qint32 vCol) const
{
    checkRow(vRow, "TextMatrix");
    checkCol(vCol, "TextMatrix");
    // The arguments arrive as row, column and are swapped for the store.
    return m_store.Text(vCol, vRow);
}

void tabulon::setTextMatrix(qint32 vRow, qint32 vCol, const QString& v)
{
    checkRow(vRow, "TextMatrix");
    checkCol(vCol, "TextMatrix");
    m_store.setText(vCol, vRow, v);
}

bool tabulon::RowEmpty(qint32 iRow) const
{
    checkRow(iRow, "RowEmpty");
    // Column 0 is not looked at, so a row with only a header text counts as empty. So does one
    // holding only spaces, and any row of a grid without columns.
    for (qint32 c = 1; c <= m_cols; ++c)
        if (!m_store.Text(c, iRow).trimmed().isEmpty())
            return false;
    return true;
}

// ---- row operations --------------------------------------------------------------------

void tabulon::AddItem(const QString& RowData)
{
    // The host is asked before the limits are checked, so a cancelled call raises no error. The
    // handler may change the grid, which is why m_rows and m_cols are read only afterwards.
    bool cancel = false;
    emit BeforeAddRow(cancel);
    if (cancel)
        return;
    const QStringList fields = rowFields(RowData);
    if (m_rows >= MaxCount)
        throw tabulon_error::overflow(QStringLiteral("AddItem: the grid already has %1 rows").arg(m_rows));
    // The last check before the grid changes: a row with too many fields adds nothing.
    if (fields.size() > m_cols)
        throw tabulon_error::outOfRange(QStringLiteral("AddItem: %1 fields for %2 columns")
                                            .arg(fields.size()).arg(m_cols));
    applyRowCount(m_rows + 1);
    // After applyRowCount, m_rows is the number of the new row. Field k goes to column k + 1, past
    // the header: "a\tb" in a grid of three columns fills columns 1 and 2 and leaves 3 blank.
    for (qint32 k = 0; k < fields.size(); ++k)
        m_store.setText(k + 1, m_rows, fields[k]);
    if (m_autoRedraw)
        Refresh();
    HideCellButtons();
    qint16 newRow = qint16(m_rows);
    emit AfterAddRow(newRow);
}

void tabulon::RemoveItem(qint16 iRow)
{
    // On an empty grid any row number is quietly accepted and no event is sent.
    if (m_rows <= 0)
        return;
    if (iRow < 1 || iRow > m_rows)
        throw tabulon_error::outOfRange(QStringLiteral("RemoveItem: row %1 outside 1 … %2").arg(iRow).arg(m_rows));
    qint16 row = iRow;
    bool cancel = false;
    emit BeforeDeleteRow(row, cancel);
    if (cancel)
        return;
    // The handler has run since the first check and may have changed the number of rows. From here
    // on row counts, not iRow.
    if (row < 1 || row > m_rows)
        throw tabulon_error::outOfRange(QStringLiteral("RemoveItem: row %1 outside 1 … %2").arg(row).arg(m_rows));
    // The test in applyRowCount does not cover this. With 8 rows, an edit in row 5 and row 3
    // removed, the new count 7 is not below 5, yet row 5 now holds what was row 6.
    if (row <= m_row) // the edited row goes, or the rows below it move up under the editor
        DropEditOfRemovedCell();
    // The store closes the gap first; applyRowCount then brings the arrays, the scroll bar and the
    // positions to the smaller count.
    m_store.Remove(row);
    applyRowCount(m_rows - 1);
    if (m_autoRedraw)
        Refresh();
    HideCellButtons();
    emit AfterDeleteRow(row);
}

// Removing row 1 over and over, as the rows move up, leaves exactly the header row:
// the store drops every data row at once.
void tabulon::Clear()
{
    // The columns stay, no delete events are sent, and the current row becomes 0 until rows come
    // back. The repaint does not depend on m_autoRedraw.
    applyRowCount(0);
    Refresh();
}

bool tabulon::AppendAutoNewRow()
{
    // A row is added only while the current row is the last one and still blank. The test for no
    // rows is needed because m_row and m_rows are both 0 after Clear, and the MaxCount test keeps
    // setRows from throwing.
    if (!m_autoNewRow || m_row != m_rows || m_rows < 1 || !RowEmpty(m_row) || m_rows >= MaxCount)
        return false;
    bool cancel = false;
    emit BeforeAddRow(cancel);
    if (cancel)
        return false;
    // The current cell does not move: from a blank row 4 of 4 the grid grows to 5 rows and m_row
    // stays 4. A true result tells the caller that a row was added.
    setRows(m_rows + 1);
    qint16 newRow = qint16(m_rows);
    emit AfterAddRow(newRow);
    return true;
}

// ---- per-row and per-column arrays ---------------------------------------------------------

qint32 tabulon::RowHeight(qint32 lThisRow) const
{
    checkRow(lThisRow, "RowHeight");
    return m_rowHeight[size_t(lThisRow)];
}

void tabulon::setRowHeight(qint32 lThisRow, qint32 v)
{
    checkRow(lThisRow, "RowHeight");
    // toSize throws before anything is stored, so a bad height keeps the old one; 0 is accepted.
    m_rowHeight[size_t(lThisRow)] = toSize(v, "RowHeight");
    Refresh();
}

QVariant tabulon::RowBookmark(qint32 lThisRow) const
{
    checkRow(lThisRow, "RowBookmark");
    return m_rowBookmark[size_t(lThisRow)];
}

void tabulon::setRowBookmark(qint32 lThisRow, const QVariant& v)
{
    checkRow(lThisRow, "RowBookmark");
    m_rowBookmark[size_t(lThisRow)] = v;
}

qint32 tabulon::ColWidth(qint32 lThisCol) const
{
    checkCol(lThisCol, "ColWidth");
    return m_colWidth[size_t(lThisCol)];
}

void tabulon::setColWidth(qint32 lThisCol, qint32 v)
{
    // Column -1 stands for all columns, the header column included.
    if (lThisCol != -1)
        checkCol(lThisCol, "ColWidth");
    // Converted before the branch, so a bad width changes no column at all.
    const qint16 w = toSize(v, "ColWidth");
    if (lThisCol == -1)
        std::fill(m_colWidth.begin(), m_colWidth.begin() + m_cols + 1, w);
    else
        m_colWidth[size_t(lThisCol)] = w;
    Refresh();
}

qint32 tabulon::GetColWidth(qint32 lThisCol) const
{
    checkCol(lThisCol, "GetColWidth");
    return m_colWidth[size_t(lThisCol)];
}

void tabulon::SetColWidth(qint32 lThisCol, qint32 lNewColWidth)
{
    checkCol(lThisCol, "SetColWidth");
    // Differs from setColWidth in more than the capital letter: -1 is refused here, and the grid
    // is painted directly instead of through Refresh().
    m_colWidth[size_t(lThisCol)] = toSize(lNewColWidth, "SetColWidth");
    PaintGrid(true);
    refreshSurface();
}

qint32 tabulon::ColAlign(qint32 lThisCol) const
{
    checkCol(lThisCol, "ColAlign");
    return m_colAlign[size_t(lThisCol)];
}

void tabulon::setColAlign(qint32 lThisCol, qint32 v)
{
    checkCol(lThisCol, "ColAlign");
    // A bad column throws, but a value outside 0 … 2 is ignored without an error and the old
    // alignment stays.
    if (v < 0 || v > 2)
        return;
    m_colAlign[size_t(lThisCol)] = qint16(v);
    Refresh();
}

bool tabulon::ColAllowEdit(qint32 iCol) const
{
    checkCol(iCol, "ColAllowEdit");
    return m_colAllowEdit[size_t(iCol)];
}

void tabulon::setColAllowEdit(qint32 iCol, bool v)
{
    checkCol(iCol, "ColAllowEdit");
    m_colAllowEdit[size_t(iCol)] = v;
    notifyChanged("ColAllowEdit");
}

qint16 tabulon::ColMask(qint32 iCol) const
{
    checkCol(iCol, "ColMask");
    return m_colMask[size_t(iCol)];
}

void tabulon::setColMask(qint32 iCol, qint16 v)
{
    checkCol(iCol, "ColMask");
    // Ignored in the same way as a bad alignment; masks run from 0 to 4.
    if (v < 0 || v > 4)
        return;
    m_colMask[size_t(iCol)] = v;
    Refresh();
}

// ---- per-cell look ---------------------------------------------------------------------------

// Each member checks the cell under its own name, then reads or writes one field of
// the cell's record; a write repaints at once.
template <typename T>
T tabulon::cellLook(qint32 col, qint32 row, T CellRecord::*field, const char* member) const
{
    // The check must come first, as the store is then read with these indexes directly.
    checkCell(col, row, member);
    return m_store.cell(col, row).*field;
}

// std::type_identity_t keeps v out of the deduction, so T comes from the field alone and the value
// converts to the field's type. Otherwise a qint32 value for a qint16 field would give two answers
// for T and not compile.
template <typename T>
void tabulon::setCellLook(qint32 col, qint32 row, T CellRecord::*field, const std::type_identity_t<T>& v,
                          const char* member)
{
    checkCell(col, row, member);
    m_store.cell(col, row).*field = v;
    Refresh();
}

// These members take the column first and then the row, the reverse of TextMatrix. The setters
// check the cell but store the value as given.
qint32 tabulon::CellBackColor(qint32 c, qint32 r) const { return cellLook(c, r, &CellRecord::BackColor, "CellBackColor"); }
void tabulon::setCellBackColor(qint32 c, qint32 r, qint32 v) { setCellLook(c, r, &CellRecord::BackColor, v, "CellBackColor"); }
qint32 tabulon::CellForeColor(qint32 c, qint32 r) const { return cellLook(c, r, &CellRecord::ForeColor, "CellForeColor"); }
void tabulon::setCellForeColor(qint32 c, qint32 r, qint32 v) { setCellLook(c, r, &CellRecord::ForeColor, v, "CellForeColor"); }
QString tabulon::CellFontName(qint32 c, qint32 r) const { return cellLook(c, r, &CellRecord::FontName, "CellFontName"); }
void tabulon::setCellFontName(qint32 c, qint32 r, const QString& v) { setCellLook(c, r, &CellRecord::FontName, v, "CellFontName"); }
bool tabulon::CellFontBold(qint32 c, qint32 r) const { return cellLook(c, r, &CellRecord::FontBold, "CellFontBold"); }
void tabulon::setCellFontBold(qint32 c, qint32 r, bool v) { setCellLook(c, r, &CellRecord::FontBold, v, "CellFontBold"); }
bool tabulon::CellFontItalic(qint32 c, qint32 r) const { return cellLook(c, r, &CellRecord::FontItalic, "CellFontItalic"); }
void tabulon::setCellFontItalic(qint32 c, qint32 r, bool v) { setCellLook(c, r, &CellRecord::FontItalic, v, "CellFontItalic"); }
bool tabulon::CellFontUnderline(qint32 c, qint32 r) const { return cellLook(c, r, &CellRecord::FontUnderline, "CellFontUnderline"); }
void tabulon::setCellFontUnderline(qint32 c, qint32 r, bool v) { setCellLook(c, r, &CellRecord::FontUnderline, v, "CellFontUnderline"); }
bool tabulon::CellFontStrikeThru(qint32 c, qint32 r) const { return cellLook(c, r, &CellRecord::FontStrikethru, "CellFontStrikeThru"); }
void tabulon::setCellFontStrikeThru(qint32 c, qint32 r, bool v) { setCellLook(c, r, &CellRecord::FontStrikethru, v, "CellFontStrikeThru"); }
qint16 tabulon::CellFontSize(qint32 c, qint32 r) const { return cellLook(c, r, &CellRecord::FontSize, "CellFontSize"); }
void tabulon::setCellFontSize(qint32 c, qint32 r, qint16 v) { setCellLook(c, r, &CellRecord::FontSize, v, "CellFontSize"); }

/*
 * Holds the cells as one vector per row, where m_rows and m_cols are the highest valid indices, so
 * each vector is one longer than its count. Both cell accessors check the index first, and
 * resizing updates the count last. Changing the column count can move records, so a reference from
 * cell() must not be kept across it.
 */
#include "grid/cell_array.h"

#include "grid/tabulon_error.h"

clsCellArray::clsCellArray()
{
    // The corner cell (0, 0) exists from the start, so header row 0 is present even at zero rows
    // and columns.
    m_cells.resize(1);
    m_cells[0].push_back(newCell(0, 0));
}

CellRecord clsCellArray::newCell(qint32 col, qint32 row)
{
    CellRecord c;
    c.FontBold = (row == 0 || col == 0);
    return c;
}

void clsCellArray::checkIndex(qint32 col, qint32 row) const
{
    if (!contains(col, row))
        throw tabulon_error::outOfRange(QStringLiteral("cell (%1, %2) outside columns 0 … %3, rows 0 … %4")
                                            .arg(col).arg(row).arg(m_cols).arg(m_rows));
}

const CellRecord& clsCellArray::cell(qint32 col, qint32 row) const
{
    checkIndex(col, row);
    return m_cells[size_t(row)][size_t(col)];
}

CellRecord& clsCellArray::cell(qint32 col, qint32 row)
{
    checkIndex(col, row);
    return m_cells[size_t(row)][size_t(col)];
}

void clsCellArray::setRows(qint32 n)
{
    if (n < 0)
        throw tabulon_error::outOfRange(QStringLiteral("negative row count %1").arg(n));
    if (n == m_rows)
        return;
    const qint32 old = m_rows;
    m_cells.resize(size_t(n) + 1);
    for (qint32 r = old + 1; r <= n; ++r) {
        auto& row = m_cells[size_t(r)];
        row.reserve(size_t(m_cols) + 1);
        for (qint32 c = 0; c <= m_cols; ++c)
            row.push_back(newCell(c, r));
    }
    // Shrinking a vector keeps its capacity, so the spare memory is given back by request.
    if (n < old)
        m_cells.shrink_to_fit();
    m_rows = n;
}

void clsCellArray::setCols(qint32 n)
{
    if (n < 0)
        throw tabulon_error::outOfRange(QStringLiteral("negative column count %1").arg(n));
    if (n == m_cols)
        return;
    const qint32 old = m_cols;
    for (qint32 r = 0; r <= m_rows; ++r) {
        auto& row = m_cells[size_t(r)];
        row.resize(size_t(n) + 1);
        // Resizing adds plain records; newCell makes those in row 0 bold.
        for (qint32 c = old + 1; c <= n; ++c)
            row[size_t(c)] = newCell(c, r);
        if (n < old)
            row.shrink_to_fit();
    }
    m_cols = n;
}

// The last row is not cleared: with 3 rows, Remove(1) copies 2 to 1 and 3 to 2, leaving row 3 as a
// duplicate.
void clsCellArray::Remove(qint32 r)
{
    if (r < 0)
        throw tabulon_error::outOfRange(QStringLiteral("row %1").arg(r));
    if (r > m_rows || m_rows < 1)
        return;
    // Column 0 stays: the row headers keep their numbers.
    for (qint32 i = r; i < m_rows; ++i) {
        auto& to = m_cells[size_t(i)];
        const auto& from = m_cells[size_t(i) + 1];
        for (qint32 j = 1; j <= m_cols; ++j)
            to[size_t(j)] = from[size_t(j)];
    }
}

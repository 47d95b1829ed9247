#pragma once
// The grid's cell store: one record per cell, header row 0 and header column 0
// included. It only holds records, grows and shrinks by rows and columns and moves
// rows up on Remove; drawing, selection and editing live in the grid.

#include "tabulon_export.h"

#include <QString>
#include <cstdint>
#include <vector>

struct CellRecord {
    QString Text;
    QString FontName;          // empty: the grid's own font is used
    qint16 FontSize = 9;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    quint8 TextAlignVertical = 0; // 0 top, 1 centred, 2 bottom
    qint32 BackColor = -1;     // negative: the grid's colour
    qint32 ForeColor = -1;
    quint8 Style = 0;          // 1 header cell, 2 data cell, 0 not styled yet
    qint16 Value = 0;          // pressed state of a header button: 0 up, -1 pressed
};

// Every accessor takes (column, row), the opposite of the grid's TextMatrix.
// An index outside the store throws tabulon_error (subscript out of range).
class TABULON_EXPORT clsCellArray {
public:
    clsCellArray();

    qint32 Rows() const { return m_rows; }
    qint32 Cols() const { return m_cols; }
    void setRows(qint32 n);
    void setCols(qint32 n);

    // Whole-record access for the grid's own drawing and styling.
    const CellRecord& cell(qint32 col, qint32 row) const;
    CellRecord& cell(qint32 col, qint32 row);
    bool contains(qint32 col, qint32 row) const
    {
        return row >= 0 && row <= m_rows && col >= 0 && col <= m_cols;
    }

    // Moves the rows below r up by one, data columns only; Rows stays unchanged.
    void Remove(qint32 r);

    QString Text(qint32 col, qint32 row) const { return cell(col, row).Text; }
    void setText(qint32 col, qint32 row, const QString& v) { cell(col, row).Text = v; }
    QString FontName(qint32 col, qint32 row) const { return cell(col, row).FontName; }
    void setFontName(qint32 col, qint32 row, const QString& v) { cell(col, row).FontName = v; }
    qint16 FontSize(qint32 col, qint32 row) const { return cell(col, row).FontSize; }
    void setFontSize(qint32 col, qint32 row, qint16 v) { cell(col, row).FontSize = v; }
    bool FontBold(qint32 col, qint32 row) const { return cell(col, row).FontBold; }
    void setFontBold(qint32 col, qint32 row, bool v) { cell(col, row).FontBold = v; }
    bool FontItalic(qint32 col, qint32 row) const { return cell(col, row).FontItalic; }
    void setFontItalic(qint32 col, qint32 row, bool v) { cell(col, row).FontItalic = v; }
    bool FontUnderline(qint32 col, qint32 row) const { return cell(col, row).FontUnderline; }
    void setFontUnderline(qint32 col, qint32 row, bool v) { cell(col, row).FontUnderline = v; }
    bool FontStrikethru(qint32 col, qint32 row) const { return cell(col, row).FontStrikethru; }
    void setFontStrikethru(qint32 col, qint32 row, bool v) { cell(col, row).FontStrikethru = v; }
    quint8 TextAlignVertical(qint32 col, qint32 row) const { return cell(col, row).TextAlignVertical; }
    void setTextAlignVertical(qint32 col, qint32 row, quint8 v) { cell(col, row).TextAlignVertical = v; }
    qint32 BackColor(qint32 col, qint32 row) const { return cell(col, row).BackColor; }
    void setBackColor(qint32 col, qint32 row, qint32 v) { cell(col, row).BackColor = v; }
    qint32 ForeColor(qint32 col, qint32 row) const { return cell(col, row).ForeColor; }
    void setForeColor(qint32 col, qint32 row, qint32 v) { cell(col, row).ForeColor = v; }
    quint8 Style(qint32 col, qint32 row) const { return cell(col, row).Style; }
    void setStyle(qint32 col, qint32 row, quint8 v) { cell(col, row).Style = v; }
    qint16 Value(qint32 col, qint32 row) const { return cell(col, row).Value; }
    void setValue(qint32 col, qint32 row, qint16 v) { cell(col, row).Value = v; }

private:
    static CellRecord newCell(qint32 col, qint32 row);
    void checkIndex(qint32 col, qint32 row) const;

    qint32 m_rows = 0;
    qint32 m_cols = 0;
    std::vector<std::vector<CellRecord>> m_cells; // one array of cells per row
};

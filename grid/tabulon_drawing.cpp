// Drawing of the grid into the retained image of its surface (picGrid): cell
// geometry, cells, rows, grid lines, the black frame of the data block, the inverted
// selection and the focus rectangle. Every routine here stays inside the image and
// the model's arrays, whatever it is given: painting never fails.

#include "grid/tabulon.h"

#include "grid/edge_drawing.h"
#include "grid/tabulon_colour.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb SurfaceGrey = 0xFFC0C0C0;
constexpr QRgb Black = 0xFF000000;
constexpr int DotRun = 3; // a dotted grid line: runs of 3 pixels drawn, 3 left out
constexpr int CheckBoxSize = 15;
constexpr qint16 CheckBoxMask = 4;

// One axis of a cell's position: pos moves from the span of first to that of target,
// past each span (sizeOf(i) wide) and its gap. True when pos lies beyond last (the
// surface's last pixel) before target is reached.
template <typename SizeOf>
bool advanceToSpan(qint32& pos, qint32 first, qint32 target, qint32 last, qint32 gap, SizeOf sizeOf)
{
    for (qint32 i = first; i <= target; ++i) {
        if (pos > last)
            return true;
        if (i < target)
            pos += sizeOf(i) + gap;
    }
    return false;
}

} // namespace

// ---- pixel primitives ------------------------------------------------------------------

QRgb tabulon::rgbOf(qint32 colour) const
{
    return tabulon_colour::To_Rgb(colour, palette()) | 0xFF000000u;
}

// Header texts keep the active colours in a disabled grid, so that its columns stay
// readable; the data cells take the disabled look.
QRgb tabulon::headerRgbOf(qint32 colour) const
{
    QPalette active = palette();
    active.setCurrentColorGroup(QPalette::Active);
    return tabulon_colour::To_Rgb(colour, active) | 0xFF000000u;
}

qint32 tabulon::rowH(qint32 row) const
{
    return (row >= 0 && size_t(row) < m_rowHeight.size()) ? m_rowHeight[size_t(row)] : 0;
}

qint32 tabulon::colW(qint32 col) const
{
    return (col >= 0 && size_t(col) < m_colWidth.size()) ? m_colWidth[size_t(col)] : 0;
}

void tabulon::FillRgb(qint32 x, qint32 y, qint32 w, qint32 h, QRgb rgb)
{
    const qint64 x1 = std::max<qint64>(x, 0);
    const qint64 y1 = std::max<qint64>(y, 0);
    const qint64 x2 = std::min<qint64>(qint64(x) + w, surfaceWidth());
    const qint64 y2 = std::min<qint64>(qint64(y) + h, surfaceHeight());
    if (x1 >= x2 || y1 >= y2)
        return;
    for (qint64 yy = y1; yy < y2; ++yy) {
        auto* line = reinterpret_cast<QRgb*>(m_surface.scanLine(int(yy)));
        std::fill(line + x1, line + x2, rgb);
    }
}

void tabulon::FillArea(qint32 x, qint32 y, qint32 w, qint32 h, qint32 colour)
{
    FillRgb(x, y, w, h, rgbOf(colour));
}

// Horizontal and vertical lines from the first point up to, not including, the last;
// a dotted line keeps its pattern from the first point, also where it is clipped.
void tabulon::DrawLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 colour, bool dotted)
{
    const QRgb rgb = rgbOf(colour);
    auto drawn = [dotted](qint64 n) { return !dotted || (n / DotRun) % 2 == 0; };
    if (y1 == y2) {
        if (y1 < 0 || y1 >= surfaceHeight())
            return;
        auto* line = reinterpret_cast<QRgb*>(m_surface.scanLine(y1));
        if (x2 > x1) {
            for (qint64 x = std::max<qint64>(x1, 0); x < std::min<qint64>(x2, surfaceWidth()); ++x)
                if (drawn(x - x1))
                    line[x] = rgb;
        } else {
            for (qint64 x = std::min<qint64>(x1, surfaceWidth() - 1); x > std::max<qint64>(x2, -1); --x)
                if (drawn(x1 - x))
                    line[x] = rgb;
        }
    } else if (x1 == x2) {
        if (x1 < 0 || x1 >= surfaceWidth())
            return;
        auto pixel = [this, x1](qint64 y) -> QRgb& {
            return reinterpret_cast<QRgb*>(m_surface.scanLine(int(y)))[x1];
        };
        if (y2 > y1) {
            for (qint64 y = std::max<qint64>(y1, 0); y < std::min<qint64>(y2, surfaceHeight()); ++y)
                if (drawn(y - y1))
                    pixel(y) = rgb;
        } else {
            for (qint64 y = std::min<qint64>(y1, surfaceHeight() - 1); y > std::max<qint64>(y2, -1); --y)
                if (drawn(y1 - y))
                    pixel(y) = rgb;
        }
    }
}

void tabulon::DrawBox(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 colour)
{
    DrawLine(x1, y1, x2, y1, colour);
    DrawLine(x1, y2, x2, y2, colour);
    DrawLine(x1, y1, x1, y2, colour);
    DrawLine(x2, y1, x2, y2, colour);
}

// Inverting twice restores the pixels: the selection picture needs no flag.
void tabulon::InvertRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, surfaceWidth());
    y2 = std::min(y2, surfaceHeight());
    for (qint32 y = y1; y < y2; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_surface.scanLine(y));
        for (qint32 x = x1; x < x2; ++x)
            line[x] ^= 0x00FFFFFFu;
    }
}

// A dotted rectangle drawn by inversion, every other pixel of its outline; drawing
// it a second time at the same place takes it off.
void tabulon::DrawFocusRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    auto toggle = [this](qint32 x, qint32 y) {
        if ((x + y) % 2 == 0 && x >= 0 && y >= 0 && x < surfaceWidth() && y < surfaceHeight())
            reinterpret_cast<QRgb*>(m_surface.scanLine(y))[x] ^= 0x00FFFFFFu;
    };
    for (qint32 x = x1; x < x2; ++x) {
        toggle(x, y1);
        if (y2 - 1 > y1)
            toggle(x, y2 - 1);
    }
    for (qint32 y = y1 + 1; y < y2 - 1; ++y) {
        toggle(x1, y);
        if (x2 - 1 > x1)
            toggle(x2 - 1, y);
    }
}

QPainter& tabulon::textPainter()
{
    if (!m_painter.isActive() && !m_surface.isNull())
        m_painter.begin(&m_surface);
    return m_painter;
}

void tabulon::endTextPainter()
{
    if (m_painter.isActive())
        m_painter.end();
}

// The surface shows the retained image at its next paint.
void tabulon::refreshSurface()
{
    endTextPainter();
    viewport()->update();
}

void tabulon::PaintScrollCorner()
{
    const bool barsShown = !scrVertical->isHidden() && !scrHorizontal->isHidden();
    if (barsShown || (m_hScrollNeeded && m_vScrollNeeded))
        FillRgb(surfaceWidth() - 20, surfaceHeight() - 20, 20, 20, SurfaceGrey);
}

// ---- geometry ----------------------------------------------------------------------------

tabulon::CellPos tabulon::GetCellPos(qint32 row, qint32 col)
{
    const qint32 g = m_cellGap;
    CellPos p{false, m_rowHeader ? colW(0) + g + 1 : 1, m_colHeader ? rowH(0) + g + 1 : 1};
    const bool rowBeyond = advanceToSpan(p.y, m_topRow, row, surfaceHeight() - 1, g,
                                         [this](qint32 r) { return rowH(r); });
    const bool colBeyond = advanceToSpan(p.x, m_leftCol, col, surfaceWidth() - 1, g,
                                         [this](qint32 c) { return colW(c); });
    p.beyond = rowBeyond || colBeyond;
    m_cellGap = m_showGrid ? 1 : 0;
    return p;
}

// ---- cells -------------------------------------------------------------------------------

// Edges and frames land on the retained image through this fill.
edge_drawing::FillFn tabulon::surfaceFill()
{
    return [this](int fx, int fy, int fw, int fh, QRgb rgb) { FillRgb(fx, fy, fw, fh, rgb); };
}

void tabulon::DrawEdgeOnSurface(qint32 x1, qint32 y1, qint32 x2, qint32 y2, int border, int sides)
{
    edge_drawing::Draw_Edge(surfaceFill(), x1, y1, x2, y2, border, sides);
}

void tabulon::DrawButtonCell(qint32 x, qint32 y, qint32 w, qint32 h, qint16 state)
{
    FillRgb(x, y, w, h, SurfaceGrey);
    using namespace edge_drawing;
    if (state == 0) {
        DrawEdgeOnSurface(x, y, x + w, y + h, RaisedInner, TopLeft);
        DrawEdgeOnSurface(x, y, x + w, y + h, RaisedOuter, BottomRight);
    } else if (state == -1) {
        DrawEdgeOnSurface(x, y, x + w, y + h, SunkenInner, TopLeft);
        DrawEdgeOnSurface(x, y, x + w, y + h, SunkenOuter, BottomRight);
    }
}

// A check box of `size` pixels square. Its outer ring stands out from the cell
// colour on every side, so the box never looks open on a white cell.
void tabulon::DrawCheckBox(qint32 x, qint32 y, qint32 size, bool checked, QRgb cellRgb)
{
    FillRgb(x, y, size, size, 0xFFFFFFFF);
    edge_drawing::Draw_Check_Box_Frame(surfaceFill(), x, y, x + size, y + size, cellRgb);
    if (!checked)
        return;
    constexpr qint32 SmallestTickedBox = 13; // the tick and the 2-pixel frame
    if (size < SmallestTickedBox) {
        FillRgb(x + 3, y + 3, size - 6, size - 6, Black);
        return;
    }
    // The tick: down three pixels from the left, then up to the right, 3 pixels thick.
    for (qint32 i = 0; i < 7; ++i) {
        const qint32 px = x + 4 + i;
        const qint32 py = y + (i < 3 ? 6 + i : 10 - i);
        FillRgb(px, py, 1, 3, Black);
    }
}

QString tabulon::cellDisplayText(qint32 row, qint32 col) const
{
    if (m_recordsetBound && row >= 1 && col >= 1) {
        if (!m_recordset)
            return QString();
        const QModelIndex index = m_recordset->index(row - 1, col - 1);
        if (!index.isValid())
            return QString();
        const QVariant v = m_recordset->data(index, Qt::DisplayRole);
        return v.isNull() ? QString() : v.toString();
    }
    return m_store.cell(col, row).Text;
}

void tabulon::DrawCell(qint32 row, qint32 col, qint32 x, qint32 y, qint32 w, qint32 h)
{
    if (!m_store.contains(col, row) || row > m_rows || col > m_cols)
        return;
    const CellRecord& cell = m_store.cell(col, row);
    const qint32 cellBackColour = cell.BackColor < 0 ? m_backColor : cell.BackColor;
    if (cell.Style == 1) {
        if (m_fixedStyle == Fixed3D)
            DrawButtonCell(x, y, w + 1, h + 1, cell.Value);
        else
            FillArea(x, y, w, h, m_backColorFixed);
    } else {
        FillArea(x, y, w, h, cellBackColour);
    }
    const QString text = cellDisplayText(row, col);
    const bool dataCell = row != 0 && col != 0;
    const bool checkBoxColumn = size_t(col) < m_colMask.size() && m_colMask[size_t(col)] == CheckBoxMask;
    if (dataCell && checkBoxColumn) {
        // The box stays inside its cell, one pixel below the top: a box reaching the
        // grid line below would lose its bottom edge to the line (or to the next row's
        // fill) drawn after it.
        const qint32 left = qint32(std::nearbyint(double(w) / 2.0 + x - 7));
        const qint32 size = std::min<qint32>(CheckBoxSize, h - 1);
        DrawCheckBox(left, y + 1, size, text == QLatin1String("1"), rgbOf(cellBackColour));
        return;
    }
    if (text.isEmpty())
        return;
    DrawCellText(cell, row, col, text, x, y, w, h);
}

void tabulon::DrawCellText(const CellRecord& cell, qint32 row, qint32 col, const QString& text,
                           qint32 x, qint32 y, qint32 w, qint32 h)
{
    const bool dataCell = row != 0 && col != 0;
    QFont font = dataCell ? m_font : m_fontFixed;
    if (!cell.FontName.isEmpty()) {
        font = QFont(cell.FontName);
        font.setPointSize(std::max<qint16>(cell.FontSize, 1));
        font.setBold(cell.FontBold);
        font.setItalic(cell.FontItalic);
        font.setUnderline(cell.FontUnderline);
        font.setStrikeOut(cell.FontStrikethru);
    }
    const qint32 colour = dataCell ? (cell.ForeColor < 0 ? m_foreColor : cell.ForeColor) : m_foreColorFixed;

    int flags = Qt::TextSingleLine;
    const qint16 align = size_t(col) < m_colAlign.size() ? m_colAlign[size_t(col)] : 0;
    flags |= align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
    flags |= cell.TextAlignVertical == 1 ? Qt::AlignVCenter
           : cell.TextAlignVertical == 2 ? Qt::AlignBottom : Qt::AlignTop;

    const QRect rect(x + 2, y, w - 4, h);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QPainter& p = textPainter();
    if (!p.isActive())
        return;
    p.setClipRect(rect);
    p.setFont(font);
    p.setPen(QColor::fromRgb(dataCell ? rgbOf(colour) : headerRgbOf(colour)));
    p.drawText(rect, flags, text);
    p.setClipping(false);
}

// ---- rows, columns, the whole grid ------------------------------------------------------

void tabulon::DrawRow(qint32 lThisRow, qint32 Y, bool)
{
    if (lThisRow < 0 || lThisRow > m_rows)
        return;
    m_cellGap = m_showGrid ? 1 : 0;
    const qint32 g = m_cellGap;
    const qint32 h = rowH(lThisRow);
    qint32 x = 1;
    if (m_rowHeader) {
        DrawCell(lThisRow, 0, 1, Y, colW(0), h);
        x += colW(0) + g;
    }
    m_hScrollNeeded = m_leftCol > 1;
    for (qint32 c = m_leftCol; c <= m_cols; ++c) {
        DrawCell(lThisRow, c, x, Y, colW(c), h);
        x += colW(c) + g;
        if (x > surfaceWidth() - 1) {
            m_hScrollNeeded = true;
            break;
        }
    }
    m_drawnRight = std::min(x - 1, surfaceWidth() - 1);
}

void tabulon::DrawCol(qint32 lThisCol, qint32 X, bool bDrawHeader)
{
    if (lThisCol < 0 || lThisCol > m_cols)
        return;
    m_cellGap = m_showGrid ? 1 : 0;
    const qint32 g = m_cellGap;
    const qint32 w = colW(lThisCol);
    qint32 y = 1;
    if (m_colHeader) {
        if (bDrawHeader)
            DrawCell(0, lThisCol, X, 1, w, rowH(0));
        y += rowH(0) + g;
    }
    m_vScrollNeeded = m_topRow > 1;
    for (qint32 r = m_topRow; r <= m_rows; ++r) {
        DrawCell(r, lThisCol, X, y, w, rowH(r));
        y += rowH(r) + g;
        if (y > surfaceHeight()) {
            m_vScrollNeeded = true;
            break;
        }
    }
    m_drawnBottom = std::min(y - 1, surfaceHeight() - 1);
}

void tabulon::PaintGrid(bool drawHeaderRow)
{
    if (m_surface.isNull())
        return;
    m_cellGap = m_showGrid ? 1 : 0;
    const qint32 g = m_cellGap;
    const qint32 lastX = surfaceWidth() - 1;
    const qint32 lastY = surfaceHeight() - 1;
    qint32 y = 1;
    m_drawnBottom = 0;
    if (m_colHeader) {
        if (drawHeaderRow)
            DrawRow(0, 1);
        y = rowH(0) + g + 1;
        m_drawnBottom = rowH(0) + 1;
    }
    for (qint32 r = m_topRow; r <= m_rows; ++r) {
        DrawRow(r, y);
        y += rowH(r) + g;
        if (y > lastY || r == m_rows) {
            m_drawnBottom = y - 1;
            break;
        }
    }
    if (m_drawnBottom < lastY) {
        m_vScrollNeeded = m_topRow > 1;
    } else {
        m_drawnBottom = lastY;
        m_vScrollNeeded = true;
    }
    if (m_drawnRight < lastX) {
        m_hScrollNeeded = m_leftCol > 1;
    } else {
        m_drawnRight = lastX;
        m_hScrollNeeded = true;
    }
    FillArea(1, m_drawnBottom + 1, surfaceWidth() - 1, surfaceHeight() - 1, m_backColorBkg);
    FillArea(m_drawnRight + 1, 1, surfaceWidth(), surfaceHeight() - 1, m_backColorBkg);
    if (m_rows > 0) {
        DrawGridLines();
        HilightSelection(m_row1, m_col1, m_row2, m_col2);
        HilightSelection(m_row1, m_col1, m_row1, m_col1);
        if (!GetCellPos(m_row, m_col).beyond)
            ShowCurrentCell();
    }
    BuildColBoundaries();
    UpdatePageSteps();
    endTextPainter();
}

// ---- page steps ----------------------------------------------------------------------------

// How many spans from `first` on lie wholly between `start` and the pixel `last`, each
// span sizeOf(i) wide with a gap after it; past `count` the spans repeat the last one,
// so that the page stays a screenful near the end. At least 1.
template <typename SizeOf>
qint32 tabulon::spansThatFit(qint32 start, qint32 first, qint32 count, qint32 last, SizeOf sizeOf) const
{
    const qint32 g = m_cellGap;
    qint32 pos = start;
    qint32 fitted = 0;
    for (qint32 i = first; i <= count; ++i) {
        if (pos + sizeOf(i) - 1 > last)
            return std::max(fitted, 1);
        pos += sizeOf(i) + g;
        ++fitted;
    }
    const qint32 step = sizeOf(std::max(count, 1)) + g;
    const qint32 remaining = last - pos + 1;
    if (step > 0 && remaining > 0)
        fitted += (remaining + g) / step;
    return std::max(fitted, 1);
}

// A click in a bar's trough moves by one page: the rows (columns) shown wholly, above
// (left of) the other bar when that is shown. Recomputed at every repaint, so that the
// page follows the grid's size, row heights and column widths.
void tabulon::UpdatePageSteps()
{
    const bool hBar = m_hScrollNeeded || !scrHorizontal->isHidden();
    const bool vBar = m_vScrollNeeded || !scrVertical->isHidden();
    const qint32 g = m_cellGap;
    const qint32 top = m_colHeader ? rowH(0) + g + 1 : 1;
    const qint32 left = m_rowHeader ? colW(0) + g + 1 : 1;
    const qint32 bottom = surfaceHeight() - 1 - (hBar ? scrHorizontal->height() : 0);
    const qint32 right = surfaceWidth() - 1 - (vBar ? scrVertical->width() : 0);
    m_pageRows = spansThatFit(top, m_topRow, m_rows, bottom, [this](qint32 r) { return rowH(r); });
    m_pageCols = spansThatFit(left, m_leftCol, m_cols, right, [this](qint32 c) { return colW(c); });
    scrVertical->setPageStep(m_pageRows);
    scrHorizontal->setPageStep(m_pageCols);
}

// ---- lines and frames -------------------------------------------------------------------

void tabulon::DrawGridLines(std::optional<qint32> r1o, std::optional<qint32> c1o,
                            std::optional<qint32> r2o, std::optional<qint32> c2o)
{
    const qint32 r1 = r1o.value_or(m_topRow), c1 = c1o.value_or(m_leftCol);
    const qint32 r2 = r2o.value_or(m_rows), c2 = c2o.value_or(m_cols);
    if (m_showGrid) {
        const bool dotted = !m_gridSolid;
        const CellPos p1 = GetCellPos(r1, c1);
        const CellPos p2 = GetCellPos(r2, c2);
        const qint32 g = m_cellGap;
        qint32 x = m_rowHeader ? colW(0) + g : 0;
        for (qint32 c = c1; c <= c2; ++c) {
            x += colW(c) + g;
            if (x > surfaceWidth())
                break;
            DrawLine(x, p1.y, x, p2.y + rowH(r2), m_gridLineColor, dotted);
        }
        qint32 y = m_colHeader ? rowH(0) + g : 0;
        for (qint32 r = r1; r <= r2; ++r) {
            y += rowH(r) + g;
            if (y > surfaceHeight())
                break;
            DrawLine(p1.x, y, p2.x + colW(c2), y, m_gridLineColor, dotted);
        }
    }
    DrawRangeFrame(r1, c1, r2, c2);
    PaintScrollCorner();
}

void tabulon::DrawRangeFrame(std::optional<qint32> r1o, std::optional<qint32> c1o,
                             std::optional<qint32> r2o, std::optional<qint32> c2o)
{
    const qint32 r1 = r1o.value_or(m_topRow), c1 = c1o.value_or(m_leftCol);
    const qint32 r2 = r2o.value_or(m_rows), c2 = c2o.value_or(m_cols);
    const CellPos p1 = GetCellPos(r1, c1);
    const CellPos p2 = GetCellPos(r2, c2);
    const qint32 w2 = colW(c2), h2 = rowH(r2);
    const bool flat = m_fixedStyle == Flat;
    if (flat)
        DrawLine(p1.x, p1.y, p2.x + w2, p1.y, 0);
    DrawLine(p1.x, p2.y + h2, p2.x + w2, p2.y + h2, 0);
    if (!m_rowHeader)
        DrawLine(p1.x, p1.y, p1.x, p2.y + h2, 0);
    DrawLine(p2.x + w2, p1.y, p2.x + w2, p2.y + h2, 0);
    if (flat)
        DrawBox(p1.x, p1.y - rowH(r1) - 1, p2.x + w2, p1.y, 0);
}

void tabulon::HilightSelection(std::optional<qint32> r1o, std::optional<qint32> c1o,
                               std::optional<qint32> r2o, std::optional<qint32> c2o)
{
    const qint32 r1 = r1o.value_or(m_row1), c1 = c1o.value_or(m_col1);
    const qint32 r2 = r2o.value_or(m_row2), c2 = c2o.value_or(m_col2);
    if (m_rows <= 0 || m_cols <= 0)
        return;
    if (r1 < 0 || r2 < 0 || c1 < 0 || c2 < 0 || r1 > m_rows || r2 > m_rows || c1 > m_cols || c2 > m_cols)
        return;
    if ((r1 < m_topRow && r2 < m_topRow) || (c1 < m_leftCol && c2 < m_leftCol))
        return;
    const CellPos p1 = GetCellPos(r1, c1);
    const CellPos p2 = GetCellPos(r2, c2);
    const qint32 minCol = std::min(c1, c2), maxCol = std::max(c1, c2);
    const qint32 minRow = std::min(r1, r2), maxRow = std::max(r1, r2);
    qint32 left = (c1 <= c2 ? p1.x : p2.x);
    qint32 right = (c1 <= c2 ? p2.x : p1.x) + colW(maxCol);
    qint32 top = (r1 <= r2 ? p1.y : p2.y);
    qint32 bottom = (r1 <= r2 ? p2.y : p1.y) + rowH(maxRow);
    if (minCol > m_leftCol)
        left -= 2;
    if (minRow > m_topRow)
        top -= 2;
    if (m_showGrid) {
        right += 2;
        bottom += 2;
    }
    InvertRect(left, top, right, bottom);
    PaintScrollCorner();
    refreshSurface();
}

// ---- the current cell --------------------------------------------------------------------

void tabulon::ShowCurrentCell(std::optional<qint32> rowo, std::optional<qint32> colo)
{
    if (m_rows <= 0 || m_cols <= 0)
        return;
    const qint32 row = rowo.value_or(m_row), col = colo.value_or(m_col);
    if (row >= m_topRow && col >= m_leftCol && row <= m_rows && col <= m_cols) {
        const CellPos p = GetCellPos(row, col);
        if (!p.beyond) {
            const qint32 w = colW(col), h = rowH(row);
            DrawFocusRect(p.x, p.y, p.x + w, p.y + h);
            // The surface lies at (2, 2) of the control: the editor sits one pixel
            // right of the cell's left edge and level with its top.
            txtEdit->setGeometry(p.x + 3, p.y + 2, std::max(w - 3, 0), h);
            if (m_editOpen && !m_editInList) {
                txtEdit->show();
                txtEdit->raise();
                if (m_selectText)
                    txtEdit->selectAll();
            } else {
                if (!txtEdit->isHidden()) {
                    hideEditor();
                    raiseAfterEdit();
                }
                txtEdit->lower();
            }
        }
    }
    refreshSurface();
}

// The current cell drawn afresh with the frame lines, after an edit has ended.
void tabulon::RedrawCurrentCell()
{
    if (m_row < 0 || m_col < 0 || m_row > m_rows || m_col > m_cols)
        return;
    const CellPos p = GetCellPos(m_row, m_col);
    DrawCell(m_row, m_col, p.x, p.y, colW(m_col), rowH(m_row));
    DrawRangeFrame();
}

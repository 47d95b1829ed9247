// The mouse on the surface: making a cell current, selecting blocks by press, Shift
// press, drag or header press, sizing columns by dragging their right edge in the
// header row, toggling check-box cells, and the double click that opens the editor.
// The grid handles the mouse first, then raises the event of the same name.

#include "grid/tabulon.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint16 CheckBoxMask = 4;
constexpr qint16 SizingPointer = 9;
constexpr qint16 Pressed = -1;
constexpr int DragRepeatMs = 50;
constexpr qint32 NarrowestDraggedWidth = 10;

bool leftWithShift(qint16 button, qint16 shift)
{
    return (button & 1) && (shift & 1);
}

// The row or column whose span holds pos, one axis of the hit test: 0 within the
// header span (0 … start), -1 before it or past the last span. The spans follow each
// other from start, each sizeOf(i) wide with gap after it, from first to last.
template <typename SizeOf>
qint32 indexAt(float pos, qint32 start, qint32 first, qint32 last, qint32 gap, SizeOf sizeOf)
{
    if (pos > 0 && pos <= start)
        return 0;
    qint64 edge = start;
    for (qint32 i = first; i <= last; ++i) {
        if (pos >= edge && pos <= edge + sizeOf(i))
            return i;
        edge += sizeOf(i) + gap;
    }
    return -1;
}

} // namespace

qint16 tabulon::buttonCode(Qt::MouseButtons b)
{
    return qint16(((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0)
                  | ((b & Qt::MiddleButton) ? 4 : 0));
}

// The grid handles the mouse first, then tells the host with the event of the same name.
template <typename Handler, typename Event>
void tabulon::handleMouse(QMouseEvent* e, Qt::MouseButtons buttons, Handler handler, Event hostEvent)
{
    qint16 button = buttonCode(buttons);
    qint16 shift = shiftCode(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    (this->*handler)(button, shift, x, y);
    emit(this->*hostEvent)(button, shift, x, y);
}

void tabulon::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    handleMouse(e, e->button(), &tabulon::DoMouseDown, &tabulon::MouseDown);
}

void tabulon::mouseMoveEvent(QMouseEvent* e)
{
    handleMouse(e, e->buttons(), &tabulon::DoMouseMove, &tabulon::MouseMove);
}

void tabulon::mouseReleaseEvent(QMouseEvent* e)
{
    handleMouse(e, e->button(), &tabulon::DoMouseUp, &tabulon::MouseUp);
}

// A double click opens the editor on a data cell; no DblClick event is raised. Its
// second press gets no press handling.
void tabulon::mouseDoubleClickEvent(QMouseEvent*)
{
    DoDblClick();
}

// ---- hit test ------------------------------------------------------------------------------

// The column under X: 0 for the row-header column, -1 left of the surface or beyond
// the last column. The scan does not stop at the visible edge.
qint32 tabulon::ColFromX(float X) const
{
    const qint32 g = m_showGrid ? 1 : 0;
    const qint32 start = m_rowHeader ? colW(0) + g + 1 : 1;
    return indexAt(X, start, m_leftCol, m_cols, g, [this](qint32 c) { return colW(c); });
}

qint32 tabulon::RowFromY(float Y) const
{
    const qint32 g = m_showGrid ? 1 : 0;
    const qint32 start = m_colHeader ? rowH(0) + g + 1 : 1;
    return indexAt(Y, start, m_topRow, m_rows, g, [this](qint32 r) { return rowH(r); });
}

// ---- selection picture and header buttons ------------------------------------------------

// The block inverted, then its anchor inverted back; a second call takes it off.
void tabulon::InvertSelectionPicture()
{
    HilightSelection(m_row1, m_col1, m_row2, m_col2);
    HilightSelection(m_row1, m_col1, m_row1, m_col1);
}

// A header cell drawn again where it shows, with its pressed state.
void tabulon::DrawHeaderCell(qint32 row, qint32 col)
{
    if ((row == 0 && !m_colHeader) || (col == 0 && !m_rowHeader) || !m_store.contains(col, row))
        return;
    qint32 x = 1, y = 1;
    if (col >= 1) {
        const CellPos p = GetCellPos(m_topRow, col);
        if (col < m_leftCol || p.beyond)
            return;
        x = p.x;
    }
    if (row >= 1) {
        const CellPos p = GetCellPos(row, m_leftCol);
        if (row < m_topRow || p.beyond)
            return;
        y = p.y;
    }
    DrawCell(row, col, x, y, colW(col), rowH(row));
    refreshSurface();
}

void tabulon::PressHeader(qint32 row, qint32 col)
{
    if (!m_store.contains(col, row))
        return;
    m_store.cell(col, row).Value = Pressed;
    DrawHeaderCell(row, col);
}

// The corner and the headers of the selected rows and columns come up again.
void tabulon::ReleasePressedHeaders()
{
    auto release = [this](qint32 row, qint32 col) {
        if (m_store.contains(col, row) && m_store.cell(col, row).Value == Pressed) {
            m_store.cell(col, row).Value = 0;
            DrawHeaderCell(row, col);
        }
    };
    release(0, 0);
    for (qint32 c = std::min(m_col1, m_col2); c <= std::max(m_col1, m_col2); ++c)
        release(0, c);
    for (qint32 r = std::min(m_row1, m_row2); r <= std::max(m_row1, m_row2); ++r)
        release(r, 0);
}

// ---- press -------------------------------------------------------------------------------------

void tabulon::DoMouseDown(qint16 Button, qint16 Shift, float X, float Y)
{
    m_mouseIsDown = true;
    const bool sizing = m_mousePointer == SizingPointer && m_sizingBoundary >= 1
                        && size_t(m_sizingBoundary) <= m_colBoundaries.size();
    qint32 r = -1, c = -1;
    if (sizing) {
        picSizer->setGeometry(int(std::lround(X)) + 2, 0, 2, height());
        picSizer->show();
        picSizer->raise();
        m_sizingCol = true;
    } else {
        ReleasePressedHeaders();
        const bool bothBars = !scrVertical->isHidden() && !scrHorizontal->isHidden();
        if (bothBars && X > scrVertical->x() - 2 && Y > scrHorizontal->y() - 2)
            return; // the square between the bars
        r = RowFromY(Y);
        c = ColFromX(X);
        m_headerClick = r < 1 || c < 1;
        // Whatever the press does, an open edit ends first with its text kept, while
        // the current cell is still the edited one.
        EndEditBeforeMove();
        if (r >= 1 && c >= 1)
            PressOnDataCell(Button, Shift, r, c);
        else if (r >= 0 && c >= 0 && !leftWithShift(Button, Shift))
            PressOnHeader(r, c);
    }
    CloseVisibleEditor();
    HideLookupList();
    PlaceCellButtons();
    if (r >= 1 && c >= 1 && m_col >= 0 && m_col <= m_cols && m_colMask[size_t(m_col)] == CheckBoxMask) {
        ToggleCheckBox();
        raiseAfterEdit();
    }
}

void tabulon::PressOnDataCell(qint16 Button, qint16 Shift, qint32 r, qint32 c)
{
    // A cell partly behind a scroll bar is scrolled into view by one step.
    const CellPos p = GetCellPos(r, c);
    const qint32 rightLimit = scrVertical->isHidden() ? surfaceWidth() : scrVertical->x() - 2;
    const qint32 bottomLimit = scrHorizontal->isHidden() ? surfaceHeight() : scrHorizontal->y() - 2;
    if (p.x + colW(c) > rightLimit && scrHorizontal->value() < scrHorizontal->maximum())
        scrHorizontal->setValue(scrHorizontal->value() + 1);
    if (p.y + rowH(r) > bottomLimit && scrVertical->value() < scrVertical->maximum())
        scrVertical->setValue(scrVertical->value() + 1);

    if (leftWithShift(Button, Shift)) {
        InvertSelectionPicture();
        m_row2 = r;
        m_col2 = c;
        InvertSelectionPicture();
        return;
    }
    if (BlockSelected())
        InvertSelectionPicture();
    m_row1 = m_row2 = r;
    m_col1 = m_col2 = c;
    if (r != m_row || c != m_col) {
        ShowCurrentCell(); // the focus rectangle off the old cell
        m_row = r;
        m_col = c;
        ShowCurrentCell();
    }
}

// A press on a column header, a row header or the corner picks whole columns, whole
// rows or everything, as the selection mode allows.
void tabulon::PressOnHeader(qint32 r, qint32 c)
{
    if (BlockSelected())
        InvertSelectionPicture();
    ShowCurrentCell(); // the focus rectangle off
    if (m_allowSelection && m_rows >= 1 && m_cols >= 1) {
        if (r == 0 && c >= 1 && m_selectionMode == SelectionByCol) {
            PressHeader(0, c);
            m_row1 = 1;
            m_row2 = m_rows;
            m_col1 = m_col2 = c;
            m_headerColPress = true;
        } else if (c == 0 && r >= 1 && m_selectionMode == SelectionByRow) {
            PressHeader(r, 0);
            m_row1 = m_row2 = r;
            m_col1 = 1;
            m_col2 = m_cols;
            m_headerRowPress = true;
        } else if (r == 0 && c == 0 && m_selectionMode == SelectionFree) {
            for (qint32 i = 1; i <= m_cols; ++i)
                PressHeader(0, i);
            for (qint32 j = 1; j <= m_rows; ++j)
                PressHeader(j, 0);
            m_row1 = m_col1 = 1;
            m_row2 = m_rows;
            m_col2 = m_cols;
            m_headerColPress = m_headerRowPress = true;
        }
    }
    InvertSelectionPicture();
    m_row = m_row1;
    m_col = m_col1;
    ShowCurrentCell();
}

// ---- move --------------------------------------------------------------------------------------

void tabulon::DoMouseMove(qint16 Button, qint16 Shift, float X, float Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    if (m_sizingCol) {
        const qint32 limit = scrVertical->isHidden() ? surfaceWidth() : scrVertical->x() - 2 - 1;
        if (X <= limit)
            picSizer->move(int(std::lround(X)) + 2, 0);
        return;
    }
    if (m_mouseIsDown && m_allowSelection && m_selectionMode == SelectionFree) {
        if (!m_headerColPress && !m_headerRowPress)
            DragSelection(X, Y);
        return;
    }
    TrackSizingPointer(X, Y);
}

// The moving corner of the block follows the pointer; held outside the cells, the
// grid scrolls one row or column per step, repeated while the button stays down.
void tabulon::DragSelection(float X, float Y)
{
    if (m_rows < 1 || m_cols < 1)
        return;
    m_dragX = X;
    m_dragY = Y;
    qint32 r = RowFromY(Y), c = ColFromX(X);
    bool outside = false, repaint = false;
    // The surface's own top and left pixel rows lie outside every cell as well.
    if (Y <= 0 || r == 0) {
        if (scrVertical->value() > 1)
            scrVertical->setValue(scrVertical->value() - 1);
        r = m_topRow;
        outside = repaint = true;
    }
    if (X <= 0 || c == 0) {
        if (scrHorizontal->value() > 1)
            scrHorizontal->setValue(scrHorizontal->value() - 1);
        c = m_leftCol;
        outside = repaint = true;
    }
    if (c < 0)
        c = m_cols; // past the last column: towards that edge
    if (X > surfaceWidth()) {
        if (scrHorizontal->value() < scrHorizontal->maximum()) {
            scrHorizontal->setValue(scrHorizontal->value() + 1);
            repaint = true;
        }
        outside = true;
    }
    if (r < 0)
        r = m_rows; // below the last row: towards that edge
    if (Y > surfaceHeight()) {
        if (scrVertical->value() < scrVertical->maximum()) {
            scrVertical->setValue(scrVertical->value() + 1);
            repaint = true;
        }
        outside = true;
    }
    if (r != m_row2 || c != m_col2) {
        InvertSelectionPicture();
        m_row2 = r;
        m_col2 = c;
        InvertSelectionPicture();
        repaint = true;
    }
    if (repaint)
        refreshSurface();
    if (outside) {
        if (!m_dragRepeat) {
            m_dragRepeat = new QTimer(this);
            m_dragRepeat->setSingleShot(true);
            m_dragRepeat->setInterval(DragRepeatMs);
            connect(m_dragRepeat, &QTimer::timeout, this, [this] {
                if (m_mouseIsDown && !m_sizingCol && m_allowSelection && m_selectionMode == SelectionFree
                    && !m_headerColPress && !m_headerRowPress)
                    DragSelection(m_dragX, m_dragY);
            });
        }
        m_dragRepeat->start();
    }
}

// Over the header row the pointer shows the sizing arrows near a column's right edge.
void tabulon::TrackSizingPointer(float X, float Y)
{
    // Without AllowUserResizing the edges kept from before must not offer sizing.
    if (!m_allowUserResizing || !m_colHeader || RowFromY(Y) != 0) {
        setSizingPointer(false);
        return;
    }
    m_sizingBoundary = -1;
    for (size_t i = 0; i < m_colBoundaries.size(); ++i) {
        if (std::abs(X - float(m_colBoundaries[i])) < 2) {
            m_sizingBoundary = qint32(i) + 1;
            break;
        }
    }
    setSizingPointer(m_sizingBoundary >= 1);
}

void tabulon::setSizingPointer(bool sizing)
{
    const qint16 pointer = sizing ? SizingPointer : 0;
    if (pointer == m_mousePointer)
        return;
    m_mousePointer = pointer;
    viewport()->setCursor(sizing ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

// ---- release -------------------------------------------------------------------------------------

void tabulon::DoMouseUp(qint16 Button, qint16 Shift, float X, float Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    m_mouseIsDown = m_headerColPress = m_headerRowPress = false;
    picSizer->hide();
    if (m_dragRepeat)
        m_dragRepeat->stop();
    if (!m_sizingCol)
        return;
    m_sizingCol = false;
    const qint32 b = m_sizingBoundary;
    if (b < 1 || size_t(b) > m_colBoundaries.size())
        return;
    const qint32 barLeft = picSizer->x() - 2;
    qint32 w = b < 2 ? barLeft : barLeft - m_colBoundaries[size_t(b) - 2];
    if (w < 0)
        w = NarrowestDraggedWidth;
    const qint32 col = (m_rowHeader && b == 1) ? 0 : m_rowHeader ? b + m_leftCol - 2 : b + m_leftCol - 1;
    if (col < 0 || col > m_cols)
        return;
    setColWidth(col, std::min<qint32>(w, MaxCount));
    PlaceCellButtons();
}

void tabulon::DoDblClick()
{
    if (m_row >= 1 && m_col >= 1 && m_col <= m_cols && m_colMask[size_t(m_col)] != CheckBoxMask && !m_headerClick)
        BeginEdit(32);
}

// The right edges of the row-header column and of the columns from LeftCol on, as far
// as they lie inside the control: the places where a drag sizes a column.
void tabulon::BuildColBoundaries()
{
    if (!m_allowUserResizing)
        return;
    m_colBoundaries.clear();
    qint32 x = 0;
    if (m_rowHeader) {
        x = colW(0);
        m_colBoundaries.push_back(x);
    }
    for (qint32 c = m_leftCol; c <= m_cols; ++c) {
        x += colW(c) + 1;
        if (x > width())
            break;
        m_colBoundaries.push_back(x);
    }
}

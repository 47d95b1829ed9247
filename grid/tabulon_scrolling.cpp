// Layout of the constituent controls, the outer border, the full repaint Refresh and
// the scroll steps that move the first visible row and column.

#include "grid/tabulon.h"

#include "grid/edge_drawing.h"
#include "grid/tabulon_colour.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {

constexpr int BarThickness = 18;
constexpr QRgb SurfaceGrey = 0xFFC0C0C0;
constexpr int WheelRowsPerNotch = 3;

} // namespace

// The surface fills the control inside its border; the bars lie over its right and
// bottom edges and start at their full lengths until Refresh sizes them.
void tabulon::layoutParts()
{
    const int W = width();
    const int H = height();
    scrHorizontal->setGeometry(2, H - 21, std::max(W - 23, 0), BarThickness);
    scrVertical->setGeometry(W - 21, 2, BarThickness, std::max(H - 23, 0));
    const QSize surface(std::max(W - 5, 1), std::max(H - 5, 1));
    if (m_surface.size() != surface) {
        endTextPainter();
        m_surface = QImage(surface, QImage::Format_RGB32);
        m_surface.fill(SurfaceGrey);
    }
}

void tabulon::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    layoutParts();
    Refresh();
    update(); // the border on the control's own surface
}

void tabulon::Refresh()
{
    if (m_batchDepth > 0) {
        m_batchMarked = true;
        return;
    }
    ++m_repaintCount;
    layoutParts();
    m_surface.fill(SurfaceGrey);
    m_cellGap = m_showGrid ? 1 : 0;
    PaintGrid(true);
    const int SW = surfaceWidth();
    const int SH = surfaceHeight();
    if (m_vScrollNeeded) {
        scrVertical->resize(BarThickness, m_hScrollNeeded ? SH - BarThickness : SH);
        scrVertical->show();
        scrVertical->raise();
    } else {
        scrVertical->hide();
    }
    if (m_hScrollNeeded) {
        scrHorizontal->resize(m_vScrollNeeded ? SW - BarThickness : SW, BarThickness);
        scrHorizontal->show();
        scrHorizontal->raise();
    } else {
        scrHorizontal->hide();
    }
    UpdatePageSteps(); // with the bars as they are now shown
    refreshSurface();
}

// The control's own surface: the border round the grid, in the chosen style.
bool tabulon::event(QEvent* e)
{
    if (e->type() == QEvent::Paint) {
        paintBorder();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void tabulon::paintBorder()
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(tabulon_colour::To_Rgb(tabulon_colour::ButtonFace, palette())));
    const edge_drawing::FillFn fill = [&p](int x, int y, int w, int h, QRgb rgb) {
        p.fillRect(x, y, w, h, QColor::fromRgb(rgb));
    };
    edge_drawing::Draw_Border_Style(fill, width(), height(), m_borderStyle);
}

// The surface (picGrid) shows its retained image.
void tabulon::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.drawImage(e->rect(), m_surface, e->rect());
    // Until the next resize lays the surface out, it may be larger than its image.
    const QRegion uncovered = QRegion(e->rect()) - QRegion(m_surface.rect());
    for (const QRect& r : uncovered)
        p.fillRect(r, QColor::fromRgb(SurfaceGrey));
}

// ---- scroll steps -------------------------------------------------------------------------

// An edit open while the grid scrolls, or when the focus leaves the control, is kept:
// the editor's text goes into the cell (an edit in the drop-down list stores nothing).
void tabulon::StoreAndCloseEditor()
{
    if (!m_editOpen)
        return;
    if (!txtEdit->isHidden() && !m_editInList)
        storeEditorText();
    m_editOpen = false;
    m_editInList = false;
    hideEditor();
    HideLookupList();
    RedrawCurrentCell();
    ShowCurrentCell(m_row, m_col);
    raiseAfterEdit();
}

void tabulon::VChange()
{
    StoreAndCloseEditor();
    m_topRow = std::clamp<qint32>(scrVertical->value(), 1, std::max<qint32>(1, m_rows));
    PaintGrid(false);
    refreshSurface();
}

void tabulon::HChange()
{
    StoreAndCloseEditor();
    m_leftCol = std::clamp<qint32>(scrHorizontal->value(), 1, std::max<qint32>(1, m_cols));
    PaintGrid(true);
    refreshSurface();
}

void tabulon::onVerticalBar(int)
{
    VChange();
    CloseVisibleEditor();
    PlaceCellButtons();
    emit Scroll();
}

void tabulon::onHorizontalBar(int)
{
    HChange();
    CloseVisibleEditor();
    PlaceCellButtons();
    emit Scroll();
}

// The wheel moves the vertical bar, a few rows a notch, like the bar's own arrows.
void tabulon::wheelEvent(QWheelEvent* e)
{
    const int notches = e->angleDelta().y() / 120;
    if (notches != 0 && m_rows > 0)
        scrVertical->setValue(scrVertical->value() - notches * WheelRowsPerNotch);
    e->accept();
}

// Enabled is the control's own switch: a host window that disables its children
// changes what the grid shows, not its stored property. The retained surface is
// painted again in the colours of the new state.
void tabulon::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        const bool ownSwitch = !testAttribute(Qt::WA_ForceDisabled);
        if (ownSwitch != m_ownEnabled) {
            m_ownEnabled = ownSwitch;
            notifyChanged("Enabled");
        }
    }
    QAbstractScrollArea::changeEvent(e);
    if (!m_surface.isNull() && (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange))
        Refresh();
}

// ---- repaint batches ---------------------------------------------------------------------

void tabulon::BeginRepaintBatch()
{
    ++m_batchDepth;
}

// The end of the outermost batch repaints, when a repaint was asked for inside it.
void tabulon::EndRepaintBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_batchMarked)
        return;
    m_batchMarked = false;
    Refresh();
}

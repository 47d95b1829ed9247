// Appearance properties (colours, header style, fonts, border, mouse pointer,
// selection switches) and the binding of the grid to a host's item model.

#include "grid/tabulon.h"

#include <QAbstractItemModel>
#include <QLineEdit>

namespace {

// The platform's mouse-pointer numbers and the nearest cursor.
Qt::CursorShape cursorFor(qint16 pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor; // 0 default, 1 arrow, 4 icon, 99 custom
    }
}

// A host model may hand its rows over in batches: fetch them all, as moving to the
// last record does. Each round fetches at least one row, or the loop ends.
void fetchAllRows(QAbstractItemModel& model, qint32 limit)
{
    for (int round = 0; round <= limit && model.canFetchMore(QModelIndex()); ++round) {
        const int before = model.rowCount();
        model.fetchMore(QModelIndex());
        if (model.rowCount() <= before || model.rowCount() > limit)
            break;
    }
}

} // namespace

void tabulon::setShowGrid(bool v)
{
    m_showGrid = v;
    Refresh();
}

void tabulon::setGridSolid(bool v)
{
    m_gridSolid = v;
    Refresh();
}

void tabulon::setGridLineColor(qint32 v)
{
    setRepaintedProperty(m_gridLineColor, v, "GridLineColor");
}

void tabulon::setBorderStyle(qint32 v)
{
    const qint16 style = toInt16(v, "BorderStyle");
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    update();
    notifyChanged("BorderStyle");
}

void tabulon::setMousePointer(qint32 v)
{
    m_mousePointer = toInt16(v, "MousePointer");
    viewport()->setCursor(cursorFor(m_mousePointer));
    notifyChanged("MousePointer");
}

void tabulon::setAllowSelection(bool v)
{
    m_allowSelection = v;
    notifyChanged("AllowSelection");
}

void tabulon::setBackColor(qint32 v)
{
    setRepaintedProperty(m_backColor, v, "BackColor");
}

void tabulon::setBackColorFixed(qint32 v)
{
    setRepaintedProperty(m_backColorFixed, v, "BackColorFixed");
}

void tabulon::setForeColor(qint32 v)
{
    m_foreColor = v;
    notifyChanged("ForeColor");
}

void tabulon::setForeColorFixed(qint32 v)
{
    setRepaintedProperty(m_foreColorFixed, v, "ForeColorFixed");
}

void tabulon::setFixedStyle(qint32 v)
{
    const qint16 style = toInt16(v, "FixedStyle");
    if (style == m_fixedStyle)
        return;
    m_fixedStyle = style;
    Refresh();
    notifyChanged("FixedStyle");
}

void tabulon::setSelectionMode(qint32 v)
{
    m_selectionMode = toInt16(v, "SelectionMode");
    notifyChanged("SelectionMode");
}

void tabulon::setGridFont(const QFont& f)
{
    setRepaintedProperty(m_font, f, "Font");
}

void tabulon::setFontEdit(const QFont& f)
{
    m_fontEdit = f;
    txtEdit->setFont(f);
    Refresh();
    notifyChanged("FontEdit");
}

void tabulon::setFontFixed(const QFont& f)
{
    setRepaintedProperty(m_fontFixed, f, "FontFixed");
}

void tabulon::setBackColorBkg(qint32 v)
{
    setRepaintedProperty(m_backColorBkg, v, "BackColorBkg");
}

void tabulon::setAllowUserResizing(bool v)
{
    m_allowUserResizing = v;
    notifyChanged("AllowUserResizing");
}

// Binding: the rows and columns follow the model, the header row shows its column
// titles, and data cell (r, c) shows the model's item (r - 1, c - 1) from then on.
// The binding stays for the life of the grid; a model that goes away leaves the data
// cells empty. A missing model or one too large for the grid is refused before
// anything changes.
void tabulon::setRecordset(QAbstractItemModel* model)
{
    if (!model)
        throw tabulon_error(tabulon_error::InvalidValue, QStringLiteral("Recordset: no model given"));
    fetchAllRows(*model, MaxCount);
    const int records = model->rowCount();
    const int fields = model->columnCount();
    if (records > MaxCount || fields > MaxCount)
        throw tabulon_error::overflow(QStringLiteral("Recordset: %1 records of %2 fields").arg(records).arg(fields));
    checkShape(records, fields, "Recordset");
    m_recordset = model;
    notifyChanged("Recordset");
    m_recordsetBound = true;
    setRows(records);
    setCols(fields);
    for (int i = 0; i < fields; ++i)
        m_store.setText(i + 1, 0, model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString());
    if (m_autoRedraw)
        Refresh();
}

/*
 * Paints a cell in layers: the style draws the background and any ordinary text, then comes this
 * cell's slice of a text run, then the grid lines and the bottom border. overflowAt() decides
 * whether a run covers the cell, looking at the cell's own text or, for an empty cell, at the
 * nearest filled one to its left. Numbers take another path, where initStyleOption() swaps in a
 * text fitted to the column. Nothing is cached: runs are worked out from the model and the view's
 * column widths on each paint.
 */
#include "platform/spreadsheet/sheet_cell_delegate.h"

#include "platform/spreadsheet/cell_input.h"
#include "platform/spreadsheet/sheet_table_model.h"

#include <QApplication>
#include <QPainter>
#include <QTableView>

namespace workbook_app {
namespace {

// The same horizontal margin Qt's common style leaves around item text, so a run drawn here starts
// where ordinary cell text does.
int textMargin(const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

bool isEmptyCell(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString().isEmpty(); }

}  // namespace

// With columns 50 pixels wide, a text of 120 starting in column 2 covers 50, then 100, then 150,
// and ends in column 4. If column 4 is filled it ends in column 3 and is cut there.
int overflowEnd(int col, int textWidth, int lastCol, const std::function<int(int)>& columnWidth,
                const std::function<bool(int)>& isEmpty)
{
    int end = col;
    int covered = columnWidth(col);
    while (covered < textWidth && end < lastCol && isEmpty(end + 1))
        covered += columnWidth(++end);
    return end;
}

QString numberInColumn(const QModelIndex& index, int cellWidth, const QFont& font, const QWidget* widget,
                       const QLocale& locale)
{
    // A column narrower than its two margins gives a negative room, which no text fits.
    const int room = cellWidth - 2 * textMargin(widget);
    const QFontMetrics metrics(font);
    workbook::CellFormat format;
    // Without a decimals value the format keeps its default.
    if (const QVariant decimals = index.data(kDecimalsRole); decimals.isValid())
        format.decimals = static_cast<std::uint8_t>(decimals.toInt());
    return workbook::fittedNumberText(
        index.data(kNumberRole).toDouble(), locale,
        [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; }, format);
}

SheetCellDelegate::SheetCellDelegate(QTableView* view) : QStyledItemDelegate(view), view_(view) {}

void SheetCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // An option without a width gives nothing to fit to, so the number keeps the text set by the
    // base class.
    if (!index.data(kNumberRole).isValid() || option->rect.width() <= 0)
        return;
    option->text = numberInColumn(index, option->rect.width(), option->font, option->widget, option->locale);
    // The text is already fitted; dots in place of digits would make it read as another number.
    option->textElideMode = Qt::ElideNone;
}

int SheetCellDelegate::overflowOf(const QModelIndex& index) const
{
    if (index.data(kNumberRole).isValid())
        return -1;  // numbers never run on: they round or show "###"
    // A missing alignment reads as no flags, so such a cell does not run on.
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    if (!(alignment & Qt::AlignLeft))
        return -1;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return -1;
    const QVariant cellFont = index.data(Qt::FontRole);
    const QFontMetrics metrics(cellFont.isValid() ? cellFont.value<QFont>() : view_->font());
    // Both margins are included, so the sum compares directly with whole column widths: a 94 pixel
    // text with margins of 3 needs 100 and still fits a column of 100.
    const int needed = metrics.horizontalAdvance(text) + 2 * textMargin(view_);
    const int col = index.column();
    if (needed <= view_->columnWidth(col))
        return -1;
    const QAbstractItemModel* model = index.model();
    const int row = index.row();
    // This can return col itself, when the text is too wide but the next cell is filled. That
    // still counts as a run, one cell long, and differs from -1.
    return overflowEnd(
        col, needed, model->columnCount() - 1, [this](int c) { return view_->columnWidth(c); },
        [&](int c) { return isEmptyCell(model->index(row, c)); });
}

SheetCellDelegate::Overflow SheetCellDelegate::overflowAt(const QModelIndex& index) const
{
    if (!isEmptyCell(index)) {
        const int end = overflowOf(index);
        return end < 0 ? Overflow{} : Overflow{index, end};
    }
    const auto* model = qobject_cast<const SheetTableModel*>(index.model());
    const int left = model ? model->filledColumnBefore(index) : -1;
    if (left < 0)
        return {};
    // Only the nearest filled cell can reach this one: a text stops at a filled cell.
    const QModelIndex source = index.siblingAtColumn(left);
    const int end = overflowOf(source);
    // The run must reach this column: one from column 1 to 3 covers an empty cell in column 3 but
    // not one in column 4. The -1 of a source that does not run on fails the same test.
    return end >= index.column() ? Overflow{source, end} : Overflow{};
}

void SheetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Overflow overflow = overflowAt(index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // A text in its fill's colour is drawn nowhere: the selection's colours, or a
    // neighbour's background it runs over, would otherwise show it, a piece per cell.
    const bool hiddenRun = overflow.source.isValid() && overflow.source.data(kHiddenTextRole).toBool();
    if (overflow.source.isValid() || index.data(kHiddenTextRole).toBool())
        cell.text.clear();  // a run's text is drawn over the whole run below
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (overflow.source.isValid() && !hiddenRun)
        drawOverflowText(painter, cell, overflow);
    // In a run from column 1 to 3, columns 1 and 2 leave out their right line and column 3 draws
    // it.
    drawGridLines(painter, cell, !overflow.source.isValid() || index.column() >= overflow.lastColumn);
    // Drawn after the grid, because it lies on the same pixels as the bottom grid line and has to
    // cover it.
    if (index.data(kBottomBorderRole).toBool()) {
        painter->save();
        painter->setPen(QPen(Qt::black, 1));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
}

// Draws the part of the run's text that falls inside this cell, so that every cell of
// the run paints its own part over its own background, whichever cells repaint.
void SheetCellDelegate::drawOverflowText(QPainter* painter, const QStyleOptionViewItem& cell,
                                         const Overflow& overflow) const
{
    const QModelIndex& source = overflow.source;
    const QRect first = view_->visualRect(source);
    const QRect last = view_->visualRect(source.siblingAtColumn(overflow.lastColumn));
    const int margin = textMargin(view_);
    // The rectangle spans the whole run horizontally, not just this cell, so the pieces painted by
    // neighbouring cells join up. A source scrolled off to the left has a negative left edge,
    // which keeps the text in its place.
    const QRect textRect(QPoint(first.left() + margin, cell.rect.top()), QPoint(last.right() - margin, cell.rect.bottom()));

    const QVariant sourceFont = source.data(Qt::FontRole);
    const QVariant foreground = source.data(Qt::ForegroundRole);
    // The state is this cell's, not the source's, so a partly selected run changes colour at the
    // cell edges.
    const bool selected = cell.state & QStyle::State_Selected;
    QColor colour = cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (foreground.canConvert<QBrush>() && !selected)
        colour = foreground.value<QBrush>().color();

    painter->save();
    // Without the clip the full text would be painted over the neighbouring cells too.
    painter->setClipRect(cell.rect);
    painter->setFont(sourceFont.isValid() ? sourceFont.value<QFont>() : view_->font());
    painter->setPen(colour);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      source.data(Qt::DisplayRole).toString());
    painter->restore();
}

void SheetCellDelegate::drawGridLines(QPainter* painter, const QStyleOptionViewItem& option, bool rightLine) const
{
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style hint carries an ARGB colour in an int, negative for an opaque one; the cast
    // restores the unsigned value before it is split into channels.
    const QColor colour = QColor::fromRgba(static_cast<QRgb>(style->styleHint(QStyle::SH_Table_GridLineColor, &option, widget)));
    painter->save();
    painter->setPen(colour);
    const QRect& r = option.rect;
    // Both lines lie on the last pixels inside the cell: one starting at x = 0 and 100 wide has
    // its right line at x = 99, clear of its neighbour.
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (rightLine)
        painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

}  // namespace workbook_app

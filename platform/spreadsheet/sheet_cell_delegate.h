#pragma once
// How the workbook window paints its cells: grid lines, bottom borders, numbers
// rounded to their column's width, and texts that run on over empty cells to their
// right, as a spreadsheet shows them.

#include <QStyledItemDelegate>

#include <functional>

class QTableView;

namespace workbook_app {

// The last column a text needing textWidth pixels covers when it starts at the left
// edge of column col: col itself, then each right neighbour while the text still
// reaches past the columns before it and the neighbour is empty, never past lastCol.
int overflowEnd(int col, int textWidth, int lastCol, const std::function<int(int)>& columnWidth,
                const std::function<bool(int)>& isEmpty);

// The text of a number in a column of the given pixel width, as the cell shows it.
QString numberInColumn(const QModelIndex& index, int cellWidth, const QFont& font, const QWidget* widget,
                       const QLocale& locale);

// Paints the cells of a view whose model is a SheetTableModel. The view shows no grid
// of its own: each cell draws its bottom and right grid lines, and a text running on
// into its neighbour leaves out the line between them.
class SheetCellDelegate : public QStyledItemDelegate {
public:
    explicit SheetCellDelegate(QTableView* view);

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text cell whose text runs over index (index itself when its own text runs
    // past its right edge), and the last column it covers; an invalid index when none.
    struct Overflow {
        QModelIndex source;
        int lastColumn = -1;
    };
    Overflow overflowAt(const QModelIndex& index) const;

private:
    // Index's own left-aligned text run over the columns up to lastColumn; -1 when it
    // is no such text or fits its cell.
    int overflowOf(const QModelIndex& index) const;
    void drawOverflowText(QPainter* painter, const QStyleOptionViewItem& cell, const Overflow& overflow) const;
    void drawGridLines(QPainter* painter, const QStyleOptionViewItem& option, bool rightLine) const;

    QTableView* view_;
};

}  // namespace workbook_app

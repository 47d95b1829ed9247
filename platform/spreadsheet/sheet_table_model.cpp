/*
 * Adapts one workbook sheet to Qt's table views, turning stored values and cell formats into item
 * roles and passing typed text back as cell values. The sheet counts rows and columns from one and
 * Qt from zero, so each crossing between them adds or subtracts one. The shown size is kept in the
 * model apart from the sheet: setSheet() computes it afresh within a reset, and refresh() extends
 * it after changes. Until a sheet is set the model is empty and its data calls return nothing.
 */
#include "platform/spreadsheet/sheet_table_model.h"

#include "platform/spreadsheet/cell_input.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace workbook_app {
namespace {

// Rows and columns shown beyond the used area, so that there is room to type.
constexpr int kSpareRows = 200;
constexpr int kSpareCols = 26;

// The lowest byte is red and the third is blue, the reverse of the usual RRGGBB: 0xC0FFFF gives
// red 255, green 255, blue 192.
QColor toQColor(workbook::ColourNumber colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

SheetTableModel::SheetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Takes a one-based column. There is no zero digit, hence the c - 1 in both steps: 28 gives B,
// then (28 - 1) / 26 = 1 gives A, so "AB". Zero gives an empty string.
QString SheetTableModel::columnName(int col)
{
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

void SheetTableModel::computeSize(int& rows, int& cols) const
{
    rows = cols = 0;
    if (!sheet_)
        return;
    const auto active = sheet_->activeCell();
    const auto selection = sheet_->selection();
    // The active cell and the selection count too, so both stay inside the table beyond the used
    // area: 10 used rows with the active cell in row 500 show 700, if the sheet's limit allows.
    rows = std::min(workbook::kMaxRows, std::max({sheet_->usedRows(), active.row, selection.bottom}) + kSpareRows);
    cols = std::min(workbook::kMaxCols, std::max({sheet_->usedCols(), active.col, selection.right}) + kSpareCols);
}

void SheetTableModel::setSheet(workbook::Sheet* sheet)
{
    beginResetModel();
    sheet_ = sheet;
    computeSize(rows_, cols_);
    endResetModel();
}

void SheetTableModel::refresh()
{
    int rows = 0, cols = 0;
    computeSize(rows, cols);
    // The shown area only grows while a sheet is shown, so that the view keeps its
    // place; it shrinks when another sheet is set.
    if (rows > rows_) {
        // Qt takes the first and last new row, both inclusive, and needs rows_ to change between
        // the begin and end calls: growing from 210 to 250 announces 210 to 249.
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
    }
    // An empty table has no corner cells to name. Otherwise the whole area is announced, as the
    // model isn't told which cells changed.
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

QModelIndex SheetTableModel::index(int row, int column, const QModelIndex& parent) const
{
    ++indexesMade_;
    return QAbstractTableModel::index(row, column, parent);
}

int SheetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int SheetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant SheetTableModel::data(const QModelIndex& index, int role) const
{
    if (!sheet_ || !index.isValid())
        return {};
    // A null cell is one the sheet doesn't store, so every role is left to the view's defaults.
    const workbook::Cell* cell = sheet_->cell(index.row() + 1, index.column() + 1);
    if (!cell)
        return {};
    const auto& format = cell->format;
    switch (role) {
    case Qt::DisplayRole:
        return workbook::displayText(cell->value, QLocale(), format);
    case Qt::EditRole:  // the whole number to edit, whatever decimals the cell shows
        return workbook::displayText(cell->value, QLocale());
    case Qt::FontRole: {
        if (!format.bold && !format.italic)
            return {};
        QFont font;
        font.setBold(format.bold);
        font.setItalic(format.italic);
        return font;
    }
    case Qt::ForegroundRole:
        return format.fontColour ? QVariant(QBrush(toQColor(*format.fontColour))) : QVariant();
    case Qt::BackgroundRole:
        return format.fillColour ? QVariant(QBrush(toQColor(*format.fillColour))) : QVariant();
    case Qt::TextAlignmentRole: {
        // Numbers go right and everything else left, unless the format names an alignment.
        Qt::Alignment horizontal = std::holds_alternative<double>(cell->value) ? Qt::AlignRight : Qt::AlignLeft;
        if (format.align == workbook::HAlign::Centre)
            horizontal = Qt::AlignHCenter;
        else if (format.align == workbook::HAlign::Left)
            horizontal = Qt::AlignLeft;
        else if (format.align == workbook::HAlign::Right)
            horizontal = Qt::AlignRight;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    case kBottomBorderRole:
        return format.bottomBorder;
    case kNumberRole:
        if (const auto* number = std::get_if<double>(&cell->value))
            return *number;
        return {};
    case kDecimalsRole:
        return format.decimals ? QVariant(int(*format.decimals)) : QVariant();
    case kHiddenTextRole:
        return format.hidesText();
    default:
        return {};
    }
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!sheet_ || !index.isValid() || role != Qt::EditRole)
        return false;
    QString text = value.toString();
    // Cut before parsing, so the stored text keeps within the limit.
    if (text.size() > workbook::kMaxTextLength)
        text.truncate(workbook::kMaxTextLength);
    const QLocale locale;
    sheet_->setValue(index.row() + 1, index.column() + 1, workbook::valueFromInput(text, &locale));
    emit dataChanged(index, index);
    return true;
}

int SheetTableModel::filledColumnBefore(const QModelIndex& index) const
{
    if (!sheet_ || !index.isValid())
        return -1;
    // The sheet answers 0 when no cell is filled, which becomes -1. From index column 5 with
    // column C filled, it answers 3 and this returns 2.
    return sheet_->filledColumnBefore(index.row() + 1, index.column() + 1) - 1;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return orientation == Qt::Horizontal ? columnName(section + 1) : QVariant(section + 1);
}

}  // namespace workbook_app

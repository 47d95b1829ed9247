#pragma once
// The table model through which the workbook window shows the active sheet.

#include "platform/spreadsheet/workbook.h"

#include <QAbstractTableModel>
#include <QLocale>

#include <cstdint>

namespace workbook_app {

// Custom role: true when the cell has a bottom border (drawn by the window's delegate).
inline constexpr int kBottomBorderRole = Qt::UserRole + 1;
// Custom role: the number a cell holds (none for other cells), so that the view can
// show it rounded to the column's width.
inline constexpr int kNumberRole = Qt::UserRole + 2;
// Custom role: the decimals a number cell's format shows (none: as many as needed).
inline constexpr int kDecimalsRole = Qt::UserRole + 3;
// Custom role: true when the cell's text is in the colour of its fill, so that the
// view never shows it (see workbook::CellFormat::hidesText).
inline constexpr int kHiddenTextRole = Qt::UserRole + 4;

class SheetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetTableModel(QObject* parent = nullptr);

    // The sheet shown (nullptr: none); resets the model.
    void setSheet(workbook::Sheet* sheet);
    workbook::Sheet* sheet() const { return sheet_; }
    // After the sheet changed: grows or shrinks the shown area and repaints.
    void refresh();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString columnName(int col);

    // The nearest column left of index's (zero-based, as the model counts) whose cell
    // in that row holds a value; -1 when none does.
    int filledColumnBefore(const QModelIndex& index) const;

    // How many indexes the model has made: tests read it to see that the window never
    // lists a selection's cells one by one.
    std::uint64_t indexesMade() const { return indexesMade_; }

private:
    void computeSize(int& rows, int& cols) const;

    workbook::Sheet* sheet_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
    mutable std::uint64_t indexesMade_ = 0;
};

}  // namespace workbook_app

#include "platform/spreadsheet/sheet_view.h"

#include "platform/spreadsheet/sheet_header.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

namespace workbook_app {

SheetView::SheetView(QWidget* parent) : QTableView(parent)
{
    setHorizontalHeader(new SheetHeaderView(Qt::Horizontal, this));
    setVerticalHeader(new SheetHeaderView(Qt::Vertical, this));
}

bool SheetView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    // A key that opens the editor has already been handed to it: watching starts with
    // the key after it.
    QWidget* editor = state() == EditingState ? indexWidget(index) : nullptr;
    if (editor && editor != editor_) {
        editor->installEventFilter(this);
        editor_ = editor;
        typingOver_ = trigger == AnyKeyPressed;
        // Editing in place starts with the caret after the cell's text, not with the
        // text selected, so that a key adds to the value instead of replacing it.
        auto* line = qobject_cast<QLineEdit*>(editor->focusProxy() ? editor->focusProxy() : editor);
        if (line && !typingOver_) {
            line->deselect();
            line->end(false);
        }
    }
    return true;
}

std::optional<SheetView::Move> SheetView::moveOfKey(const QKeyEvent& key, bool arrowsMove)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return Move{shift ? -1 : 1, 0, Move::By::Enter};
    case Qt::Key_Tab: return Move{0, shift ? -1 : 1, Move::By::Tab};
    case Qt::Key_Backtab: return Move{0, -1, Move::By::Tab};
    default: break;
    }
    if (!arrowsMove || shift)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Up: return Move{-1, 0, Move::By::Arrow};
    case Qt::Key_Down: return Move{1, 0, Move::By::Arrow};
    case Qt::Key_Left: return Move{0, -1, Move::By::Arrow};
    case Qt::Key_Right: return Move{0, 1, Move::By::Arrow};
    default: return std::nullopt;
    }
}

bool SheetView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_F2 && key.modifiers() == Qt::NoModifier) {
            typingOver_ = false;  // from typing over the cell to editing it in place
            return true;
        }
        if (const auto move = moveOfKey(key, typingOver_)) {
            commitAndMove(*move);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    const auto move = state() != EditingState ? moveOfKey(*event, false) : std::nullopt;
    if (move) {
        moveBy(*move);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetView::commitAndMove(const Move& move)
{
    QWidget* editor = editor_;
    editor_ = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    moveBy(move);
}

void SheetView::moveBy(const Move& move)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return;
    int col = current.column() + move.cols;
    const bool byTab = move.by == Move::By::Tab;
    if (byTab && tabStartColumn_ < 0)
        tabStartColumn_ = current.column();
    if (move.by == Move::By::Enter && tabStartColumn_ >= 0)
        col = tabStartColumn_;  // Enter after Tabs: back to the column the row began in
    const int row = std::clamp(current.row() + move.rows, 0, model()->rowCount() - 1);
    col = std::clamp(col, 0, model()->columnCount() - 1);
    const QScopedValueRollback<bool> tab(tabbing_, byTab);
    const QScopedValueRollback<bool> byKey(movingByKey_, true);
    setCurrentIndex(model()->index(row, col));
}

QItemSelectionModel::SelectionFlags SheetView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // The view reads Shift from the keyboard's state when the current cell is set
    // without an event, and would extend the selection from its anchor on Shift+Enter
    // or Shift+Tab: those keys move the current cell and select it alone, so that a
    // Delete after them clears no cell but that one. This also makes the cell the
    // anchor from which Shift with an arrow extends.
    if (movingByKey_)
        return QItemSelectionModel::ClearAndSelect;
    return QTableView::selectionCommand(index, event);
}

void SheetView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!tabbing_)
        tabStartColumn_ = -1;
}

}  // namespace workbook_app

#pragma once
// The workbook window's table of cells, with the keys of a spreadsheet, so that a
// column of values can be typed without the mouse:
// - Enter commits what is typed and moves down, Shift+Enter up; after a run of Tabs
//   Enter goes to the column where the run began, in the next row;
// - Tab commits and moves right, Shift+Tab left;
// - typing over a cell replaces it, and an arrow then commits and moves;
// - F2 (or a double click) edits the cell in place: the arrows move the caret;
// - Esc leaves the editor and the cell keeps its value.
// Without an open editor Enter and Tab move the same way. Enter and Tab select the cell
// they move to alone, Shift held or not; Shift with an arrow extends the selection.

#include <QPointer>
#include <QTableView>

#include <optional>

namespace workbook_app {

class SheetView : public QTableView {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    // A move of the current cell by a key: Enter, Tab and, when allowed, the arrows.
    struct Move {
        enum class By { Enter, Tab, Arrow };
        int rows = 0;
        int cols = 0;
        By by = By::Arrow;
    };
    static std::optional<Move> moveOfKey(const QKeyEvent& key, bool arrowsMove);
    void commitAndMove(const Move& move);
    void moveBy(const Move& move);

    QPointer<QWidget> editor_;  // the open editor this view watches
    bool typingOver_ = false;   // the editor was opened by typing over the cell
    int tabStartColumn_ = -1;   // where the present run of Tabs began; -1 when none
    bool tabbing_ = false;      // a Tab is moving the current cell
    bool movingByKey_ = false;  // Enter, Tab or an arrow after typing is moving the current cell
};

}  // namespace workbook_app

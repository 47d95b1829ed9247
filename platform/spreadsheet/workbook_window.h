#pragma once
// The top-level window of the embedded spreadsheet application: the active sheet's
// cells with their formats, the sheet tabs, typing, selecting, copy and paste as
// tab-separated text, and the file and sheet commands.

#include <QMainWindow>

class QAction;
class QModelIndex;
class QLabel;
class QStackedWidget;
class QTabBar;
class QTableView;

namespace workbook_app {

class Application;
class SheetTableModel;

class WorkbookWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit WorkbookWindow(Application& app);

    QTableView* table() const { return table_; }
    QTabBar* tabs() const { return tabs_; }
    SheetTableModel* model() const { return model_; }

    // Copies the selection as tab-separated lines (numbers with ".").
    void copySelection();
    // Pastes tab-separated lines at the active cell.
    void paste();
    void clearSelection();
    // Writes the text of an open cell editor into the sheet and closes the editor.
    void commitPendingEdit();
    // The text a cell shows: a number wider than its column rounded to fit, or "###".
    QString shownText(const QModelIndex& index) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void onWorkbookReplaced();
    void onWorkbookChanged();
    void syncTabs();
    void syncColumnWidths();
    void syncCursorFromSheet();
    void syncCursorToSheet();
    void addSheet();
    void renameSheet();
    void deleteSheet();
    void updateTitle();

    Application& app_;
    QStackedWidget* pages_;
    QLabel* emptyPage_;
    QTableView* table_;
    QTabBar* tabs_;
    SheetTableModel* model_;
    QList<QAction*> documentActions_;
    bool syncing_ = false;
    bool syncingWidths_ = false;  // widths set from the sheet are not written back
};

}  // namespace workbook_app

/*
 * Shows the application's workbook in a window and carries the user's work on it back into the
 * sheets. The workbook holds the state: two signals from the application lead to handlers that
 * pull the active sheet, tabs, column widths, cursor and title from it. In the other direction,
 * tab clicks, header drags and cursor moves are written to the workbook as they happen. Since
 * filling a widget sends the same signals as the user does, two flags mark updates under way and
 * keep them from being written back. The model must have its sheet before widths and cursor are
 * synchronized, because both read the sheet through it.
 */
#include "platform/spreadsheet/workbook_window.h"

#include "platform/spreadsheet/cell_input.h"
#include "platform/spreadsheet/sheet_cell_delegate.h"
#include "platform/spreadsheet/sheet_table_model.h"
#include "platform/spreadsheet/sheet_view.h"
#include "platform/spreadsheet/workbook_app.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace workbook_app {
namespace {

int pixelsForWidth(double characters) { return static_cast<int>(characters * 7 + 5.5); }
double widthForPixels(int pixels) { return pixels > 5 ? (pixels - 5) / 7.0 : 0.0; }

// The range's texts, a line a row and a tab between fields, every line ending with a
// line break; only the stored cells of each row are visited.
QString tabSeparatedText(const workbook::Sheet& sheet, const workbook::CellRange& range)
{
    QString text;
    for (int row = range.top; row <= range.bottom; ++row) {
        // Counts the tabs already written in this row, so that skipped empty cells still get
        // theirs. This needs the cells in ascending column order. With columns 2 to 4 and only
        // column 3 filled with "x", one tab comes before it and one after: "\tx\t\n".
        int tabs = 0;
        const auto tabsUpTo = [&](int col) {
            for (; tabs < col - range.left; ++tabs)
                text += QLatin1Char('\t');
        };
        sheet.forEachCellInRow(row, [&](int col, const workbook::Cell& cell) {
            if (col < range.left || col > range.right)
                return;
            tabsUpTo(col);
            text += workbook::formattedText(cell.value, cell.format);
        });
        // Fills up the fields after the last stored cell, so that every row has the same number of
        // tabs, a wholly empty one too.
        tabsUpTo(range.right);
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace

WorkbookWindow::WorkbookWindow(Application& app) : QMainWindow(nullptr), app_(app)
{
    setObjectName(QStringLiteral("frmWorkbook"));
    // Closing only hides the window; the object stays alive and its owner can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 600);

    pages_ = new QStackedWidget(this);
    emptyPage_ = new QLabel(QStringLiteral("Δεν υπάρχει ανοιχτό βιβλίο εργασίας.\n"
                                           "Ανοίξτε ένα αρχείο ή δημιουργήστε νέο βιβλίο από το μενού «Αρχείο»."),
                            pages_);
    emptyPage_->setObjectName(QStringLiteral("lblNoWorkbook"));
    emptyPage_->setAlignment(Qt::AlignCenter);

    auto* sheetPage = new QWidget(pages_);
    auto* layout = new QVBoxLayout(sheetPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    table_ = new SheetView(sheetPage);
    table_->setObjectName(QStringLiteral("grdCells"));
    model_ = new SheetTableModel(this);
    // Setting the model creates the table's selection model, so this must come before the
    // connections to selectionModel() below.
    table_->setModel(model_);
    // The cells draw the grid lines themselves, so that a text running on over its
    // empty neighbours is not crossed by them.
    table_->setShowGrid(false);
    // The view does not take ownership of a delegate; the parent given here deletes it.
    table_->setItemDelegate(new SheetCellDelegate(table_));
    table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed);
    table_->verticalHeader()->setDefaultSectionSize(20);
    tabs_ = new QTabBar(sheetPage);
    tabs_->setObjectName(QStringLiteral("tabSheets"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    layout->addWidget(table_);
    layout->addWidget(tabs_);
    // The order of these two calls fixes the page numbers that onWorkbookReplaced() uses: 0 for
    // the message, 1 for the sheet.
    pages_->addWidget(emptyPage_);
    pages_->addWidget(sheetPage);
    setCentralWidget(pages_);

    buildMenus();
    // Adding, removing and selecting tabs in syncTabs() also sends this signal; without the check
    // on syncing_ a half-updated bar would activate some other sheet.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!syncing_ && app_.workbook())
            app_.workbook()->activate(index);
    });
    // A column the user widens or narrows keeps its width in the sheet, and so in the file.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int pixels) {
        if (syncingWidths_)
            return;
        // The header counts columns from 0, the sheet from 1.
        if (workbook::Sheet* sheet = model_->sheet())
            sheet->setColumnWidth(column + 1, widthForPixels(pixels));
    });
    // The current cell and the selection can each change without the other, so both signals are
    // needed to keep the sheet in step.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { syncCursorToSheet(); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { syncCursorToSheet(); });
    connect(&app_, &Application::workbookReplaced, this, &WorkbookWindow::onWorkbookReplaced);
    connect(&app_, &Application::workbookChanged, this, &WorkbookWindow::onWorkbookChanged);
    // Brings the window into line with whatever the application holds already, which may be no
    // workbook at all.
    onWorkbookReplaced();
}

void WorkbookWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Αρχείο"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // Creates a menu command and connects it. Those passed with needsDocument are collected in
    // documentActions_, which onWorkbookReplaced() enables or disables together; a disabled action
    // ignores its shortcut as well.
    auto add = [this](QMenu* menu, const char* name, const QString& text, QKeySequence keys, auto slot,
                      bool needsDocument) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        if (needsDocument)
            documentActions_ << action;
        // Adding the action to the window too makes its shortcut independent of the menu.
        addAction(action);
        return action;
    };
    add(file, "actNew", QStringLiteral("&Νέο"), QKeySequence::New, [this] { app_.newWorkbook(); }, false);
    add(file, "actOpen", QStringLiteral("Ά&νοιγμα..."), QKeySequence::Open, [this] { app_.openWithChooser(); }, false);
    add(file, "actSave", QStringLiteral("&Αποθήκευση"), QKeySequence::Save, [this] { app_.save(); }, true);
    add(file, "actSaveAs", QStringLiteral("Αποθήκευση &ως..."), QKeySequence::SaveAs, [this] { app_.saveAs(); }, true);
    add(file, "actClose", QStringLiteral("&Κλείσιμο"), QKeySequence::Close, [this] { app_.closeWorkbook(); }, true);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Επεξεργασία"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    add(edit, "actCopy", QStringLiteral("&Αντιγραφή"), QKeySequence::Copy, [this] { copySelection(); }, true);
    add(edit, "actPaste", QStringLiteral("&Επικόλληση"), QKeySequence::Paste, [this] { paste(); }, true);
    add(edit, "actClear", QStringLiteral("&Διαγραφή περιεχομένων"), QKeySequence::Delete, [this] { clearSelection(); },
        true);

    QMenu* sheets = menuBar()->addMenu(QStringLiteral("&Φύλλο"));
    sheets->setObjectName(QStringLiteral("mnuSheet"));
    add(sheets, "actAddSheet", QStringLiteral("&Νέο φύλλο"), QKeySequence(), [this] { addSheet(); }, true);
    add(sheets, "actRenameSheet", QStringLiteral("&Μετονομασία..."), QKeySequence(), [this] { renameSheet(); }, true);
    add(sheets, "actDeleteSheet", QStringLiteral("&Διαγραφή φύλλου"), QKeySequence(), [this] { deleteSheet(); }, true);
}

void WorkbookWindow::onWorkbookReplaced()
{
    workbook::Workbook* book = app_.workbook();
    pages_->setCurrentIndex(book ? 1 : 0);
    for (QAction* action : documentActions_)
        action->setEnabled(book != nullptr);
    // The sheet is set without comparing it to the old one, unlike in onWorkbookChanged(). With no
    // workbook it is null, which makes the width and cursor steps below return at once, while
    // syncTabs() removes all tabs.
    model_->setSheet(book ? &book->activeSheet() : nullptr);
    syncTabs();
    syncColumnWidths();
    syncCursorFromSheet();
    updateTitle();
}

void WorkbookWindow::onWorkbookChanged()
{
    workbook::Workbook* book = app_.workbook();
    if (!book)
        return;
    // Sheets are told apart by address: another active sheet is given to the model, while the same
    // one only needs its contents shown afresh.
    if (model_->sheet() != &book->activeSheet())
        model_->setSheet(&book->activeSheet());
    else
        model_->refresh();
    syncTabs();
    syncColumnWidths();
    syncCursorFromSheet();
    updateTitle();
}

void WorkbookWindow::syncTabs()
{
    syncing_ = true;
    workbook::Workbook* book = app_.workbook();
    const int count = book ? book->sheetCount() : 0;
    // Tabs are matched by position, not by sheet. When B is deleted from A, B, C, the third tab
    // goes and the second is renamed to C.
    while (tabs_->count() > count)
        tabs_->removeTab(tabs_->count() - 1);
    for (int i = 0; i < count; ++i) {
        if (i >= tabs_->count())
            tabs_->addTab(book->sheet(i).name());
        else if (tabs_->tabText(i) != book->sheet(i).name())
            tabs_->setTabText(i, book->sheet(i).name());
    }
    if (book)
        tabs_->setCurrentIndex(book->activeIndex());
    // The bar keeps its height also when the layout was set while it had no tabs.
    tabs_->setFixedHeight(std::max(tabs_->sizeHint().height(), 24));
    syncing_ = false;
}

void WorkbookWindow::syncColumnWidths()
{
    const workbook::Sheet* sheet = model_->sheet();
    if (!sheet)
        return;
    // Every column shows the sheet's own width, or the default one: never the width
    // a column had on the sheet shown before.
    const QScopedValueRollback<bool> fromSheet(syncingWidths_, true);
    for (int c = 0; c < model_->columnCount(); ++c) {
        // setColumnWidth() sends sectionResized before it returns. Without the flag above, the
        // rounded pixel width would replace the sheet's exact one.
        const int pixels = pixelsForWidth(sheet->columnWidth(c + 1));
        if (table_->columnWidth(c) != pixels)
            table_->setColumnWidth(c, pixels);
    }
}

void WorkbookWindow::syncCursorFromSheet()
{
    const workbook::Sheet* sheet = model_->sheet();
    // The check on syncing_ stops a loop when writing the cursor to the sheet leads back here.
    if (!sheet || syncing_)
        return;
    const auto active = sheet->activeCell();
    const auto range = sheet->selection();
    // The sheet's rows and columns start at 1, the model's at 0: cell (1, 1) is index (0, 0).
    const QModelIndex current = model_->index(active.row - 1, active.col - 1);
    auto* selection = table_->selectionModel();
    // Selections are compared and set as ranges: a selection of a whole sheet is one
    // range, never a list of its cells.
    const QItemSelectionRange wanted(model_->index(range.top - 1, range.left - 1),
                                     model_->index(range.bottom - 1, range.right - 1));
    const QItemSelection shown = selection->selection();
    // Returning when nothing differs also leaves the scroll position alone, so a change elsewhere
    // does not pull the view back to the active cell.
    if (selection->currentIndex() == current && shown.size() == 1 && shown.front() == wanted)
        return;
    syncing_ = true;
    // NoUpdate moves only the current cell; the next call then replaces the whole selection with
    // the one wanted range.
    selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(wanted.topLeft(), wanted.bottomRight()), QItemSelectionModel::ClearAndSelect);
    if (table_->isVisible())
        table_->scrollTo(current);
    syncing_ = false;
}

void WorkbookWindow::syncCursorToSheet()
{
    workbook::Sheet* sheet = model_->sheet();
    if (!sheet || syncing_)
        return;
    const QModelIndex current = table_->selectionModel()->currentIndex();
    // Without a current cell in the view, the sheet keeps the cursor it has.
    if (!current.isValid())
        return;
    syncing_ = true;
    // The sheet's selection is the smallest range around the view's ranges.
    const QItemSelection selected = table_->selectionModel()->selection();
    if (!selected.isEmpty()) {
        const QItemSelectionRange& first = selected.front();
        workbook::CellRange range{first.top() + 1, first.left() + 1, first.bottom() + 1, first.right() + 1};
        // Selecting A1:B2 and D5 together gives rows 1 to 5 and columns 1 to 4. Copying and
        // clearing work on this box, since they ask the sheet and not the view.
        for (const QItemSelectionRange& part : selected) {
            range.top = std::min(range.top, part.top() + 1);
            range.left = std::min(range.left, part.left() + 1);
            range.bottom = std::max(range.bottom, part.bottom() + 1);
            range.right = std::max(range.right, part.right() + 1);
        }
        sheet->select(range);
    }
    // Set after the selection, so that the view's current cell has the last word on which cell is
    // active.
    sheet->setActiveCell(current.row() + 1, current.column() + 1);
    syncing_ = false;
}

void WorkbookWindow::copySelection()
{
    const workbook::Sheet* sheet = model_->sheet();
    if (!sheet)
        return;
    QApplication::clipboard()->setText(tabSeparatedText(*sheet, sheet->selection()));
}

void WorkbookWindow::paste()
{
    workbook::Sheet* sheet = model_->sheet();
    if (!sheet)
        return;
    QString text = QApplication::clipboard()->text();
    // Line breaks become plain "\n", and one at the end is dropped because it closes the last line
    // rather than starting another. "1\t2\r\n3\r\n" is thus two lines; otherwise an empty third
    // would be written to the row below.
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return;
    const auto start = sheet->activeCell();
    const QLocale locale;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        // Lines may differ in length. Each writes only its own fields, but the selection
        // afterwards spans the widest: the two lines above, pasted at row 2, column 2, select rows
        // 2 to 3 and columns 2 to 3.
        widest = std::max(widest, static_cast<int>(fields.size()));
        for (int j = 0; j < fields.size(); ++j)
            sheet->setValue(start.row + i, start.col + j,
                            workbook::valueFromInput(fields[j].left(workbook::kMaxTextLength), &locale));
    }
    sheet->select({start.row, start.col, start.row + static_cast<int>(lines.size()) - 1, start.col + widest - 1});
}

QString WorkbookWindow::shownText(const QModelIndex& index) const
{
    // Cells without a number show their display text whatever the column width.
    if (!index.data(kNumberRole).isValid())
        return index.data(Qt::DisplayRole).toString();
    const QVariant cellFont = index.data(Qt::FontRole);
    // The fit depends on the font, so a cell's own font goes before the table's. The result can
    // change whenever the column is resized.
    const QFont font = cellFont.isValid() ? cellFont.value<QFont>() : table_->font();
    return numberInColumn(index, table_->columnWidth(index.column()), font, table_, table_->locale());
}

void WorkbookWindow::commitPendingEdit()
{
    const QModelIndex current = table_->currentIndex();
    // For a cell being edited, indexWidget() returns the open editor. Only the current cell is
    // looked at; with no editor there, nothing happens.
    QWidget* editor = current.isValid() ? table_->indexWidget(current) : nullptr;
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = table_->itemDelegateForIndex(current);
    // These are the signals the delegate itself sends when typing ends, and the view acts on them.
    // The text must be committed before the editor is closed; NoHint keeps the view from opening
    // another one.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void WorkbookWindow::clearSelection()
{
    workbook::Sheet* sheet = model_->sheet();
    if (!sheet)
        return;
    sheet->clearValues(sheet->selection());
}

void WorkbookWindow::addSheet()
{
    if (workbook::Workbook* book = app_.workbook())
        book->addSheet(book->freeSheetName(QStringLiteral("Φύλλο")));
}

void WorkbookWindow::renameSheet()
{
    workbook::Workbook* book = app_.workbook();
    if (!book)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Μετονομασία φύλλου"), QStringLiteral("Όνομα :"),
                                               QLineEdit::Normal, book->activeSheet().name(), &ok);
    // Tells Cancel from an empty name, which goes on to the check below like any other.
    if (!ok)
        return;
    const auto problem = book->checkSheetName(name, book->activeIndex());
    if (problem != workbook::SheetNameProblem::None)
        QMessageBox::warning(this, windowTitle(), workbook::Workbook::problemText(problem));
    else
        book->renameSheet(book->activeIndex(), name);
}

void WorkbookWindow::deleteSheet()
{
    workbook::Workbook* book = app_.workbook();
    if (!book)
        return;
    // Checked before the question, so that the user is not asked to confirm a deletion that is
    // then refused.
    if (book->sheetCount() == 1) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Το βιβλίο εργασίας κρατά τουλάχιστον ένα φύλλο."));
        return;
    }
    if (QMessageBox::question(this, windowTitle(),
                              QStringLiteral("Διαγραφή του φύλλου '%1';").arg(book->activeSheet().name()))
        == QMessageBox::Yes)
        book->deleteSheet(book->activeIndex());
}

void WorkbookWindow::updateTitle()
{
    const workbook::Workbook* book = app_.workbook();
    QString title = QStringLiteral("Βιβλίο εργασίας");
    if (book) {
        // An unsaved workbook has no path and gets a placeholder name; a modified one ends in "
        // *". The dialogs above use this title as their caption too.
        title += QStringLiteral(" - ")
            + (book->filePath().isEmpty() ? QStringLiteral("Βιβλίο1") : QFileInfo(book->filePath()).fileName());
        if (book->isModified())
            title += QStringLiteral(" *");
    }
    setWindowTitle(title);
}

void WorkbookWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window closes the workbook, after asking about unsaved work.
    if (!app_.closeWorkbook()) {
        // Ignoring the event keeps the window open when the workbook was not closed.
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace workbook_app

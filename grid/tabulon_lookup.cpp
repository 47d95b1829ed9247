// Drop-down lookup values and cell buttons per column, the placing of the two small
// buttons over the current cell, and the grid's drop-down list.

#include "grid/tabulon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

// The drop-down list (ListForm with its list List1): a popup of the grid (ListRelay)
// placed under its drop-down button, which receives the list's Enter, Esc,
// left-button release and closing. Being a popup, it closes when the user clicks
// anywhere outside it, which ends the edit like a loss of focus.
class LookupListForm : public QWidget {
public:
    explicit LookupListForm(tabulon& grid);

    QListWidget* List1 = nullptr;
    tabulon& ListRelay;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// A window of its own that the grid owns: it goes with the grid.
LookupListForm::LookupListForm(tabulon& grid)
    : QWidget(&grid, Qt::Popup | Qt::FramelessWindowHint), ListRelay(grid)
{
    setObjectName(QStringLiteral("ListForm"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->installEventFilter(this);
    List1->viewport()->installEventFilter(this);
}

bool LookupListForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == List1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (key == Qt::Key_Escape)
                ListRelay.CancelLookupList();
            else
                ListRelay.ChooseLookupItem(List1->currentRow());
            return true;
        }
    }
    if (watched == List1->viewport() && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        ListRelay.ChooseLookupItem(List1->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void LookupListForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    ListRelay.LookupListLostFocus();
}

// A press outside closes the popup. On the drop-down button that opened the list the
// press only closes it: replaying it there would open the list again.
void LookupListForm::mousePressEvent(QMouseEvent* e)
{
    const QWidget* button = ListRelay.cmdLookup;
    const bool onButton =
        QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(e->globalPosition().toPoint());
    setAttribute(Qt::WA_NoMouseReplay, onButton);
    QWidget::mousePressEvent(e);
}

// Made when the grid first opens it.
LookupListForm& tabulon::LookupList()
{
    if (!m_lookupForm)
        m_lookupForm = new LookupListForm(*this);
    return *m_lookupForm;
}

void tabulon::DestroyLookupList()
{
    // Deleted while the grid is whole: its closing reaches no half-destroyed grid.
    delete m_lookupForm;
    m_lookupForm = nullptr;
}

void tabulon::AddLookup(qint16 iCol, const QString& Value, qint32 ItemData)
{
    m_lookupValues.push_back({iCol, Value, ItemData});
    PlaceCellButtons();
}

void tabulon::RemoveLookupValue(qint16 iCol, const QString& Value)
{
    const auto it = std::find_if(m_lookupValues.begin(), m_lookupValues.end(), [&](const clsLookup& l) {
        return l.Column == iCol && l.Value == Value;
    });
    if (it != m_lookupValues.end())
        m_lookupValues.erase(it);
    PlaceCellButtons();
}

void tabulon::RemoveLookup(qint16 iCol)
{
    std::erase_if(m_lookupValues, [iCol](const clsLookup& l) { return l.Column == iCol; });
    PlaceCellButtons();
}

bool tabulon::ColHasLookup(qint16 iCol) const
{
    return std::any_of(m_lookupValues.begin(), m_lookupValues.end(),
                       [iCol](const clsLookup& l) { return l.Column == iCol; });
}

void tabulon::RemoveAllLookups()
{
    m_lookupValues.clear();
}

void tabulon::AddButton(qint16 iCol)
{
    m_buttonColumns.push_back(iCol);
    PlaceCellButtons();
}

void tabulon::RemoveButton(qint16 iCol)
{
    std::erase(m_buttonColumns, iCol);
    PlaceCellButtons();
}

bool tabulon::ColHasButton(qint16 iCol) const
{
    return std::find(m_buttonColumns.begin(), m_buttonColumns.end(), iCol) != m_buttonColumns.end();
}

void tabulon::setUseItemData(bool v)
{
    m_useItemData = v;
    notifyChanged("UseItemData");
}

void tabulon::setListBoxRows(qint32 v)
{
    m_listBoxRows = toInt16(v, "ListBoxRows");
    notifyChanged("ListBoxRows");
}

void tabulon::setSelectText(bool v)
{
    m_selectText = v;
    notifyChanged("SelectText");
}

// The drop-down button of a lookup column and the cell button of a button column sit
// at the right edge of the current cell while it is fully inside the surface.
void tabulon::PlaceCellButtons()
{
    const CellPos p = GetCellPos(m_row, m_col);
    const bool fits = !p.beyond
                      && (scrHorizontal->isHidden() || p.y + rowH(m_row) <= scrHorizontal->y() - 2)
                      && m_col >= m_leftCol && m_row >= m_topRow && m_col >= 1 && m_row >= 1
                      && m_row <= m_rows && m_col <= m_cols;
    const int buttonWidth = cmdLookup->width();
    // Surface coordinates plus the surface's place (2, 2) in the control.
    const QRect place(p.x + colW(m_col) - buttonWidth + 1 + 2, p.y + 3 + 2, buttonWidth,
                      std::max(rowH(m_row) - 2, 1));
    const std::pair<QToolButton*, bool> buttons[] = {
        {cmdLookup, fits && ColHasLookup(qint16(m_col))},
        {cmdButton, fits && ColHasButton(qint16(m_col))},
    };
    for (const auto& [button, shown] : buttons) {
        if (shown) {
            button->setGeometry(place);
            button->show();
            button->raise();
        } else {
            button->hide();
        }
    }
}

void tabulon::HideCellButtons()
{
    cmdLookup->hide();
    cmdButton->hide();
}

// ---- the drop-down list ------------------------------------------------------------------

// Opens the list under the drop-down button of the current cell (the edit is already
// open); keyAscii, when it is a printable character, picks the first item that
// begins with it.
void tabulon::OpenLookupList(qint16 keyAscii)
{
    if (cmdLookup->isHidden()) {
        m_editOpen = false;
        ShowCurrentCell(); // the focus rectangle back on
        return;
    }
    LookupListForm& form = LookupList();
    QListWidget* list = form.List1;
    if (form.isVisible()) {
        form.hide(); // a second press of the button closes the list
        setFocus(Qt::OtherFocusReason);
        return;
    }
    list->clear();
    for (const clsLookup& l : m_lookupValues) {
        if (l.Column != m_col)
            continue;
        auto* item = new QListWidgetItem(l.Value, list);
        item->setData(Qt::UserRole, l.ItemData);
    }
    m_editInList = true;

    const int rows = std::clamp<int>(std::min<int>(list->count(), m_listBoxRows), 0, list->count());
    const int rowHeight = list->count() > 0 ? list->sizeHintForRow(0) : 0;
    const int height = rows * rowHeight + 2 * list->frameWidth();
    const int width = std::max<qint32>(colW(m_col), 1);

    list->setCurrentRow(0);
    const QString cellText = m_store.contains(m_col, m_row) ? m_store.cell(m_col, m_row).Text : QString();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(cellText, Qt::CaseInsensitive) == 0) {
            list->setCurrentRow(i);
            break;
        }
    }
    if (keyAscii >= 33 && keyAscii <= 126) {
        const QChar typed = QChar(char16_t(keyAscii)).toLower();
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            if (!text.isEmpty() && text.at(0).toLower() == typed) {
                list->setCurrentRow(i);
                break;
            }
        }
    }

    const QPoint buttonTopLeft = cmdLookup->mapToGlobal(QPoint(0, 0));
    const int left = buttonTopLeft.x() + cmdLookup->width() - width + 1;
    const int top = buttonTopLeft.y() + cmdLookup->height();
    form.setGeometry(left, top, width, std::max(height, 1));
    list->setGeometry(0, 0, width, std::max(height, 1));
    form.show();
    form.raise();
    list->setFocus(Qt::PopupFocusReason);
}

// Hides the list if it is open; its closing ends the edit in the list.
void tabulon::HideLookupList()
{
    if (m_lookupForm && m_lookupForm->isVisible())
        m_lookupForm->hide();
}

// Enter or a left-button release in the list: the chosen item's text (or its item
// data) goes into the current cell.
void tabulon::ChooseLookupItem(int index)
{
    m_editOpen = false;
    m_editInList = false;
    LookupListForm& form = LookupList();
    QString text = m_store.contains(m_col, m_row) ? m_store.cell(m_col, m_row).Text : QString();
    if (index >= 0 && index < form.List1->count()) {
        const QListWidgetItem* item = form.List1->item(index);
        text = m_useItemData ? QString::number(item->data(Qt::UserRole).toInt()) : item->text();
    }
    if (m_store.contains(m_col, m_row))
        m_store.cell(m_col, m_row).Text = text;
    HideLookupList();
    LookupListLostFocus();
    raiseAfterEdit();
}

// Esc in the list: the cell keeps its text and the host hears nothing.
void tabulon::CancelLookupList()
{
    m_editOpen = false;
    m_editInList = false;
    HideLookupList();
}

// The list closed (chosen, cancelled or clicked away): the surface takes the focus
// back and the current cell is drawn afresh.
void tabulon::LookupListLostFocus()
{
    if (m_editInList) {
        m_editOpen = false;
        m_editInList = false;
    }
    setFocus(Qt::OtherFocusReason);
    RedrawCurrentCell();
    ShowCurrentCell();
}

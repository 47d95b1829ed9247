// Drop-down lookup values and cell buttons per column, and the placing of the two
// small buttons over the current cell. The shared drop-down list is still to come.

#include "grid/tabulon.h"

#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

void tabulon::AddLookup(qint16 iCol, const QString& Value, qint32 ItemData)
{
    m_lookupValues.push_back({iCol, Value, ItemData});
}

void tabulon::RemoveLookupValue(qint16 iCol, const QString& Value)
{
    const auto it = std::find_if(m_lookupValues.begin(), m_lookupValues.end(), [&](const clsLookup& l) {
        return l.Column == iCol && l.Value == Value;
    });
    if (it != m_lookupValues.end())
        m_lookupValues.erase(it);
}

void tabulon::RemoveLookup(qint16 iCol)
{
    std::erase_if(m_lookupValues, [iCol](const clsLookup& l) { return l.Column == iCol; });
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
}

void tabulon::RemoveButton(qint16 iCol)
{
    std::erase(m_buttonColumns, iCol);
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

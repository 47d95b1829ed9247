// Keys on the surface and the cell editor: the KeyDown, KeyPress and KeyUp events,
// starting an edit (with the automatic new row) and ending it with Enter or Esc.
// Arrow-key navigation, the column masks and the commits on Up, Down and on the
// focus leaving the control are still to come.

#include "grid/tabulon.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The platform's key codes for the keys the grid and its hosts look at.
qint16 keyCodeOf(const QKeyEvent* e)
{
    const int key = e->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return qint16(65 + key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return qint16(48 + key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return qint16(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// The character a key types, as a 16-bit code; 0 when it types none.
qint16 keyAsciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString text = e->text();
    if (text.size() != 1 || text.at(0).unicode() < 32 || text.at(0).unicode() > 32767)
        return 0;
    return qint16(text.at(0).unicode());
}

constexpr qint16 CheckBoxMask = 4;

} // namespace

qint16 tabulon::shiftCode(Qt::KeyboardModifiers m)
{
    return qint16(((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0)
                  | ((m & Qt::AltModifier) ? 4 : 0));
}

void tabulon::keyPressEvent(QKeyEvent* e)
{
    qint16 keyCode = keyCodeOf(e);
    qint16 shift = shiftCode(e->modifiers());
    emit KeyDown(keyCode, shift);
    DoKeyDown(keyCode, shift);
    qint16 keyAscii = keyAsciiOf(e);
    if (keyAscii == 0 && e->key() != Qt::Key_Space)
        return;
    emit KeyPress(keyAscii);
    if (m_rows < 1 || m_cols < 1 || m_col < 0 || m_col > m_cols)
        return;
    if (m_colMask[size_t(m_col)] == CheckBoxMask)
        return; // toggling check-box cells by key comes with the column masks
    if (keyAscii != 9)
        BeginEdit(keyAscii);
}

void tabulon::keyReleaseEvent(QKeyEvent* e)
{
    qint16 keyCode = keyCodeOf(e);
    qint16 shift = shiftCode(e->modifiers());
    emit KeyUp(keyCode, shift);
}

void tabulon::DoKeyDown(qint16& KeyCode, qint16 Shift)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
}

// Starts an edit of the current cell; keyAscii is the typed character, or 32 when a
// double click or the drop-down button started it.
void tabulon::BeginEdit(qint16 keyAscii)
{
    qint16 r = qint16(m_row), c = qint16(m_col);
    bool cancel = false;
    emit BeforeEdit(r, c, cancel);
    if (cancel || m_col < 0 || m_col > m_cols || m_row < 0 || m_row > m_rows)
        return;
    if (!m_colAllowEdit[size_t(m_col)] || m_editOpen)
        return;
    ShowCurrentCell();
    AppendAutoNewRow();
    m_editOpen = true;
    if (ColHasLookup(qint16(m_col))) {
        // The drop-down list takes over in a lookup column.
        if (cmdLookup->isHidden())
            m_editOpen = false;
        return;
    }
    txtEdit->setText(cellDisplayText(m_row, m_col));
    txtEdit->setCursorPosition(int(txtEdit->text().size()));
    txtEdit->setFont(m_fontEdit);
    txtEdit->show(); // placed over the cell by ShowCurrentCell above
    if (m_selectText)
        txtEdit->selectAll();
    txtEdit->raise();
    txtEdit->setFocus(Qt::OtherFocusReason);
    if (keyAscii > 32) {
        // The character arrives as a typed key, after this returns, so that it passes
        // the editor's own key handling like any other.
        const QString ch{QChar(char16_t(keyAscii))};
        QApplication::postEvent(txtEdit, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, ch));
    }
}

// Ends the edit in the editor: Enter keeps the text, Esc drops it.
void tabulon::EditKeyDown(qint16& KeyCode, qint16& Shift)
{
    Q_UNUSED(Shift);
    if (!m_editOpen || (KeyCode != 13 && KeyCode != 27))
        return;
    const bool keep = KeyCode == 13;
    if (keep)
        m_store.cell(m_col, m_row).Text = txtEdit->text();
    m_editOpen = false;
    hideEditor();
    RedrawCurrentCell();
    ShowCurrentCell();
    if (keep) {
        raiseAfterEdit();
    }
}

void tabulon::EditKeyPress(qint16& KeyAscii)
{
    if (KeyAscii == 13)
        KeyAscii = 0;
}

void tabulon::raiseAfterEdit()
{
    qint16 r = qint16(m_row), c = qint16(m_col);
    QString value = m_store.cell(m_col, m_row).Text;
    emit AfterEdit(r, c, value);
}

void tabulon::hideEditor()
{
    const bool hadFocus = txtEdit->hasFocus();
    txtEdit->hide();
    txtEdit->lower();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

// A visible editor is closed without storing its text.
void tabulon::CloseVisibleEditor()
{
    if (txtEdit->isHidden())
        return;
    hideEditor();
    m_editOpen = false;
    raiseAfterEdit();
}

bool tabulon::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtEdit && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        qint16 keyCode = keyCodeOf(ke);
        qint16 shift = shiftCode(ke->modifiers());
        if (keyCode == 13 || keyCode == 27) {
            EditKeyDown(keyCode, shift);
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

void tabulon::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
}

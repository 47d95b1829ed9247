// Keys on the surface and the cell editor: the KeyDown, KeyPress and KeyUp events,
// arrow-key navigation, check-box cells, starting an edit (with the automatic new
// row), the column key masks, and every way an edit ends: Enter, Up, Down, Esc, a
// press elsewhere, a scroll, or the focus leaving the control.

#include "grid/tabulon.h"

#include "controls/common/key_codes.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <optional>

namespace {

// The platform's key code of a key, as the grid and its hosts see it.
qint16 keyCodeOf(const QKeyEvent* e)
{
    return qint16(key_codes::virtualKeyOf(e->key()));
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
constexpr qint16 UpperCaseMask = 1;
constexpr qint16 NumberMask = 2;
constexpr qint16 DateMask = 3;
constexpr qint16 ArrowLeft = 37, ArrowUp = 38, ArrowRight = 39, ArrowDown = 40;

// The masks that act on the text of the editor (the check-box mask has no editor).
bool isTextMask(qint16 mask)
{
    return mask == UpperCaseMask || mask == NumberMask || mask == DateMask;
}

// Whether a mask lets a character through.
bool maskAccepts(qint16 mask, QChar ch)
{
    const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (mask == NumberMask)
        return digit || ch == QLatin1Char('-') || ch == QLatin1Char('.');
    if (mask == DateMask)
        return digit || ch == QLatin1Char('/');
    return true;
}

// The one rule of a column's mask, for a typed key, a paste, a drop and text an input
// method commits alike: upper case in an upper-case column; in a number column ","
// (the decimal key of a Greek keypad) is the decimal point, since dropping it would
// turn 12,5 into 125; nothing when any character could not be typed, so that "12a5"
// never goes into a number column as 125.
std::optional<QString> maskedText(qint16 mask, QString text)
{
    if (mask == UpperCaseMask)
        return text.toUpper();
    if (mask == NumberMask)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!std::all_of(text.begin(), text.end(), [mask](QChar ch) { return maskAccepts(mask, ch); }))
        return std::nullopt;
    return text;
}

// The focus has gone to a widget outside the control (not to its own editor or
// buttons). A change of the active window, such as the drop-down list opening,
// is not a leaving.
bool focusLeftControl(const QWidget* control, const QFocusEvent* e)
{
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return false;
    const QWidget* now = QApplication::focusWidget();
    return now == nullptr || (now != control && !control->isAncestorOf(now));
}

} // namespace

qint16 tabulon::shiftCode(Qt::KeyboardModifiers m)
{
    return qint16(key_codes::shiftMaskOf(m));
}

// A key on the surface: the host sees KeyDown first and may change or cancel the key;
// then the navigation; then, for a character, KeyPress and the edit or the toggle.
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
        ToggleCheckBox();
    else if (keyAscii != 9)
        BeginEdit(keyAscii);
}

void tabulon::keyReleaseEvent(QKeyEvent* e)
{
    qint16 keyCode = keyCodeOf(e);
    qint16 shift = shiftCode(e->modifiers());
    emit KeyUp(keyCode, shift);
}

// The arrow keys move the current cell by one; every key repaints the surface.
void tabulon::DoKeyDown(qint16& KeyCode, qint16 Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode >= ArrowLeft && KeyCode <= ArrowDown) {
        MoveByArrow(KeyCode);
        CloseVisibleEditor();
        HideLookupList();
        PlaceCellButtons();
    }
    refreshSurface();
}

// One step of the current cell; a step out of the visible part scrolls by one column
// or row (the scroll handler repaints and shows the cell).
bool tabulon::MoveByArrow(qint16 keyCode)
{
    if (m_rows < 1 || m_cols < 1)
        return false;
    switch (keyCode) {
    case ArrowLeft:
        if (m_col <= 1)
            return false;
        ShowCurrentCell();
        --m_col;
        if (m_col < m_leftCol && scrHorizontal->value() >= 2)
            scrHorizontal->setValue(scrHorizontal->value() - 1);
        else
            ShowCurrentCell();
        return true;
    case ArrowUp:
        if (m_row <= 1)
            return false;
        ShowCurrentCell();
        --m_row;
        if (m_row < m_topRow && scrVertical->value() >= 2)
            scrVertical->setValue(scrVertical->value() - 1);
        else
            ShowCurrentCell();
        return true;
    case ArrowRight: {
        if (m_col >= m_cols)
            return false;
        ShowCurrentCell();
        ++m_col;
        const qint32 x = GetCellPos(m_row, m_col).x;
        const qint32 barWidth = scrVertical->isHidden() ? 0 : scrVertical->width();
        ShowCurrentCell();
        if (x > surfaceWidth() - colW(m_col) - barWidth && scrHorizontal->value() < scrHorizontal->maximum())
            scrHorizontal->setValue(scrHorizontal->value() + 1);
        return true;
    }
    case ArrowDown: {
        if (m_row >= m_rows)
            return false;
        ShowCurrentCell();
        ++m_row;
        const qint32 y = GetCellPos(m_row, m_col).y;
        const qint32 barHeight = scrHorizontal->isHidden() ? 0 : scrHorizontal->height();
        ShowCurrentCell();
        if (y > surfaceHeight() - rowH(m_row) - barHeight && scrVertical->value() < scrVertical->maximum())
            scrVertical->setValue(scrVertical->value() + 1);
        return true;
    }
    default:
        return false;
    }
}

// A check-box cell holds "1" (ticked) or "0"; any other text counts as not ticked.
void tabulon::ToggleCheckBox()
{
    if (m_row < 1 || m_col < 1 || !m_store.contains(m_col, m_row))
        return;
    QString& text = m_store.cell(m_col, m_row).Text;
    text = (text == QLatin1String("1")) ? QStringLiteral("0") : QStringLiteral("1");
    RedrawCurrentCell();
    ShowCurrentCell();
}

// Starts an edit of the current cell; keyAscii is the typed character, or 32 when a
// double click or the drop-down button started it.
void tabulon::BeginEdit(qint16 keyAscii)
{
    qint16 r = qint16(m_row), c = qint16(m_col);
    bool cancel = false;
    emit BeforeEdit(r, c, cancel);
    // Only data cells are edited: after Clear and a regrow the current cell may still
    // stand on the header row.
    if (cancel || m_col < 1 || m_col > m_cols || m_row < 1 || m_row > m_rows)
        return;
    if (!m_colAllowEdit[size_t(m_col)] || m_editOpen)
        return;
    ShowCurrentCell();
    AppendAutoNewRow();
    m_editOpen = true;
    if (ColHasLookup(qint16(m_col))) {
        OpenLookupList(keyAscii);
        return;
    }
    txtEdit->setText(cellDisplayText(m_row, m_col));
    txtEdit->setCursorPosition(int(txtEdit->text().size()));
    txtEdit->deselect();
    txtEdit->setFont(m_fontEdit);
    // The editor's own menu would paste past the column's mask.
    const bool masked = m_colMask[size_t(m_col)] != 0;
    txtEdit->setContextMenuPolicy(masked ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    txtEdit->show(); // placed over the cell by ShowCurrentCell above
    if (m_selectText)
        txtEdit->selectAll();
    txtEdit->raise();
    txtEdit->setFocus(Qt::OtherFocusReason);
    if (keyAscii > 32) {
        // The character goes in as a typed key, so that it passes the column mask like
        // any other and replaces a selection. It is sent now, not queued: keys typed
        // right after it may already be waiting and go straight to the editor.
        const QString ch{QChar(char16_t(keyAscii))};
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(txtEdit, &typed);
    }
}

// The editor's text goes into the cell, or into the bound model's field.
void tabulon::storeEditorText()
{
    if (m_recordsetBound && m_row >= 1 && m_col >= 1) {
        if (m_recordset)
            m_recordset->setData(m_recordset->index(m_row - 1, m_col - 1), txtEdit->text(), Qt::EditRole);
        return;
    }
    // Only data cells are edited: should the host have emptied the grid meanwhile,
    // the current cell may have been pulled back onto a header.
    if (m_row >= 1 && m_col >= 1 && m_store.contains(m_col, m_row))
        m_store.cell(m_col, m_row).Text = txtEdit->text();
}

// Ends an edit in the editor: the text is kept (and the host told) or dropped.
void tabulon::EndEditorEdit(bool keepText, bool showCell)
{
    if (keepText)
        storeEditorText();
    m_editOpen = false;
    hideEditor();
    RedrawCurrentCell();
    if (showCell)
        ShowCurrentCell();
    if (keepText)
        raiseAfterEdit();
}

// Enter keeps the text, Esc drops it; Up and Down keep it and then move the current
// cell as the same key on the surface would (the host sees its KeyDown), after
// AfterEdit. The move is made at once rather than queued, so that a key typed right
// after it finds the current cell already moved.
void tabulon::EditKeyDown(qint16& KeyCode, qint16& Shift)
{
    Q_UNUSED(Shift);
    if (!m_editOpen || m_editInList)
        return;
    switch (KeyCode) {
    case 13:
        EndEditorEdit(true, true);
        break;
    case 27:
        EndEditorEdit(false, true);
        break;
    case ArrowUp:
    case ArrowDown: {
        qint16 moveKey = KeyCode;
        qint16 noShift = 0;
        EndEditorEdit(true, true);
        emit KeyDown(moveKey, noShift);
        DoKeyDown(moveKey, noShift);
        break;
    }
    default:
        break;
    }
}

void tabulon::EditKeyPress(qint16& KeyAscii)
{
    if (KeyAscii == 13)
        KeyAscii = 0;
}

void tabulon::raiseAfterEdit()
{
    if (m_row < 1 || m_col < 1 || !m_store.contains(m_col, m_row))
        return;
    qint16 r = qint16(m_row), c = qint16(m_col);
    QString value = m_store.cell(m_col, m_row).Text;
    emit AfterEdit(r, c, value);
}

// A press that moves the current cell ends the edit before the cell changes: the
// editor's text is stored and the host told; an edit in the list stores nothing.
void tabulon::CommitEdit()
{
    if (!m_editOpen)
        return;
    const bool inEditor = !txtEdit->isHidden();
    if (inEditor && !m_editInList)
        storeEditorText();
    m_editOpen = false;
    m_editInList = false;
    hideEditor();
    if (inEditor)
        raiseAfterEdit();
    RedrawCurrentCell();
}

// The current cell is about to move under an open edit (a press elsewhere, or the host
// setting Row or Col): the edit ends into the cell it was opened on, with its
// AfterEdit, and the focus rectangle is back on that cell for the move to take off.
void tabulon::EndEditBeforeMove()
{
    if (m_editInList)
        HideLookupList(); // the list's closing ends its edit and redraws the cell
    if (!m_editOpen)
        return;
    CommitEdit();
    ShowCurrentCell();
}

// Hidden and sent to the back; a focus it had passes to the surface first, so that
// it never wanders out of the control.
void tabulon::hideEditor()
{
    if (txtEdit->hasFocus())
        setFocus(Qt::OtherFocusReason);
    txtEdit->hide();
    txtEdit->lower();
}

// The host took away the cell being edited (emptied the grid, removed its row, cut
// the rows or columns below it): the typed text has no cell left, and it must not
// land in whichever cell comes to lie under the editor. Nothing is stored or reported.
void tabulon::DropEditOfRemovedCell()
{
    if (!m_editOpen && txtEdit->isHidden())
        return;
    m_editOpen = false;
    m_editInList = false;
    hideEditor();
    HideLookupList();
}

// A visible editor is closed with its text stored. (Dropping the text here while
// telling the host that the edit ended lost what was typed before a press on a
// header, beyond the last cell or with Shift.)
void tabulon::CloseVisibleEditor()
{
    if (txtEdit->isHidden())
        return;
    if (m_editOpen && !m_editInList)
        storeEditorText();
    hideEditor();
    m_editOpen = false;
    RedrawCurrentCell();
    ShowCurrentCell();
    raiseAfterEdit();
}

qint16 tabulon::maskOfEditedColumn() const
{
    if (m_col < 0 || size_t(m_col) >= m_colMask.size())
        return -1;
    return m_colMask[size_t(m_col)];
}

// The mask of the current column on a character typed in the editor. Returns true
// when the key was handled here (swallowed, or typed in upper case).
bool tabulon::ApplyColumnMask(QKeyEvent* e)
{
    const qint16 mask = maskOfEditedColumn();
    if (mask < 0)
        return false;
    if (isTextMask(mask) && e->matches(QKeySequence::Paste)) {
        InsertThroughMask(mask, QGuiApplication::clipboard()->text());
        return true;
    }
    const QString text = e->text();
    // Backspace and Delete are the editor's own edits, let through by every mask.
    if (text.isEmpty() || text.at(0).unicode() == 8 || text.at(0).unicode() == 127)
        return false;
    const std::optional<QString> typed = maskedText(mask, text);
    if (!typed)
        return true;  // swallowed
    if (*typed == text)
        return false;
    txtEdit->insert(*typed);
    return true;
}

// A pasted or dropped text goes through the mask as a whole: upper case, or refused
// with a beep when any of its characters could not be typed (pasting "12a5" into a
// number column must not give 125); "12,5" goes in as 12.5. Blanks around the text
// are dropped. It replaces the editor's selection, or goes in at its caret.
bool tabulon::InsertThroughMask(qint16 mask, const QString& pasted)
{
    const std::optional<QString> text = maskedText(mask, pasted.trimmed());
    if (!text) {
        QApplication::beep();
        return false;
    }
    txtEdit->insert(*text);
    return true;
}

// A text dropped on the editor of a masked column passes the mask, at the point under
// the mouse; a refused one is ignored, so that a moved text stays where it came from.
bool tabulon::DropThroughMask(QDropEvent* e)
{
    const qint16 mask = maskOfEditedColumn();
    if (!isTextMask(mask))
        return false;
    if (!e->mimeData()->hasText())
        return false; // the editor refuses it itself
    const int caret = txtEdit->cursorPosition();
    txtEdit->setCursorPosition(txtEdit->cursorPositionAt(e->position().toPoint()));
    if (InsertThroughMask(mask, e->mimeData()->text())) {
        e->acceptProposedAction();
    } else {
        txtEdit->setCursorPosition(caret);
        e->ignore();
    }
    return true;
}

// The middle button's selection paste of X11 on the editor of a masked column passes
// the mask, at the caret the press has placed.
bool tabulon::PasteSelectionThroughMask(const QMouseEvent* e)
{
    const qint16 mask = maskOfEditedColumn();
    if (e->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()
        || !isTextMask(mask))
        return false;
    txtEdit->deselect();
    InsertThroughMask(mask, QGuiApplication::clipboard()->text(QClipboard::Selection));
    return true;
}

// Text that an input method commits (a dead key's letter, or every key with some
// input methods) arrives without a key press and passes the mask here: upper case,
// or refused as a whole when a character could not be typed.
void tabulon::ApplyMaskToComposedText(QInputMethodEvent* e)
{
    const qint16 mask = maskOfEditedColumn();
    if (mask < 0 || e->commitString().isEmpty())
        return;
    const QString text = maskedText(mask, e->commitString()).value_or(QString());
    if (text != e->commitString())
        e->setCommitString(text, e->replacementStart(), e->replacementLength());
}

bool tabulon::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Close && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isAncestorOf(this))
        StoreAndCloseEditor();
    if (watched == txtEdit && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        qint16 keyCode = keyCodeOf(ke);
        qint16 shift = shiftCode(ke->modifiers());
        if (keyCode == 13 || keyCode == 27 || keyCode == ArrowUp || keyCode == ArrowDown) {
            EditKeyDown(keyCode, shift);
            return true;
        }
        if (keyCode == 9 && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Tab leaves the cell with its text kept. The edit ends first: the focus
            // may well come back to the surface (Shift+Tab, or no other control takes
            // it), which is no leaving of the control and would keep the editor open.
            if (m_editOpen && !m_editInList)
                EndEditorEdit(true, true);
            focusNextPrevChild(ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
            return true;
        }
        return ApplyColumnMask(ke);
    }
    if (watched == txtEdit && e->type() == QEvent::InputMethod)
        ApplyMaskToComposedText(static_cast<QInputMethodEvent*>(e));
    if (watched == txtEdit && e->type() == QEvent::Drop && DropThroughMask(static_cast<QDropEvent*>(e)))
        return true;
    if (watched == txtEdit && e->type() == QEvent::MouseButtonRelease
        && PasteSelectionThroughMask(static_cast<QMouseEvent*>(e)))
        return true;
    if (watched == txtEdit && e->type() == QEvent::FocusOut
        && focusLeftControl(this, static_cast<QFocusEvent*>(e)))
        StoreAndCloseEditor();
    return QAbstractScrollArea::eventFilter(watched, e);
}

// A window that closes takes no focus from the editor, yet its host may read the
// cells as it closes: the grid watches its ancestors for their Close event, which
// reaches the filter before the window's own handler. (A hide would also come while
// the window is being destroyed, when the host can no longer hear AfterEdit.)
void tabulon::showEvent(QShowEvent* e)
{
    QAbstractScrollArea::showEvent(e);
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        w->installEventFilter(this); // installed once however often it is shown
}

void tabulon::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    if (focusLeftControl(this, e))
        StoreAndCloseEditor();
}

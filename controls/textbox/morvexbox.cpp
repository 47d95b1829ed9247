#include "controls/textbox/morvexbox.h"

#include "controls/common/control_units.h"
#include "controls/common/key_codes.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

using key_codes::shiftMaskOf;
using key_codes::virtualKeyOf;

// The box is never lower than 285 twips, so that one line of text fits.
constexpr int kMinimumHeightPixels = 19;
// A newly placed box is 3180 × 840 twips.
constexpr int kDefaultWidthPixels = 212;

int buttonMaskOf(Qt::MouseButtons buttons)
{
    int mask = 0;
    if (buttons & Qt::LeftButton) mask |= 1;
    if (buttons & Qt::RightButton) mask |= 2;
    if (buttons & Qt::MiddleButton) mask |= 4;
    return mask;
}

// The character a key press types, as the code KeyPress carries; 0 for keys
// that type nothing (arrows, Delete, shortcuts with Ctrl), which reach the text
// box without a KeyPress.
int typedCharacterOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return morvex_entry::kEnter;
    case Qt::Key_Escape: return morvex_entry::kEscape;
    case Qt::Key_Backspace: return morvex_entry::kBackspace;
    default: break;
    }
    // A character outside the basic plane arrives as two code units; the
    // first stands for it, so that the filters refuse it like any non-digit.
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return 0;
    // Ctrl alone or with Shift makes a shortcut, which the text box does not
    // type either. Any other key that carries text (with Ctrl+Alt, Meta, a
    // format character) the text box would insert: it goes through the filter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shortcut = modifiers == Qt::ControlModifier
                          || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (shortcut && text.at(0).category() != QChar::Other_Format)
        return 0;
    return text.at(0).unicode();
}

}  // namespace

MorvexBox::MorvexBox(QWidget* parent) : QWidget(parent)
{
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMaxLength(std::numeric_limits<int>::max());
    text1_->setMouseTracking(true);
    text1_->installEventFilter(this);
    setFocusProxy(text1_);
    setFocusPolicy(text1_->focusPolicy());
    setMinimumHeight(kMinimumHeightPixels);
    connect(text1_, &QLineEdit::textChanged, this, &MorvexBox::onTextChanged);
    applyColours();
    applyFrame();
}

void MorvexBox::InitProperties()
{
    rules_ = morvex_entry::EntryRules{};
    applyInputMethodRule();
    selectOnFocus_ = true;
    colorDisabled_ = true;
    setText(objectName());
    values_ = morvex_entry::ParsedValues{};
    values_.Correct_Entry = Correct_Entry();
}

// ---- typed entry ----

void MorvexBox::setEnter_Type(int type)
{
    rules_.Enter_Type = type;
    applyInputMethodRule();
    morvex_entry::parseText(Text(), rules_, values_);
    notify(QStringLiteral("Enter_Type"));
}

void MorvexBox::applyInputMethodRule()
{
    // Text composed by an input method would bypass the key filter, so the
    // filtered types take plain keys only.
    const bool filtered = rules_.Enter_Type == morvex_entry::Numeric
                          || rules_.Enter_Type == morvex_entry::Coordinates;
    text1_->setAttribute(Qt::WA_InputMethodEnabled, !filtered);
}

void MorvexBox::setSelect_On_Focus(bool on)
{
    selectOnFocus_ = on;
    notify(QStringLiteral("Select_On_Focus"));
}

void MorvexBox::setWhole_Number(bool on)
{
    rules_.Whole_Number = on;
    morvex_entry::parseText(Text(), rules_, values_);
    notify(QStringLiteral("Whole_Number"));
}

void MorvexBox::setNegatives(bool on)
{
    rules_.Negatives = on;
    morvex_entry::parseText(Text(), rules_, values_);
    notify(QStringLiteral("Negatives"));
}

void MorvexBox::setAllow_Codes(bool on)
{
    rules_.Allow_Codes = on;
    notify(QStringLiteral("Allow_Codes"));
}

void MorvexBox::setColorDisabled(bool on)
{
    colorDisabled_ = on;
    notify(QStringLiteral("ColorDisabled"));
}

bool MorvexBox::Correct_Entry() const { return morvex_entry::isCorrectEntry(Text(), rules_); }

void MorvexBox::onTextChanged()
{
    morvex_entry::parseText(Text(), rules_, values_);
    values_.Correct_Entry = Correct_Entry();
    emit Change();
}

// ---- members that live in Text1 ----

QString MorvexBox::Text() const { return text1_->text(); }

void MorvexBox::setText(const QString& text)
{
    text1_->setText(text);
    notify(QStringLiteral("Text"));
}

void MorvexBox::setAlignment(int alignment)
{
    static const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    if (alignment < 0 || alignment > 2)
        return;
    alignment_ = alignment;
    text1_->setAlignment(kAlignments[alignment] | Qt::AlignVCenter);
    notify(QStringLiteral("Alignment"));
}

void MorvexBox::setMaxLength(int length)
{
    if (length < 0)
        return;
    maxLength_ = length;
    // 0 means no limit; QLineEdit would take 0 as "no text at all".
    text1_->setMaxLength(length == 0 ? std::numeric_limits<int>::max() : length);
    notify(QStringLiteral("MaxLength"));
}

void MorvexBox::setCausesValidation(bool on)
{
    causesValidation_ = on;
    notify(QStringLiteral("CausesValidation"));
}

void MorvexBox::setPasswordChar(const QString& character)
{
    passwordChar_ = character.left(1);
    text1_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    notify(QStringLiteral("PasswordChar"));
}

bool MorvexBox::RightToLeft() const { return text1_->layoutDirection() == Qt::RightToLeft; }

void MorvexBox::setRightToLeft(bool on)
{
    text1_->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
    notify(QStringLiteral("RightToLeft"));
}

void MorvexBox::setWhatsThisHelpID(int id)
{
    whatsThisHelpId_ = id;
    notify(QStringLiteral("WhatsThisHelpID"));
}

void MorvexBox::setAppearance(int appearance)
{
    setFrameSetting(appearance_, appearance, QStringLiteral("Appearance"));
}

void MorvexBox::setBorderStyle(int style)
{
    setFrameSetting(borderStyle_, style, QStringLiteral("BorderStyle"));
}

void MorvexBox::setFrameSetting(int& setting, int value, const QString& name)
{
    if (value < 0 || value > 1)
        return;
    setting = value;
    applyFrame();
    notify(name);
}

bool MorvexBox::Locked() const { return text1_->isReadOnly(); }

void MorvexBox::setLocked(bool on)
{
    text1_->setReadOnly(on);
    notify(QStringLiteral("Locked"));
}

QString MorvexBox::ToolTipText() const { return text1_->toolTip(); }

void MorvexBox::setToolTipText(const QString& text)
{
    text1_->setToolTip(text);
    notify(QStringLiteral("ToolTipText"));
}

int MorvexBox::SelStart() const { return caret(); }

void MorvexBox::setSelStart(int start)
{
    text1_->setCursorPosition(std::clamp(start, 0, static_cast<int>(Text().size())));
    notify(QStringLiteral("SelStart"));
}

int MorvexBox::SelLength() const { return static_cast<int>(text1_->selectedText().size()); }

void MorvexBox::setSelLength(int length)
{
    const int start = caret();
    const int available = static_cast<int>(Text().size()) - start;
    text1_->setSelection(start, std::clamp(length, 0, available));
    notify(QStringLiteral("SelLength"));
}

QString MorvexBox::SelText() const { return text1_->selectedText(); }

void MorvexBox::setSelText(const QString& text)
{
    text1_->insert(text);
    notify(QStringLiteral("SelText"));
}

void MorvexBox::setBackColor(quint32 colour)
{
    backColor_ = colour;
    applyColours();
    notify(QStringLiteral("BackColor"));
}

void MorvexBox::setForeColor(quint32 colour)
{
    foreColor_ = colour;
    applyColours();
    notify(QStringLiteral("ForeColor"));
}

void MorvexBox::Refresh() { text1_->update(); }

void MorvexBox::notify(const QString& name)
{
    if (!loading_)
        emit propertyChanged(name);
}

int MorvexBox::caret() const
{
    return text1_->hasSelectedText() ? text1_->selectionStart() : text1_->cursorPosition();
}

// ---- appearance ----

void MorvexBox::applyColours()
{
    const QPalette base = QApplication::palette(text1_);
    QPalette palette = text1_->palette();
    const QColor back = control_units::colourOf(backColor_, base);
    // The background shows in every state, so that a box disabled without the
    // grey rule keeps its colour.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, back);
    const QColor fore = control_units::colourOf(foreColor_, base);
    palette.setColor(QPalette::Active, QPalette::Text, fore);
    palette.setColor(QPalette::Inactive, QPalette::Text, fore);
    text1_->setPalette(palette);
}

void MorvexBox::applyFrame()
{
    // A flat box keeps its border but draws no sunken edge; the style draws
    // the 3D look itself.
    text1_->setFrame(borderStyle_ == 1);
    text1_->setStyleSheet(appearance_ == 0 && borderStyle_ == 1
                              ? QStringLiteral("QLineEdit#Text1 { border: 1px solid palette(text); }")
                              : QString());
}

void MorvexBox::applyEnabledColourRule(bool enabled)
{
    if (enabled)
        backColor_ = control_units::kWindowBackground;
    else if (colorDisabled_)
        backColor_ = control_units::kButtonFace;
    applyColours();
}

void MorvexBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Only the box's own Enabled runs the colour rule, not a disabled parent.
        const bool enabled = !testAttribute(Qt::WA_ForceDisabled);
        if (enabled != explicitlyEnabled_) {
            explicitlyEnabled_ = enabled;
            if (!loading_) {
                notify(QStringLiteral("Enabled"));
                applyEnabledColourRule(enabled);
            }
        }
    } else if (event->type() == QEvent::ToolTipChange) {
        // A tooltip the host gives the box shows over the inner text box.
        text1_->setToolTip(toolTip());
    }
    QWidget::changeEvent(event);
}

void MorvexBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    text1_->setGeometry(rect());
}

QSize MorvexBox::sizeHint() const
{
    return {kDefaultWidthPixels, std::max(kMinimumHeightPixels, text1_->sizeHint().height())};
}

QSize MorvexBox::minimumSizeHint() const { return {0, kMinimumHeightPixels}; }

// ---- events of Text1 ----

bool MorvexBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != text1_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return handleKeyRelease(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        // A popup (the text box's own context menu, say) hands the focus back
        // when it closes; the box never lost it to another control, so neither
        // the focus text nor the selection is taken anew: a Paste chosen from
        // the menu goes in at the caret instead of replacing the whole text.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            takeFocusText();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return relayMouse(static_cast<QMouseEvent*>(event));
    case QEvent::Drop:
        return dropAsTyped(static_cast<QDropEvent*>(event));
    case QEvent::ContextMenu:
        if (text1_->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        showContextMenu(static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return false;
    default:
        return false;
    }
}

bool MorvexBox::handleKeyPress(QKeyEvent* event)
{
    // A host handler may close the window that holds the box: stop then.
    const QPointer<MorvexBox> alive(this);
    const int originalKeyCode = virtualKeyOf(event->key());
    int keyCode = originalKeyCode;
    int shift = shiftMaskOf(event->modifiers());
    emit KeyDown(keyCode, shift);
    if (!alive)
        return true;
    if (keyCode == 0 && originalKeyCode != 0)
        return true;  // the host cancelled the key
    if (shift == 2 && performClipboardKey(keyCode))
        return true;
    if (event->matches(QKeySequence::Paste)) {
        // Shift+Insert and the like: the box pastes itself, so that the text passes
        // the filter. A key the host changed pastes nothing.
        if (keyCode == originalKeyCode && shift == shiftMaskOf(event->modifiers()))
            pasteFrom(QClipboard::Clipboard);
        return true;
    }

    const int typed = typedCharacterOf(event);
    if (typed == 0)
        return false;  // a key that types nothing: the text box handles it
    int keyAscii = typed;
    emit KeyPress(keyAscii);
    if (!alive || keyAscii == 0)
        return true;
    if (keyAscii == morvex_entry::kEnter) {
        emit EnterPressed();
        if (!alive)
            return true;
    }
    if (keyAscii == morvex_entry::kEscape)
        restoreFocusText();
    keyAscii = morvex_entry::typedAsDecimalPoint(Text(), caret(), keyAscii, rules_);
    if (!morvex_entry::acceptsCharacter(Text(), caret(), keyAscii, rules_)) {
        // A refused "," in a number box would turn 12,5 into 125 unnoticed.
        if (keyAscii == ',' && rules_.Enter_Type == morvex_entry::Numeric)
            QApplication::beep();
        return true;
    }
    if (keyAscii != typed && keyAscii >= 32) {
        // The host changed the character: type the one it asked for.
        text1_->insert(QString(QChar(keyAscii)));
        return true;
    }
    return keyAscii != typed;  // a changed control character is dropped
}

bool MorvexBox::handleKeyRelease(QKeyEvent* event)
{
    int keyCode = virtualKeyOf(event->key());
    int shift = shiftMaskOf(event->modifiers());
    emit KeyUp(keyCode, shift);
    return false;
}

bool MorvexBox::performClipboardKey(int keyCode)
{
    QClipboard* clipboard = QApplication::clipboard();
    switch (keyCode) {
    case 'C':
        if (text1_->hasSelectedText())
            clipboard->setText(text1_->selectedText());
        return true;
    case 'X':
        if (text1_->hasSelectedText()) {
            clipboard->setText(text1_->selectedText());
            if (!Locked())
                text1_->del();
        }
        return true;
    case 'V':
        pasteFrom(QClipboard::Clipboard);
        return true;
    default:
        return false;
    }
}

void MorvexBox::pasteFrom(int clipboardMode)
{
    if (Locked())
        return;
    const auto mode = static_cast<QClipboard::Mode>(clipboardMode);
    insertAsTyped(QApplication::clipboard()->text(mode), caret(), SelLength());
}

bool MorvexBox::insertAsTyped(const QString& incoming, int start, int length)
{
    // One line only: the box holds a single line.
    const QString line = incoming.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    const auto typed = morvex_entry::pastedAsTyped(Text(), start, length, line, rules_);
    // A text cut to the box's length would be another number: refused like a key.
    if (!typed || Text().size() - length + typed->size() > text1_->maxLength()) {
        QApplication::beep();
        return false;
    }
    text1_->setSelection(start, length);
    // An empty text replaces the selection by nothing; without a selection there is
    // nothing to replace (del() would take the character after the caret).
    if (!typed->isEmpty())
        text1_->insert(*typed);
    else if (text1_->hasSelectedText())
        text1_->del();
    return true;
}

// A drop goes in at the point under the mouse, as the text box would put it.
bool MorvexBox::dropAsTyped(QDropEvent* event)
{
    if (Locked() || !event->mimeData()->hasText())
        return false;  // the text box refuses it itself
    const int position = text1_->cursorPositionAt(event->position().toPoint());
    if (insertAsTyped(event->mimeData()->text(), position, 0))
        event->acceptProposedAction();
    else
        event->ignore();  // a moved text stays where it came from
    return true;
}

// The text box's own menu, with its Paste going through the filter.
void MorvexBox::showContextMenu(const QContextMenuEvent* event)
{
    QMenu* menu = text1_->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // Qt names the action from 6.5 on; before, its caption tells it.
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().startsWith(QLineEdit::tr("&Paste")))
            continue;
        action->disconnect(text1_);
        connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool MorvexBox::relayMouse(QMouseEvent* event)
{
    int shift = shiftMaskOf(event->modifiers());
    float x = static_cast<float>(event->position().x() * twips::kPerPixel);
    float y = static_cast<float>(event->position().y() * twips::kPerPixel);
    if (event->type() == QEvent::MouseMove) {
        int button = buttonMaskOf(event->buttons());
        emit MouseMove(button, shift, x, y);
        return false;
    }
    int button = buttonMaskOf(event->button());
    if (event->type() == QEvent::MouseButtonPress) {
        emit MouseDown(button, shift, x, y);
    } else {
        const QPointer<MorvexBox> alive(this);
        emit MouseUp(button, shift, x, y);
        if (alive && event->button() == Qt::LeftButton && text1_->rect().contains(event->position().toPoint()))
            emit Click();
        if (!alive)
            return true;
        if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
            // The selection paste of X11, at the caret the press has placed.
            text1_->deselect();
            pasteFrom(QClipboard::Selection);
            return true;
        }
    }
    return false;
}

void MorvexBox::takeFocusText()
{
    focusText_ = Text();
    if (!Locked() && selectOnFocus_)
        text1_->selectAll();
}

void MorvexBox::restoreFocusText()
{
    text1_->setText(focusText_);
    takeFocusText();
}

// ---- persistence ----

namespace {

QFont ambientFont(const QWidget* widget)
{
    return widget->parentWidget() ? widget->parentWidget()->font() : QApplication::font();
}

}  // namespace

void MorvexBox::WriteProperties(PropertyBag& bag) const
{
    const QFont ambient = ambientFont(this);
    bag.write(QStringLiteral("Enabled"), !testAttribute(Qt::WA_ForceDisabled), true);
    bag.write(QStringLiteral("Font"), font().toString(), ambient.toString());
    bag.write(QStringLiteral("Alignment"), alignment_, 0);
    bag.write(QStringLiteral("MaxLength"), maxLength_, 0);
    bag.write(QStringLiteral("CausesValidation"), causesValidation_, true);
    bag.write(QStringLiteral("PasswordChar"), passwordChar_, QString());
    bag.write(QStringLiteral("RightToLeft"), RightToLeft(), false);
    bag.write(QStringLiteral("Text"), Text(), objectName());
    bag.write(QStringLiteral("WhatsThisHelpID"), whatsThisHelpId_, 0);
    bag.write(QStringLiteral("Enter_Type"), rules_.Enter_Type, 0);
    bag.write(QStringLiteral("Select_On_Focus"), selectOnFocus_, true);
    bag.write(QStringLiteral("Appearance"), appearance_, 1);
    bag.write(QStringLiteral("BorderStyle"), borderStyle_, 1);
    bag.write(QStringLiteral("Locked"), Locked(), false);
    bag.write(QStringLiteral("ColorDisabled"), colorDisabled_, true);
    bag.write(QStringLiteral("ToolTipText"), ToolTipText(), QString());
    bag.write(QStringLiteral("Whole_Number"), rules_.Whole_Number, false);
    bag.write(QStringLiteral("Negatives"), rules_.Negatives, true);
    bag.write(QStringLiteral("Correct_Entry"), Correct_Entry(), false);
    bag.write(QStringLiteral("Allow_Codes"), rules_.Allow_Codes, true);
    bag.write(QStringLiteral("SelStart"), SelStart(), 0);
    bag.write(QStringLiteral("SelLength"), SelLength(), 0);
    bag.write(QStringLiteral("SelText"), SelText(), QString());
    bag.write(QStringLiteral("a"), values_.a, 0.0);
    bag.write(QStringLiteral("b"), values_.b, 0.0);
    bag.write(QStringLiteral("LineType"), static_cast<double>(values_.LineType), 0.0);
    bag.write(QStringLiteral("Accuracy"), static_cast<int>(values_.Accuracy), 0);
    bag.write(QStringLiteral("x"), values_.x, 0.0);
    bag.write(QStringLiteral("y"), values_.y, 0.0);
    bag.write(QStringLiteral("Number"), values_.Number, 0.0);
    bag.write(QStringLiteral("BackColor"), static_cast<qint64>(backColor_),
              static_cast<qint64>(control_units::kWindowBackground));
    bag.write(QStringLiteral("ForeColor"), static_cast<qint64>(foreColor_),
              static_cast<qint64>(control_units::kWindowText));
}

namespace {

constexpr long long kInt16Min = -32768, kInt16Max = 32767;
constexpr long long kInt32Min = std::numeric_limits<int>::min(), kInt32Max = std::numeric_limits<int>::max();

}  // namespace

bool MorvexBox::ReadProperties(const PropertyBag& bag, QString* error)
{
    loading_ = true;  // loading sends no property-changed notices
    PropertyBagReader r(bag);
    r.boolean("Enabled", true, [this](bool v) { setEnabled(v); explicitlyEnabled_ = v; });
    r.text("Font", ambientFont(this).toString(), [this, &r](const QString& v) {
        QFont f;
        if (f.fromString(v)) setFont(f); else r.fail("Font");
    });
    r.integer("Alignment", 0, 0, 2, [this](long long v) { setAlignment(int(v)); });
    r.integer("MaxLength", 0, 0, kInt32Max, [this](long long v) { setMaxLength(int(v)); });
    r.boolean("CausesValidation", true, [this](bool v) { causesValidation_ = v; });
    r.text("PasswordChar", {}, [this](const QString& v) { setPasswordChar(v); });
    r.boolean("RightToLeft", false, [this](bool v) { setRightToLeft(v); });
    r.text("Text", objectName(), [this](const QString& v) { text1_->setText(v); });
    r.integer("WhatsThisHelpID", 0, kInt32Min, kInt32Max, [this](long long v) { whatsThisHelpId_ = int(v); });
    r.integer("Enter_Type", 0, kInt32Min, kInt32Max, [this](long long v) {
        rules_.Enter_Type = int(v);
        applyInputMethodRule();
    });
    r.boolean("Select_On_Focus", true, [this](bool v) { selectOnFocus_ = v; });
    r.integer("Appearance", 1, 0, 1, [this](long long v) { setAppearance(int(v)); });
    r.integer("BorderStyle", 1, 0, 1, [this](long long v) { setBorderStyle(int(v)); });
    r.boolean("Locked", false, [this](bool v) { setLocked(v); });
    r.boolean("ColorDisabled", true, [this](bool v) { colorDisabled_ = v; });
    r.text("ToolTipText", {}, [this](const QString& v) { setToolTipText(v); });
    r.boolean("Whole_Number", false, [this](bool v) { rules_.Whole_Number = v; });
    r.boolean("Negatives", true, [this](bool v) { rules_.Negatives = v; });
    r.boolean("Correct_Entry", false, [](bool) { /* worked out from the text when read */ });
    r.boolean("Allow_Codes", true, [this](bool v) { rules_.Allow_Codes = v; });
    r.integer("SelStart", 0, kInt32Min, kInt32Max, [this](long long v) { setSelStart(int(v)); });
    r.integer("SelLength", 0, kInt32Min, kInt32Max, [this](long long v) { setSelLength(int(v)); });
    r.text("SelText", {}, [this](const QString& v) { text1_->insert(v); });
    r.real("a", 0, [this](double v) { values_.a = v; });
    r.real("b", 0, [this](double v) { values_.b = v; });
    r.real("LineType", 0, [this](double v) { values_.LineType = float(v); });
    r.integer("Accuracy", 0, kInt16Min, kInt16Max, [this](long long v) { values_.Accuracy = short(v); });
    r.real("x", 0, [this](double v) { values_.x = v; });
    r.real("y", 0, [this](double v) { values_.y = v; });
    r.real("Number", 0, [this](double v) { values_.Number = v; });
    r.integer("BackColor", control_units::kWindowBackground, 0, 0xFFFFFFFFLL,
              [this](long long v) { setBackColor(quint32(v)); });
    r.integer("ForeColor", control_units::kWindowText, 0, 0xFFFFFFFFLL,
              [this](long long v) { setForeColor(quint32(v)); });
    // The values of the current entry type follow the loaded text, so that they
    // never disagree with it; the stored values of other types are kept.
    morvex_entry::parseText(Text(), rules_, values_);
    values_.Correct_Entry = Correct_Entry();
    loading_ = false;
    if (r.failed() && error)
        *error = r.error();
    return !r.failed();
}

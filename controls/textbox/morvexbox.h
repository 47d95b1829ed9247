#pragma once
// MorvexBox: the enhanced text box through which numbers, coordinate pairs,
// point codes and line equations are typed.
//
// One inner QLineEdit, Text1, fills the control. The entry type (Enter_Type)
// chooses a key filter and a parse: after every change of the text the control
// reads it into Number, X, Y, a, b, LineType and Accuracy, which the host reads
// instead of parsing the text itself; Correct_Entry says whether the current
// text is a complete, valid entry of the current type and rules, and is worked
// out afresh whenever it is read. Enter raises EnterPressed, Esc restores the
// text the box held when it got the focus. Pasted and dropped text (Ctrl+V,
// Shift+Insert, the middle button, the context menu, a drop) passes the key
// filter as if it were typed, or is refused whole with a beep.
//
// The events of Text1 are relayed under their own names with their arguments
// by reference: a handler connected directly (the default on one thread) may
// change a key, or set it to 0 to cancel it. Key codes are the virtual key
// numbers (Enter 13, Esc 27, letters 'A'..'Z'), Shift is 1 shift + 2 ctrl + 4 alt,
// Button is 1 left, 2 right, 4 middle, mouse positions are in twips.
//
// Setting a member notifies propertyChanged with the member's name. The
// persisted set is written by WriteProperties and read by ReadProperties.

#include "morvexbox_export.h"

#include "controls/common/property_bag.h"
#include "controls/textbox/entry_rules.h"

#include <QWidget>

class QContextMenuEvent;
class QDropEvent;
class QLineEdit;

class MORVEXBOX_EXPORT MorvexBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Enter_Type READ Enter_Type WRITE setEnter_Type)
    Q_PROPERTY(bool Select_On_Focus READ Select_On_Focus WRITE setSelect_On_Focus)
    Q_PROPERTY(bool Whole_Number READ Whole_Number WRITE setWhole_Number)
    Q_PROPERTY(bool Negatives READ Negatives WRITE setNegatives)
    Q_PROPERTY(bool Allow_Codes READ Allow_Codes WRITE setAllow_Codes)
    Q_PROPERTY(bool ColorDisabled READ ColorDisabled WRITE setColorDisabled)
    Q_PROPERTY(bool Correct_Entry READ Correct_Entry)
    Q_PROPERTY(double Number READ Number)
    Q_PROPERTY(double X READ X)
    Q_PROPERTY(double Y READ Y)
    Q_PROPERTY(double a READ a)
    Q_PROPERTY(double b READ b)
    Q_PROPERTY(float LineType READ LineType)
    Q_PROPERTY(short Accuracy READ Accuracy)
    Q_PROPERTY(QString Text READ Text WRITE setText USER true)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(bool CausesValidation READ CausesValidation WRITE setCausesValidation)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE setPasswordChar)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft)
    Q_PROPERTY(int WhatsThisHelpID READ WhatsThisHelpID WRITE setWhatsThisHelpID)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool HideSelection READ HideSelection)
    Q_PROPERTY(bool MultiLine READ MultiLine)
    Q_PROPERTY(short ScrollBars READ ScrollBars)

public:
    explicit MorvexBox(QWidget* parent = nullptr);

    // What a newly placed box shows: its own name as text, the start values.
    void InitProperties();

    // Typed entry.
    int Enter_Type() const { return rules_.Enter_Type; }
    void setEnter_Type(int type);
    bool Select_On_Focus() const { return selectOnFocus_; }
    void setSelect_On_Focus(bool on);
    bool Whole_Number() const { return rules_.Whole_Number; }
    void setWhole_Number(bool on);
    bool Negatives() const { return rules_.Negatives; }
    void setNegatives(bool on);
    bool Allow_Codes() const { return rules_.Allow_Codes; }
    void setAllow_Codes(bool on);
    bool ColorDisabled() const { return colorDisabled_; }
    void setColorDisabled(bool on);

    // Parsed values (read only).
    bool Correct_Entry() const;
    double Number() const { return values_.Number; }
    double X() const { return values_.x; }
    double Y() const { return values_.y; }
    double a() const { return values_.a; }
    double b() const { return values_.b; }
    float LineType() const { return values_.LineType; }
    short Accuracy() const { return values_.Accuracy; }

    // Members that live in Text1.
    QString Text() const;
    void setText(const QString& text);
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);            // 0 left, 1 right, 2 centred; others ignored
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length);               // 0 = no limit; negative ignored
    bool CausesValidation() const { return causesValidation_; }
    void setCausesValidation(bool on);
    QString PasswordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& character);
    bool RightToLeft() const;
    void setRightToLeft(bool on);
    int WhatsThisHelpID() const { return whatsThisHelpId_; }
    void setWhatsThisHelpID(int id);
    int Appearance() const { return appearance_; }
    void setAppearance(int appearance);          // 0 flat, 1 3D; others ignored
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);              // 0 none, 1 fixed single; others ignored
    bool Locked() const;
    void setLocked(bool on);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);
    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 colour);
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 colour);
    bool HideSelection() const { return true; }
    bool MultiLine() const { return false; }
    short ScrollBars() const { return 0; }
    void Refresh();

    // The inner text box, for layouts and tests.
    QLineEdit* textBox() const { return text1_; }

    // Persistence. ReadProperties stops at the first value that does not convert,
    // keeps what it read before it and names the key in error.
    void WriteProperties(PropertyBag& bag) const;
    bool ReadProperties(const PropertyBag& bag, QString* error = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void MouseDown(int& Button, int& Shift, float& x, float& y);
    void MouseMove(int& Button, int& Shift, float& x, float& y);
    void MouseUp(int& Button, int& Shift, float& x, float& y);
    void EnterPressed();
    void Change();
    void propertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool handleKeyPress(QKeyEvent* event);
    bool handleKeyRelease(QKeyEvent* event);
    bool relayMouse(QMouseEvent* event);
    bool performClipboardKey(int keyCode);
    // Every paste and drop goes in as typed keys would (morvex_entry::pastedAsTyped):
    // the text in place of [start, start + length), or a beep and nothing when the box
    // cannot take it. Returns whether the text went in.
    bool insertAsTyped(const QString& incoming, int start, int length);
    void pasteFrom(int clipboardMode);
    bool dropAsTyped(QDropEvent* event);
    void showContextMenu(const QContextMenuEvent* event);
    void takeFocusText();
    void restoreFocusText();
    void onTextChanged();
    void applyColours();
    void applyEnabledColourRule(bool enabled);
    void applyFrame();
    // Sets one of the two frame settings (Appearance, BorderStyle), both 0 or 1;
    // other values are ignored.
    void setFrameSetting(int& setting, int value, const QString& name);
    void applyInputMethodRule();
    int caret() const;
    void notify(const QString& name);

    QLineEdit* text1_ = nullptr;
    morvex_entry::EntryRules rules_;
    morvex_entry::ParsedValues values_;
    bool selectOnFocus_ = true;
    bool colorDisabled_ = true;
    int alignment_ = 0;
    int maxLength_ = 0;
    bool causesValidation_ = true;
    QString passwordChar_;
    int whatsThisHelpId_ = 0;
    int appearance_ = 1;
    int borderStyle_ = 1;
    quint32 backColor_ = 0x80000005u;
    quint32 foreColor_ = 0x80000008u;
    QString focusText_;
    bool loading_ = false;
    bool explicitlyEnabled_ = true;
};

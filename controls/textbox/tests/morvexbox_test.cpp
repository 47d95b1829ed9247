#include "controls/textbox/morvexbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include "controls/common/tests/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A shown box with the focus, so that typed keys reach it.
struct BoxFixture {
    QWidget window;
    MorvexBox* box;
    BoxFixture()
    {
        box = new MorvexBox(&window);
        box->setObjectName("txtInput");
        box->setGeometry(0, 0, 200, 24);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box->textBox()->setFocus();
    }
    // Types each character as one key press; characters outside ASCII carry
    // their text without a key code, as an input method sends them.
    void type(const QString& keys)
    {
        for (QChar c : keys) {
            if (c.unicode() < 128) {
                QTest::keyClick(box->textBox(), c.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box->textBox(), &press);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(box->textBox(), k, m); }
};

}  // namespace

TEST(MorvexBox, NumericEntryFiltersKeysAndParses)
{
    BoxFixture f;
    f.box->setEnter_Type(1);
    f.type("-1a2.3.4x");
    EXPECT_EQ(f.box->Text(), "-12.34");
    EXPECT_TRUE(f.box->Correct_Entry());
    EXPECT_DOUBLE_EQ(f.box->Number(), -12.34);
    EXPECT_EQ(f.box->Accuracy(), 2);

    f.box->setText("");
    f.box->setNegatives(false);
    f.box->setWhole_Number(true);
    f.type("-4.5");
    EXPECT_EQ(f.box->Text(), "45");
    EXPECT_FALSE(f.box->Text().contains('-'));
    EXPECT_EQ(f.box->Number(), 45);

    f.box->setText("");
    EXPECT_FALSE(f.box->Correct_Entry());
    EXPECT_EQ(f.box->Number(), 0);
}

TEST(MorvexBox, CommaIsTheDecimalPointWherePointMayGo)
{
    // The decimal key of a Greek keypad types ",": in a number box it is the
    // decimal point, never dropped to turn 12,5 into 125.
    BoxFixture f;
    f.box->setEnter_Type(1);
    f.type("12,5");
    EXPECT_EQ(f.box->Text(), "12.5");
    EXPECT_DOUBLE_EQ(f.box->Number(), 12.5);
    EXPECT_EQ(f.box->Accuracy(), 1);

    f.box->setText("");
    QTest::keyClick(f.box->textBox(), '3');
    QTest::keyClick(f.box->textBox(), ',', Qt::KeypadModifier);
    QTest::keyClick(f.box->textBox(), '7', Qt::KeypadModifier);
    EXPECT_EQ(f.box->Text(), "3.7");
    // Where "." may not go, neither may ",": no second point in one number.
    f.type(",");
    f.key(Qt::Key_Home);
    f.type("-,");
    EXPECT_EQ(f.box->Text(), "-3.7");

    // In a coordinate box the comma still separates X from Y.
    f.box->setText("");
    f.box->setEnter_Type(2);
    f.type("12,5");
    EXPECT_EQ(f.box->Text(), "12,5");
    EXPECT_DOUBLE_EQ(f.box->X(), 12);
    EXPECT_DOUBLE_EQ(f.box->Y(), 5);
}

TEST(MorvexBox, KeysWithModifiersThatStillTypeAreFiltered)
{
    // The text box inserts the text of a key with Ctrl+Alt or Meta; the filter
    // must see it. Ctrl alone stays a shortcut that types nothing.
    BoxFixture f;
    f.box->setEnter_Type(1);
    f.box->setText("1.5");
    f.key(Qt::Key_Period, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(f.box->textBox(), ',', Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(f.box->textBox(), 'a', Qt::MetaModifier);
    EXPECT_EQ(f.box->Text(), "1.5");
    QTest::keyClick(f.box->textBox(), '7', Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(f.box->Text(), "1.57");
    QTest::keyClick(f.box->textBox(), Qt::Key_A, Qt::ControlModifier);  // select all, types nothing
    EXPECT_EQ(f.box->SelText(), "1.57");
}

TEST(MorvexBox, CoordinateEntryWithCodes)
{
    BoxFixture f;
    f.box->setEnter_Type(2);
    f.type("12.345,6.7,8");
    EXPECT_EQ(f.box->Text(), "12.345,6.78");
    EXPECT_TRUE(f.box->Correct_Entry());
    EXPECT_DOUBLE_EQ(f.box->X(), 12.345);
    EXPECT_DOUBLE_EQ(f.box->Y(), 6.78);
    EXPECT_EQ(f.box->Accuracy(), 3);

    f.key(Qt::Key_Home);
    f.type("#");
    EXPECT_EQ(f.box->Text(), "#12.345,6.78");
    f.box->setText("#");
    f.key(Qt::Key_End);
    f.type("A12");
    EXPECT_EQ(f.box->Text(), "#A12");
    EXPECT_FALSE(f.box->Correct_Entry());
    EXPECT_EQ(f.box->X(), 0);
}

TEST(MorvexBox, LineEquationAndFreeText)
{
    BoxFixture f;
    f.box->setEnter_Type(3);
    f.type("y=0.5x-2.25");
    EXPECT_TRUE(f.box->Correct_Entry());
    EXPECT_EQ(f.box->LineType(), 0);
    EXPECT_DOUBLE_EQ(f.box->a(), 0.5);
    EXPECT_DOUBLE_EQ(f.box->b(), -2.25);
    EXPECT_EQ(f.box->Accuracy(), 2);

    f.box->setText("");
    f.box->setEnter_Type(0);
    EXPECT_FALSE(f.box->Correct_Entry());
    f.type("Γειά σου, κόσμε!");
    EXPECT_EQ(f.box->Text(), QString::fromUtf8("Γειά σου, κόσμε!"));
    EXPECT_TRUE(f.box->Correct_Entry());
}

TEST(MorvexBox, CorrectEntryFollowsTheTypeSetAfterTheText)
{
    MorvexBox box;
    box.setText("12.5");       // read as free text first
    box.setEnter_Type(1);
    EXPECT_TRUE(box.Correct_Entry());
    EXPECT_DOUBLE_EQ(box.Number(), 12.5);
    box.setText("abc");
    box.setEnter_Type(0);
    EXPECT_TRUE(box.Correct_Entry());
    box.setEnter_Type(1);
    EXPECT_FALSE(box.Correct_Entry());
}

TEST(MorvexBox, EnterRaisesEnterPressedAndEscRestoresTheFocusText)
{
    BoxFixture f;
    f.box->setEnter_Type(1);
    f.box->setText("10");
    f.box->textBox()->clearFocus();
    f.box->textBox()->setFocus();  // focus entry keeps "10"
    EXPECT_EQ(f.box->SelLength(), 2);
    QSignalSpy enter(f.box, &MorvexBox::EnterPressed);
    f.key(Qt::Key_End);
    f.type("55");
    f.key(Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(f.box->Text(), "1055");
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.box->Text(), "10");
    EXPECT_EQ(f.box->SelLength(), 2);  // selected again
}

TEST(MorvexBox, FocusBackFromAPopupIsNoNewFocusEntry)
{
    BoxFixture f;
    f.box->setEnter_Type(1);
    f.box->setText("123");
    f.box->textBox()->clearFocus();
    f.box->textBox()->setFocus();  // focus entry keeps "123"
    f.box->textBox()->setCursorPosition(1);
    QApplication::clipboard()->setText("9");
    // A menu like the text box's own context menu: its Paste runs after the menu
    // has closed and handed the focus back.
    QMenu menu(f.box->textBox());
    QObject::connect(menu.addAction("Paste"), &QAction::triggered, f.box->textBox(), &QLineEdit::paste);
    menu.popup(f.box->textBox()->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return menu.isHidden(); }));
    EXPECT_EQ(f.box->Text(), "1923");
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.box->Text(), "123");  // the text of the real focus entry
}

TEST(MorvexBox, HostCanChangeOrCancelTypedKeys)
{
    BoxFixture f;
    QObject::connect(f.box, &MorvexBox::KeyPress, [](int& keyAscii) {
        if (keyAscii == 'a') keyAscii = 'b';
        if (keyAscii == 'q') keyAscii = 0;
    });
    f.type("aqc");
    EXPECT_EQ(f.box->Text(), "bc");
}

TEST(MorvexBox, ClipboardKeys)
{
    BoxFixture f;
    f.box->setEnter_Type(1);
    f.box->setText("123");
    f.box->textBox()->setSelection(0, 2);
    f.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "12");
    f.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.box->Text(), "3");
    QApplication::clipboard()->setText("4,5\nsecond line");
    f.key(Qt::Key_V, Qt::ControlModifier);  // only the first line, typed key by key
    EXPECT_EQ(f.box->Text(), "4.53");
    QApplication::clipboard()->clear();
    f.box->textBox()->selectAll();
    f.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);  // not the control's key
    EXPECT_EQ(f.box->Text(), "4.53");
    f.key(Qt::Key_V, Qt::ControlModifier);  // an empty clipboard removes the selection
    EXPECT_EQ(f.box->Text(), "");
    f.box->setText("123");
    f.box->textBox()->setCursorPosition(1);
    f.key(Qt::Key_V, Qt::ControlModifier);  // ... and without a selection removes nothing
    EXPECT_EQ(f.box->Text(), "123");
}

namespace {

// The ways a text reaches a box other than typing; each puts `text` at the caret.
struct PastePath {
    const char* name;
    std::function<void(BoxFixture&, const QString&)> paste;
};

void dropOnBox(BoxFixture& f, const QString& text, bool* accepted = nullptr)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint end(f.box->textBox()->width() - 4, f.box->textBox()->height() / 2);
    // The drag enters first: it makes the box the target that the drop goes to.
    QDragEnterEvent enter(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.box->textBox(), &enter);
    QDropEvent drop(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.box->textBox(), &drop);
    if (accepted)
        *accepted = drop.isAccepted();
}

std::vector<PastePath> pastePaths()
{
    std::vector<PastePath> paths = {
        {"Ctrl+V", [](BoxFixture& f, const QString& text) {
             QApplication::clipboard()->setText(text);
             f.key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert", [](BoxFixture& f, const QString& text) {
             QApplication::clipboard()->setText(text);
             f.key(Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"context menu", [](BoxFixture& f, const QString& text) {
             QApplication::clipboard()->setText(text);
             QLineEdit* edit = f.box->textBox();
             QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(edit, &request);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             for (QAction* action : menu->actions())
                 if (action->text().startsWith(QLineEdit::tr("&Paste")))
                     action->trigger();
             menu->close();
         }},
        {"drop", [](BoxFixture& f, const QString& text) { dropOnBox(f, text); }},
    };
    // The selection paste exists where the platform has one (X11), not offscreen.
    if (QApplication::clipboard()->supportsSelection())
        paths.push_back({"middle button", [](BoxFixture& f, const QString& text) {
                             QApplication::clipboard()->setText(text, QClipboard::Selection);
                             QTest::mouseClick(f.box->textBox(), Qt::MiddleButton, {}, QPoint(150, 10));
                         }});
    return paths;
}

}  // namespace

TEST(MorvexBox, EveryPasteAndDropGoesInAsTyped)
{
    BoxFixture f;
    f.box->setEnter_Type(1);
    for (const PastePath& path : pastePaths()) {
        SCOPED_TRACE(path.name);
        f.box->setText("");
        path.paste(f, "12,5");  // the decimal comma of a Greek sheet
        EXPECT_EQ(f.box->Text(), "12.5");
        EXPECT_TRUE(f.box->Correct_Entry());
        EXPECT_DOUBLE_EQ(f.box->Number(), 12.5);
        path.paste(f, "7");  // at the end, after the point: a digit goes in
        EXPECT_EQ(f.box->Text(), "12.57");
        path.paste(f, "3a");  // refused whole, as a typed "a" is: never 12.573
        EXPECT_EQ(f.box->Text(), "12.57");
    }
}

TEST(MorvexBox, PastedCoordinatesFollowTheKeyRulesAtEachPosition)
{
    BoxFixture f;
    f.box->setEnter_Type(2);
    f.box->setText("12");
    f.box->textBox()->setCursorPosition(2);
    QApplication::clipboard()->setText(",-4.5");  // a minus right after the comma starts Y
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.box->Text(), "12,-4.5");
    EXPECT_TRUE(f.box->Correct_Entry());
    EXPECT_DOUBLE_EQ(f.box->Y(), -4.5);
    f.box->textBox()->setCursorPosition(1);
    QApplication::clipboard()->setText("3,4");  // a second comma: refused whole
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.box->Text(), "12,-4.5");

    // A refused drop is ignored, so that text dragged from elsewhere stays there.
    f.box->setEnter_Type(1);
    f.box->setText("5");
    bool accepted = true;
    dropOnBox(f, "x", &accepted);
    EXPECT_FALSE(accepted);
    dropOnBox(f, "0", &accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(f.box->Text(), "50");
}

TEST(MorvexBox, APasteLongerThanMaxLengthIsRefusedNotCut)
{
    BoxFixture f;
    f.box->setEnter_Type(1);
    f.box->setMaxLength(5);
    QApplication::clipboard()->setText("123.456");
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.box->Text(), "");  // never the other number 123.4
    QApplication::clipboard()->setText("123.4");
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.box->Text(), "123.4");
}

TEST(MorvexBox, MaxLengthZeroMeansNoLimit)
{
    BoxFixture f;
    f.box->setMaxLength(0);
    f.type("abcdef");
    EXPECT_EQ(f.box->Text(), "abcdef");
    f.box->setMaxLength(3);
    f.box->setText("");
    f.type("abcdef");
    EXPECT_EQ(f.box->Text(), "abc");
    EXPECT_EQ(f.box->MaxLength(), 3);
}

TEST(MorvexBox, DisabledColourRule)
{
    MorvexBox box;
    box.setBackColor(0x00C0FFFF);
    box.setEnabled(false);
    EXPECT_EQ(box.BackColor(), 0x8000000Fu);
    box.setEnabled(true);
    EXPECT_EQ(box.BackColor(), 0x80000005u);  // whatever was set before
    box.setColorDisabled(false);
    box.setBackColor(0x00C0FFFF);
    box.setEnabled(false);
    EXPECT_EQ(box.BackColor(), 0x00C0FFFFu);
    box.setColorDisabled(true);  // no grey until the next assignment
    EXPECT_EQ(box.BackColor(), 0x00C0FFFFu);
    // A disabled parent does not run the box's own rule.
    QWidget parent;
    auto* child = new MorvexBox(&parent);
    parent.setEnabled(false);
    EXPECT_EQ(child->BackColor(), 0x80000005u);
}

TEST(MorvexBox, MinimumHeightAndFill)
{
    QWidget window;
    MorvexBox box(&window);
    box.setGeometry(0, 0, 300, 5);
    window.show();
    EXPECT_EQ(box.height(), 19);  // 285 twips
    box.resize(150, 40);
    EXPECT_EQ(box.textBox()->geometry(), QRect(0, 0, 150, 40));
}

TEST(MorvexBox, PropertyNoticesNameTheMember)
{
    MorvexBox box;
    QStringList names;
    QObject::connect(&box, &MorvexBox::propertyChanged, [&](const QString& n) { names << n; });
    box.setAllow_Codes(false);
    box.setText("x");
    box.setEnabled(false);
    box.setAlignment(70000);  // refused: no notice
    EXPECT_EQ(names, (QStringList{"Allow_Codes", "Text", "Enabled"}));
    EXPECT_FALSE(box.setProperty("Correct_Entry", true));
    EXPECT_FALSE(box.setProperty("Number", 5.0));
}

TEST(MorvexBox, NewInstanceShowsItsName)
{
    MorvexBox box;
    box.setObjectName("MorvexBox1");
    box.InitProperties();
    EXPECT_EQ(box.Text(), "MorvexBox1");
    EXPECT_TRUE(box.Select_On_Focus());
    EXPECT_TRUE(box.ColorDisabled());
    EXPECT_TRUE(box.Negatives());
    EXPECT_TRUE(box.Allow_Codes());
    EXPECT_EQ(box.Enter_Type(), 0);
}

TEST(MorvexBox, PropertySetRoundTrip)
{
    MorvexBox box;
    box.setObjectName("txtA");
    box.setEnter_Type(2);
    box.setText("1.5,-2.25");
    box.setNegatives(false);
    box.setAllow_Codes(false);
    box.setMaxLength(20);
    box.setAlignment(1);
    box.setEnabled(false);
    box.setToolTipText(QString::fromUtf8("π.χ. 32.4345,65.234 ή  #43 ή &76"));
    PropertyBag bag;
    box.WriteProperties(bag);
    EXPECT_FALSE(bag.contains("Select_On_Focus"));  // defaults are omitted
    EXPECT_TRUE(bag.contains("enter_type"));
    EXPECT_EQ(bag.readInteger("BackColor", 0, 0, 0xFFFFFFFFLL), 0x8000000FLL);

    const auto json = PropertyBag::fromJson(bag.toJson());
    ASSERT_TRUE(json);
    MorvexBox loaded;
    loaded.setObjectName("txtA");
    QStringList notices;
    QObject::connect(&loaded, &MorvexBox::propertyChanged, [&](const QString& n) { notices << n; });
    QString error;
    ASSERT_TRUE(loaded.ReadProperties(*json, &error)) << error.toStdString();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(loaded.Text(), "1.5,-2.25");
    EXPECT_EQ(loaded.Enter_Type(), 2);
    EXPECT_FALSE(loaded.Negatives());
    EXPECT_FALSE(loaded.isEnabled());
    EXPECT_EQ(loaded.BackColor(), 0x8000000Fu);  // the grey is loaded, not recomputed
    EXPECT_EQ(loaded.MaxLength(), 20);
    EXPECT_EQ(loaded.Alignment(), 1);
    EXPECT_DOUBLE_EQ(loaded.Y(), -2.25);
    EXPECT_FALSE(loaded.Correct_Entry());  // negatives are not allowed
    PropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_EQ(again, bag);
}

TEST(MorvexBox, LoadStopsAtAValueThatDoesNotConvert)
{
    PropertyBag bag;
    bag.write("text", "abc");
    bag.write("enter_type", "Numeric");
    bag.write("negatives", false);
    MorvexBox box;
    box.setObjectName("box");
    QString error;
    EXPECT_FALSE(box.ReadProperties(bag, &error));
    EXPECT_TRUE(error.contains("enter_type", Qt::CaseInsensitive));
    EXPECT_EQ(box.Text(), "abc");      // keys before it stay applied
    EXPECT_TRUE(box.Negatives());      // keys after it are not read
}

TEST(MorvexBox, AbsentTextLoadsTheInstanceName)
{
    PropertyBag bag;
    bag.write("correct_entry", true);
    MorvexBox box;
    box.setObjectName("MorvexBox3");
    ASSERT_TRUE(box.ReadProperties(bag));
    EXPECT_EQ(box.Text(), "MorvexBox3");
}

TEST(MorvexBox, StoredSelectionLeavesTheTextAndTheCaretAfterIt)
{
    PropertyBag bag;
    bag.write("Text", "abcdef");
    bag.write("SelStart", 2);
    bag.write("SelLength", 3);
    bag.write("SelText", "cde");
    MorvexBox box;
    ASSERT_TRUE(box.ReadProperties(bag));
    EXPECT_EQ(box.Text(), "abcdef");
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(MorvexBox, FilteredTypesTakeNoComposedText)
{
    MorvexBox box;
    box.setEnter_Type(1);
    EXPECT_FALSE(box.textBox()->testAttribute(Qt::WA_InputMethodEnabled));
    box.setEnter_Type(0);
    EXPECT_TRUE(box.textBox()->testAttribute(Qt::WA_InputMethodEnabled));
}

/*
 * Drives a MorvexPage through its named child widgets and checks that settings travel both ways
 * between the page and the selected MorvexBox controls. The boxes are handed over with
 * setSelectedControls first, then SelectionChanged loads their values into the widgets. Writing
 * back goes through a PropertyDialog that holds the page, either by its Apply button or by calling
 * Apply. The Changed mark ties the two directions together: a load or an edit sets it, a
 * successful apply clears it.
 */
#include "controls/textbox/morvex_page.h"
#include "controls/textbox/morvexbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include "controls/common/tests/qt_printers.h"

#include <gtest/gtest.h>

namespace {

template <typename T>
T* child(QWidget& page, const char* name)
{
    T* found = page.findChild<T*>(QString::fromLatin1(name));
    // EXPECT_NE rather than ASSERT_NE, because the ASSERT macros return without a value and this
    // function has to return a pointer.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

}  // namespace

TEST(MorvexPage, LoadsTheSelectedBox)
{
    MorvexBox box;
    box.setEnter_Type(2);
    // Negatives is the one flag left on, so a page that mixed it up with another checkbox would
    // fail below.
    box.setNegatives(true);
    box.setWhole_Number(false);
    box.setAllow_Codes(false);
    box.setColorDisabled(false);
    box.setSelect_On_Focus(false);
    box.setAppearance(0);
    box.setBorderStyle(0);
    MorvexPage page;
    page.setSelectedControls({&box});
    page.SelectionChanged();
    EXPECT_EQ(child<QComboBox>(page, "Combo1")->currentText(), "2 - Coordinates");
    EXPECT_EQ(child<QLabel>(page, "lblExample")->text(), "453.324,-65.323");
    EXPECT_TRUE(child<QCheckBox>(page, "chkNegatives")->isChecked());
    for (const char* name : {"chkWhole_Number", "chkAllow_Codes", "chkColorDisabled",
                             "chkSelect_On_Focus", "chkAppearance", "chkBorder"})
        EXPECT_FALSE(child<QCheckBox>(page, name)->isChecked()) << name;
    EXPECT_EQ(child<QCheckBox>(page, "chkAppearance")->text(), "Appearance : FLAT");
    EXPECT_EQ(child<QCheckBox>(page, "chkBorder")->text(), "Border Style : NONE");
    EXPECT_TRUE(page.Changed());  // marked although nothing was edited
}

TEST(MorvexPage, ClicksChangeCaptionsAndExample)
{
    MorvexPage page;
    page.show();
    auto* border = child<QCheckBox>(page, "chkBorder");
    // The click is aimed at the left edge, where the indicator is: a checkbox wider than its label
    // does not react at its centre, the default click position.
    QTest::mouseClick(border, Qt::LeftButton, {}, QPoint(5, border->height() / 2));
    EXPECT_EQ(border->text(), "Border Style : FIXED SINGLE");
    EXPECT_TRUE(page.Changed());
    // setChecked emits toggled but not clicked, so the caption has to follow the state and not
    // only the mouse.
    border->setChecked(false);
    EXPECT_EQ(border->text(), "Border Style : NONE");
    auto* appearance = child<QCheckBox>(page, "chkAppearance");
    appearance->setChecked(true);
    EXPECT_EQ(appearance->text(), "Appearance : 3D");
    appearance->setChecked(false);
    EXPECT_EQ(appearance->text(), "Appearance : FLAT");
    // Clears the mark left by the checkboxes, so that the final check can only pass through the
    // combo box.
    page.setChanged(false);
    child<QComboBox>(page, "Combo1")->setCurrentIndex(0);
    EXPECT_EQ(child<QLabel>(page, "lblExample")->text(), "MorvexBox behaves like any textbox");
    EXPECT_TRUE(page.Changed());
}

TEST(MorvexPage, ShowsTheLastOfSeveralBoxesAndAppliesToAll)
{
    MorvexBox boxes[3];
    boxes[0].setEnter_Type(1);
    boxes[1].setEnter_Type(3);
    boxes[1].setWhole_Number(true);
    boxes[2].setEnter_Type(2);
    boxes[2].setAllow_Codes(false);
    boxes[2].setBorderStyle(0);
    QStringList notices;
    for (auto& box : boxes)
        QObject::connect(&box, &MorvexBox::propertyChanged, [&](const QString& n) {
            if (n == "Allow_Codes") notices << n;
        });
    auto* page = new MorvexPage;
    page->setSelectedControls({&boxes[0], &boxes[1], &boxes[2]});
    PropertyDialog dialog({page});
    dialog.SelectionChanged();
    EXPECT_EQ(child<QComboBox>(*page, "Combo1")->currentIndex(), 2);
    EXPECT_FALSE(child<QCheckBox>(*page, "chkAllow_Codes")->isChecked());
    // Nothing was edited, so what gets written is what was loaded from boxes[2]: boxes[1], for
    // example, goes from type 3 with whole numbers to type 2 without.
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply),
                      Qt::LeftButton);
    for (auto& box : boxes) {
        EXPECT_EQ(box.Enter_Type(), 2);
        EXPECT_FALSE(box.Allow_Codes());
        EXPECT_FALSE(box.Whole_Number());
        EXPECT_EQ(box.BorderStyle(), 0);
    }
    // boxes[2] already had Allow_Codes off and still counts: a notice follows the assignment, not
    // a difference in value.
    EXPECT_EQ(notices.size(), 3);
    EXPECT_FALSE(page->Changed());
}

TEST(MorvexPage, WithoutAnEntryTypeNothingIsApplied)
{
    MorvexBox box;
    box.setEnter_Type(7);  // not in the list: the page keeps no selection
    box.setNegatives(true);
    auto* page = new MorvexPage;
    page->setSelectedControls({&box});
    PropertyDialog dialog({page});
    dialog.SelectionChanged();
    // Gives the page a pending edit, so that Negatives still being true at the end shows that a
    // refused apply writes none of it.
    child<QCheckBox>(*page, "chkNegatives")->setChecked(false);
    EXPECT_FALSE(dialog.Apply());
    EXPECT_TRUE(dialog.errorText().contains("Enty Type"));
    EXPECT_TRUE(box.Negatives());
    EXPECT_EQ(box.Enter_Type(), 7);
}

/*
 * Drives the property page through a real PropertyDialog, with two splitters selected so that a
 * mix-up between them would show. A test sets properties on the splitters, calls
 * dialog.SelectionChanged() to load the page, edits fields found by object name, then calls
 * dialog.Apply() and looks at the splitters. The load has to come before the edits, since it
 * overwrites the fields.
 */
#include "controls/splitter/splitter.h"
#include "controls/splitter/splitter_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include "controls/common/tests/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The order of the members matters: page is created before dialog, whose initializer uses it, and
// window is destroyed last, taking the two splitters with it as its children.
struct PageFixture {
    QWidget window;
    Splitter* first;
    Splitter* second;
    SplitterPage* page = new SplitterPage;
    PropertyDialog dialog{{page}};
    PageFixture()
    {
        first = new Splitter(&window);
        first->setGeometry(0, 0, 400, 200);  // 6000 twips wide
        second = new Splitter(&window);
        second->setGeometry(0, 0, 400, 200);
        window.show();
        page->setSelectedControls({first, second});
    }
    // Finds a field by the object name that the page's constructor gave it. A name or type that
    // does not match gives null, which the tests dereference, so renaming a field means changing
    // them too.
    template <typename T>
    T* field(const char* name) { return page->findChild<T*>(QString::fromLatin1(name)); }
};

}  // namespace

TEST(SplitterPage, LoadsTheFirstSplitter)
{
    PageFixture f;
    f.first->setSplitter_Active(false);
    f.first->setLeftTopSize(1234.5);
    // Only the second splitter gets 700; the "50" expected below shows that its value does not
    // leak into the page.
    f.second->setMinWidth1(700);
    f.dialog.SelectionChanged();
    EXPECT_FALSE(f.field<QCheckBox>("chkSplitter_Active")->isChecked());
    EXPECT_EQ(f.field<QLineEdit>("txtLeftTopSize")->text(), "1234.5");
    EXPECT_EQ(f.field<QLineEdit>("txtMinWidth1")->text(), "50");
    EXPECT_EQ(f.field<QComboBox>("Combo2")->currentIndex(), 1);
    EXPECT_TRUE(f.page->Changed());
}

TEST(SplitterPage, AppliesAllNineToTheFirstOnly)
{
    PageFixture f;
    f.first->setLeftTopSize(2000);
    f.dialog.SelectionChanged();
    f.field<QLineEdit>("txtMinWidth1")->setText("20");
    f.field<QLineEdit>("txtSplitter_Width")->setText("150");
    f.field<QComboBox>("Combo2")->setCurrentIndex(0);
    f.field<QComboBox>("Combo3")->setCurrentIndex(1);
    // Connected after the load and the edits, so that just the notices caused by Apply are
    // collected.
    QStringList notices;
    QObject::connect(f.first, &Splitter::propertyChanged, [&](const QString& n) { notices << n; });
    ASSERT_TRUE(f.dialog.Apply());
    // The page accepts 20, and the splitter's setter raises it to its floor of 50.
    EXPECT_EQ(f.first->MinWidth1(), 50);
    EXPECT_EQ(f.first->Splitter_Width(), 150.0f);
    EXPECT_EQ(f.first->Splitter_Appearance(), 0);
    EXPECT_EQ(f.first->Orientation(), Splitter::Horizontal);
    EXPECT_DOUBLE_EQ(f.first->barRect().top(), 2000);  // placed, then carried over
    // One notice for each of the nine setters, even where the value stays the same, as MinWidth1
    // does at 50.
    EXPECT_EQ(notices.size(), 9);
    EXPECT_EQ(f.second->Orientation(), Splitter::Vertical);
}

TEST(SplitterPage, PercentageSize)
{
    PageFixture f;
    f.dialog.SelectionChanged();
    f.field<QLineEdit>("txtLeftTopSize")->setText("50%");
    ASSERT_TRUE(f.dialog.Apply());
    // Half of the full 6000 twips; the width of the bar is not taken off first.
    EXPECT_DOUBLE_EQ(f.first->barRect().left(), 3000);
}

TEST(SplitterPage, AFieldThatDoesNotConvertChangesNothing)
{
    // Pairs a bad text with the start of the message it should cause. "1e9" is a number but too
    // large for a minimum width; "12,5" fails because the comma is not read as a decimal point.
    struct Case { const char* field; const char* text; const char* named; };
    const Case cases[] = {
        {"txtSplitter_Width", "wide", "Splitter Width"},
        {"txtMinWidth1", "1e9", "Min Width 1"},
        {"txtMinWidth2", "12,5", "Min Width 2"},
        {"txtLeftTopSize", "abc", "Size of Left/Top Panel"},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case keeps the bad text of one case out of the next.
        PageFixture f;
        f.dialog.SelectionChanged();
        // A valid edit beside the bad one. It would switch Enabled() off if any write took place,
        // which makes it the witness for the check below.
        f.field<QCheckBox>("chkEnable")->setChecked(false);
        f.field<QLineEdit>(c.field)->setText(c.text);
        EXPECT_FALSE(f.dialog.Apply()) << c.field;
        EXPECT_TRUE(f.dialog.errorText().startsWith(c.named)) << f.dialog.errorText().toStdString();
        EXPECT_TRUE(f.first->Enabled()) << c.field;  // nothing was written
        // A refused apply leaves the page marked, so the user can correct the field and apply
        // again.
        EXPECT_TRUE(f.page->Changed());
    }
}

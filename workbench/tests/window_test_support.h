#pragma once
// What the tests of the computation windows share: the settings they assume, the
// result menus that record what was offered, a scripted drawing for "&" points, and
// typing, pressing and reading as a user does.

#include "controls/textbox/morvexbox.h"
#include "grid/tabulon.h"
#include "core/point_sources.h"
#include "core/popup_point.h"
#include "core/program_settings.h"
#include "workbench/result_offer.h"
#include "workbench/caption_label.h"
#include "workbench/computation_window.h"
#include "workbench/tests/test_window_services.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

// The result menus of the test's services as a test sees them: each offer's menu and the
// PopUp_Point it was popped up with.
class RecordedResultMenus {
public:
    struct Offer {
        mnΠεριβάλλον::ResultMenu menu;
        PopUpValue value;
    };

    explicit RecordedResultMenus(TestWindowServices& services) : services_(services)
    {
        services.resultMenus = [this](mnΠεριβάλλον::ResultMenu menu, const PopUpValue& PopUp_Point, const QPoint&) {
            offers.push_back({menu, PopUp_Point});
        };
    }
    ~RecordedResultMenus() { services_.resultMenus = nullptr; }
    RecordedResultMenus(const RecordedResultMenus&) = delete;
    RecordedResultMenus& operator=(const RecordedResultMenus&) = delete;

    std::vector<Offer> offers;

private:
    TestWindowServices& services_;
};

// The services of the computation window that holds the widget.
inline TestWindowServices& servicesOf(const QWidget* widget)
{
    const QWidget* w = widget;
    while (w && !qobject_cast<const ComputationWindow*>(w))
        w = w->parentWidget();
    if (!w)
        throw std::logic_error("the widget is not in a computation window");
    // Every window of these tests is made on the test's services.
    return dynamic_cast<TestWindowServices&>(qobject_cast<const ComputationWindow*>(w)->services());
}

// A drawing whose pick is scripted: the objects the user selects, or a refused attach.
// It is the services' drawing and pick screen while it lives.
class ScriptedDrawing : public point_sources::CadPoints, public point_sources::PickScreen {
public:
    explicit ScriptedDrawing(TestWindowServices& services) : points_(services.points)
    {
        points_.cad = this;
        points_.screen = this;
    }
    ~ScriptedDrawing() override
    {
        points_.cad = nullptr;
        points_.screen = nullptr;
    }
    ScriptedDrawing(const ScriptedDrawing&) = delete;
    ScriptedDrawing& operator=(const ScriptedDrawing&) = delete;

    bool ACAD_Connect() override { return attaches; }
    void Restore_Drawing_Window() override {}
    std::vector<point_sources::PickedObject> ACAD_Select_Points() override
    {
        ++picks;
        return selection;
    }
    void Hide_Main_Window() override {}
    void Show_Main_Window() override {}
    void Show_Pick_Prompt(const std::string& text) override { prompts.push_back(text); }
    void Close_Pick_Prompt() override {}

    bool attaches = true;
    std::vector<point_sources::PickedObject> selection;
    int picks = 0;
    std::vector<std::string> prompts;

private:
    point_sources::PointSources& points_;
};

// Types into a box as the user does, after emptying it; the box's key filter applies.
inline void typeInto(MorvexBox* box, const QString& text)
{
    box->setText({});
    QTest::keyClicks(box->textBox(), text);
}

inline QAction* toolbarAction(const ComputationWindow& window, const QString& key)
{
    return window.Toolbar1()->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

// Clicks the toolbar button of the key.
inline void press(const ComputationWindow& window, const QString& key)
{
    QAction* action = toolbarAction(window, key);
    ASSERT_NE(action, nullptr) << key.toStdString();
    QTest::mouseClick(window.Toolbar1()->widgetForAction(action), Qt::LeftButton);
}

// Presses and releases a mouse button on a caption.
inline void clickOn(QWidget* caption, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(caption, button, {}, QPoint(2, 2));
}

// The centre of a visible data cell on the grid's surface (no row header, 1-pixel
// lines), where a user clicks it.
inline QPoint cellCentre(const tabulon& grid, int row, int col)
{
    int x = 1;
    for (int c = 1; c < col; ++c)
        x += grid.ColWidth(c) + 1;
    int y = 1 + grid.RowHeight(0) + 1;
    for (int r = 1; r < row; ++r)
        y += grid.RowHeight(r) + 1;
    return {x + grid.ColWidth(col) / 2, y + grid.RowHeight(row) / 2};
}

// What a click on the caption hands over, in the shape of the menu expected; a test
// failure and an empty shape when nothing or something else is offered.
template <typename Shape>
Shape handedOver(QWidget* caption, mnΠεριβάλλον::ResultMenu menu)
{
    TestWindowServices& services = servicesOf(caption);
    RecordedResultMenus menus(services);
    clickOn(caption);
    if (menus.offers.size() != 1 || menus.offers[0].menu != menu ||
        !std::holds_alternative<Shape>(menus.offers[0].value)) {
        ADD_FAILURE() << menus.offers.size() << " offers, not the one expected";
        return {};
    }
    return std::get<Shape>(menus.offers[0].value);
}

// The lines of a result or log box.
inline QStringList lines(const QPlainTextEdit* box) { return box->toPlainText().split('\n', Qt::SkipEmptyParts); }

// The look of a caption: a link (hand pointer, underlined, blue), plain (none of
// these) or a mixture, which no caption should ever show.
enum class Look { Plain, Link, Mixed };
inline Look captionLook(const QWidget* caption)
{
    const bool hand = caption->testAttribute(Qt::WA_SetCursor) && caption->cursor().shape() == Qt::PointingHandCursor;
    const bool underlined = caption->font().underline();
    const bool blue = caption->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
    if (hand && underlined && blue)
        return Look::Link;
    return !hand && !underlined && !blue ? Look::Plain : Look::Mixed;
}

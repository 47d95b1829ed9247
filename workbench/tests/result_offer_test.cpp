// The result hand-over: the workbench's PopUp_Point holds the result while its menu
// is up and is empty again afterwards, whatever the menu did.

#include "workbench/result_offer.h"
#include "workbench/workbench.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(OfferResult, ThePopUpValueIsSetDuringTheMenuAndEmptiedAfterIt)
{
    using namespace mnΠεριβάλλον;
    std::vector<ResultMenu> shown;
    std::vector<PopUpValue> during;
    Workbench workbench;
    workbench.resultMenus = [&](ResultMenu menu, const QPoint&) {
        shown.push_back(menu);
        during.push_back(workbench.PopUp_Point);
    };
    Offer_Result(workbench, PopUpPointData{1, 2, 3}, {});
    Offer_Result(workbench, PopUpLineData{1, 2, 1, 3}, {});
    Offer_Result(workbench, PopUpCircleData{1, 2, 3}, {});
    Offer_Result(workbench, PopUpValue(), {});  // nothing on offer: no menu
    EXPECT_EQ(shown, (std::vector<ResultMenu>{ResultMenu::Point, ResultMenu::Line, ResultMenu::Circle}));
    ASSERT_EQ(during.size(), 3u);
    EXPECT_EQ(std::get<PopUpLineData>(during[1]).Kind, 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(workbench.PopUp_Point));

    // A handler that fails: the value is emptied all the same, nothing escapes, and
    // the failure is reported.
    workbench.resultMenus = [](ResultMenu, const QPoint&) { throw std::runtime_error("menu failed"); };
    messages::ScopedAssistant box(workbench.messages);
    Offer_Result(workbench, PopUpPointData{1, 2, 3}, {});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(workbench.PopUp_Point));
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].AssistantType, 7);
    EXPECT_NE(box.requests()[0].strLabels.find("menu failed"), std::string::npos);
}

}  // namespace

// The result hand-over: the menu of the result's form pops up with the result, which
// it hands to its handlers; nothing escapes a failing menu.

#include "workbench/result_offer.h"
#include "workbench/tests/test_window_services.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(OfferResult, TheMenuOfTheFormPopsUpWithTheResult)
{
    using namespace mnΠεριβάλλον;
    std::vector<ResultMenu> shown;
    std::vector<PopUpValue> handed;
    TestWindowServices services;
    services.resultMenus = [&](ResultMenu menu, const PopUpValue& PopUp_Point, const QPoint&) {
        shown.push_back(menu);
        handed.push_back(PopUp_Point);
    };
    Offer_Result(services.resultMenus, services.messages, PopUpPointData{1, 2, 3}, {});
    Offer_Result(services.resultMenus, services.messages, PopUpLineData{1, 2, 1, 3}, {});
    Offer_Result(services.resultMenus, services.messages, PopUpCircleData{1, 2, 3}, {});
    Offer_Result(services.resultMenus, services.messages, PopUpValue(), {});  // nothing on offer: no menu
    EXPECT_EQ(shown, (std::vector<ResultMenu>{ResultMenu::Point, ResultMenu::Line, ResultMenu::Circle}));
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(std::get<PopUpPointData>(handed[0]).Decimals, 3);
    EXPECT_EQ(std::get<PopUpLineData>(handed[1]).Kind, 1);
    EXPECT_EQ(std::get<PopUpCircleData>(handed[2]).Radius, 3);

    // A handler that fails: nothing escapes, and the failure is reported.
    services.resultMenus = [](ResultMenu, const PopUpValue&, const QPoint&) {
        throw std::runtime_error("menu failed");
    };
    messages::ScopedAssistant box(services.messages);
    EXPECT_NO_THROW(Offer_Result(services.resultMenus, services.messages, PopUpPointData{1, 2, 3}, {}));
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].AssistantType, 7);
    EXPECT_NE(box.requests()[0].strLabels.find("menu failed"), std::string::npos);
}

}  // namespace

#include "workbench/result_offer.h"

#include "core/run_reporting.h"
#include "workbench/workbench.h"

#include <type_traits>

namespace mnΠεριβάλλον {
namespace {

// Empties the hand-over on every way out, a failure of a handler included.
struct EmptyPopUpPointAtEnd {
    PopUpValue& handOver;
    ~EmptyPopUpPointAtEnd() { handOver = PopUpValue(); }
};

}  // namespace

std::optional<ResultMenu> Result_Menu_Of(const PopUpValue& result)
{
    return std::visit(
        [](const auto& value) -> std::optional<ResultMenu> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, PopUpPointData>)
                return ResultMenu::Point;
            else if constexpr (std::is_same_v<T, PopUpLineData>)
                return ResultMenu::Line;
            else if constexpr (std::is_same_v<T, PopUpCircleData>)
                return ResultMenu::Circle;
            else
                return std::nullopt;
        },
        result);
}

void Offer_Result(Workbench& workbench, const PopUpValue& result, const QPoint& globalPos)
{
    const auto menu = Result_Menu_Of(result);
    if (!menu)
        return;
    const EmptyPopUpPointAtEnd emptyAtEnd{workbench.PopUp_Point};
    workbench.PopUp_Point = result;
    // The handlers report their own failures; anything else that fails is reported
    // here, since nothing may leave a window's slot.
    messages::runReporting(
        workbench.messages,
        [&] {
            if (const auto& menus = workbench.resultMenus)
                menus(*menu, globalPos);
        },
        "Σφάλμα στο μενού του αποτελέσματος", "Offer_Result", "Sub", "mnΠεριβάλλον");
}

}  // namespace mnΠεριβάλλον

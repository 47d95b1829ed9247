/*
 * Picks the menu that matches the form of a result and opens it at a given point. Offer_Result
 * takes the form from Result_Menu_Of, stops at an empty result and otherwise calls the menus under
 * runReporting.
 */
#include "workbench/result_offer.h"

#include "core/run_reporting.h"

#include <type_traits>

namespace mnΠεριβάλλον {

std::optional<ResultMenu> Result_Menu_Of(const PopUpValue& result)
{
    return std::visit(
        [](const auto& value) -> std::optional<ResultMenu> {
            using T = std::decay_t<decltype(value)>;
            // The branch is chosen at compile time for each alternative; one without its own
            // branch falls to the last and offers no menu.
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

void Offer_Result(const ResultMenus& menus, const messages::MessageSink& sink, const PopUpValue& result,
                  const QPoint& globalPos)
{
    const auto menu = Result_Menu_Of(result);
    if (!menu)
        return;
    // The handlers report their own failures; anything else that fails is reported
    // here, since nothing may leave a window's slot.
    messages::runReporting(
        sink,
        [&] {
            // Calling an unset std::function throws, which would be reported as a failure.
            if (menus)
                menus(*menu, result, globalPos);
        },
        "Σφάλμα στο μενού του αποτελέσματος", "Offer_Result", "Sub", "mnΠεριβάλλον");
}

}  // namespace mnΠεριβάλλον

#include "workbench/result_offer.h"

#include "workbench/workbench.h"

#include <type_traits>

namespace mnΠεριβάλλον {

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
    try {
        if (const auto& menus = workbench.resultMenus)
            menus(*menu, result, globalPos);
    } catch (...) {
        // The handlers report their own failures; nothing may leave a window's slot.
    }
}

}  // namespace mnΠεριβάλλον

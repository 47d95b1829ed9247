#include "workbench/result_offer.h"

#include <type_traits>

namespace mnΠεριβάλλον {
namespace {

ResultMenus& installedMenus()
{
    static ResultMenus menus;
    return menus;
}

// Empties PopUp_Point on every way out, a failure of a handler included.
struct EmptyPopUpPointAtEnd {
    ~EmptyPopUpPointAtEnd() { PopUp_Point() = PopUpValue(); }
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

ResultMenus Install_Result_Menus(ResultMenus menus)
{
    std::swap(installedMenus(), menus);
    return menus;
}

void Offer_Result(const PopUpValue& result, const QPoint& globalPos)
{
    const auto menu = Result_Menu_Of(result);
    if (!menu)
        return;
    const EmptyPopUpPointAtEnd emptyAtEnd;
    PopUp_Point() = result;
    try {
        if (const auto& menus = installedMenus())
            menus(*menu, globalPos);
    } catch (...) {
        // The handlers report their own failures; nothing may leave a window's slot.
    }
}

}  // namespace mnΠεριβάλλον

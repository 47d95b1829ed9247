#pragma once
// The result hand-over of a computation window: the result goes into the main
// window's PopUp_Point, the matching result menu pops up at the mouse (either button
// chooses; the item's handler runs before the call returns), and PopUp_Point is
// emptied afterwards, whatever was chosen.
//
//     mnΠεριβάλλον::Offer_Result(PopUpPointData{x, y, decimals}, QCursor::pos());
//
// The main window installs its menus mnuPoint_Place1, mnuLine1 and mnuDraw_Circle1
// at load; until then nothing pops up.

#include "core/popup_point.h"

#include <QPoint>
#include <functional>
#include <optional>

namespace mnΠεριβάλλον {

enum class ResultMenu { Point, Line, Circle };

// The menu of a result form; nothing for an empty value.
std::optional<ResultMenu> Result_Menu_Of(const PopUpValue& result);

// Fills PopUp_Point, pops up the menu of its form at the point (global pixels) and
// empties PopUp_Point when the menu has closed. An empty result does nothing.
void Offer_Result(const PopUpValue& result, const QPoint& globalPos);

// Pops up the main window's menu for the form and returns when it has closed.
using ResultMenus = std::function<void(ResultMenu menu, const QPoint& globalPos)>;
// Installs the menus and returns the ones installed before.
ResultMenus Install_Result_Menus(ResultMenus menus);

class ScopedResultMenus {
public:
    explicit ScopedResultMenus(ResultMenus menus) : previous_(Install_Result_Menus(std::move(menus))) {}
    ~ScopedResultMenus() { Install_Result_Menus(std::move(previous_)); }
    ScopedResultMenus(const ScopedResultMenus&) = delete;
    ScopedResultMenus& operator=(const ScopedResultMenus&) = delete;

private:
    ResultMenus previous_;
};

}  // namespace mnΠεριβάλλον

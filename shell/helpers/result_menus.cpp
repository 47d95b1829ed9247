/*
 * Provides click handlers for the result menus; each accepts its call and returns.
 */
#include "shell/helpers/result_menus.h"

#include "core/popup_point.h"

namespace result_menus {

void mnuPoint_Place_Click(std::int16_t /*Index*/) {}

void mnuLine_Click(std::int16_t /*Index*/) {}

void mnuDraw_Circle_Click() {}

}  // namespace result_menus

#pragma once
// The value PopUp_Point that the workbench holds: the result that a computation
// window hands to the main window's result menus. A window fills it just before it
// pops a result menu up and empties it when the menu has closed.

#include <cstdint>
#include <variant>

struct PopUpPointData {
    double X = 0;
    double Y = 0;
    std::int16_t Decimals = 0;
};

struct PopUpLineData {
    double a = 0;
    double b = 0;
    std::int32_t Kind = 0;  // 0: y = a·x + b, 1: x = a·y + b
    std::int16_t Decimals = 0;
};

struct PopUpCircleData {
    double X = 0;  // centre
    double Y = 0;
    double Radius = 0;
};

// std::monostate: no result on offer.
using PopUpValue = std::variant<std::monostate, PopUpPointData, PopUpLineData, PopUpCircleData>;


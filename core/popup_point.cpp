/*
 * Keeps one shared value, empty until a caller fills it through the reference.
 */
#include "core/popup_point.h"

PopUpValue& PopUp_Point()
{
    static PopUpValue value;
    return value;
}

#pragma once
// The platform's key and modifier numbers that the controls hand to their hosts in
// KeyDown and KeyUp (and the mouse events' button and shift masks), so that every
// control reports the same numbers for the same key.

#include "controlcommon_export.h"

#include <Qt>

namespace key_codes {

// The virtual key number of a Qt key: letters, digits, F1–F24, the editing and
// navigation keys and the "," "-" "." keys; other Latin-1 keys keep their Qt code.
CONTROLCOMMON_EXPORT int virtualKeyOf(int qtKey);

// The shift mask: 1 Shift, 2 Ctrl, 4 Alt.
CONTROLCOMMON_EXPORT int shiftMaskOf(Qt::KeyboardModifiers modifiers);

}  // namespace key_codes

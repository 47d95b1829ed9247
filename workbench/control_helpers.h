#pragma once
// mnΠεριβάλλον, control side: locking controls, the link look of a result caption
// and placing controls when a window is resized.
//
//     mnΠεριβάλλον::Lock_Controls(true, {txtA, txtB, grid});       // read-only, greyed
//     mnΠεριβάλλον::Link_Label(*lblResult, mnΠεριβάλλον::kLinkOn);  // after a result
//     void Lay_Out() override {                                      // in the window
//         mnΠεριβάλλον::Place_Control(*grid, *this, 1);              // equal side margins
//         mnΠεριβάλλον::Place_Control(*grid, *this, 9, 120);         // to 120 twips above the bottom
//     }
//
// None of these throws; what a control cannot take is skipped.

#include <QWidget>
#include <cstdint>
#include <vector>

namespace mnΠεριβάλλον {

// For each control: Locked (a text box, combo box or spin box becomes read-only;
// a control with a "Locked" property gets it) = lock, Enabled = not lock, and for
// text boxes and combo boxes the background: button face when locked, the window
// background when unlocked.
void Lock_Controls(bool lock, const std::vector<QWidget*>& controls);

// The states of Link_Label.
inline constexpr std::int16_t kLinkOn = -1;
inline constexpr std::int16_t kLinkOff = 0;

// kLinkOn: pointing-hand pointer, underlined, blue text. kLinkOff: the default
// pointer, no underline, the system's button-text colour. Any other state: nothing.
void Link_Label(QWidget& label, std::int16_t state);

// Places or sizes the control in twips. When the container is one of the program's
// windows (a top-level window, the widget of a workspace sub-window, or an
// objectName beginning "frm") W and H are its inner width and height and nothing
// happens while it is minimized; otherwise the container's outer width and height.
// Modes (left, top, width, height are the control's own):
//   1 width = W − 2·left            6 width = container left + W − left
//   2 left = (W − width) / 2        7 height = container top − top − value
//   3 top = H − height − value      8 top = container top − height − value
//   4 height = value if smaller     9 height = H − top − value
//   5 width = value if smaller     10 width = W − left − 10 (value unused)
// Any other mode changes nothing. A window uses modes 4 and 5 on itself, with
// itself as the container, to keep a minimum size.
void Place_Control(QWidget& control, QWidget& container, std::int32_t mode, double value = 10);

}  // namespace mnΠεριβάλλον

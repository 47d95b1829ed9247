#pragma once
// The CAD tools window's notices: the program's message box (type 1, one button)
// titled with the window's message title.

#include "core/messages.h"

#include <string>

namespace cad_tools {

inline const std::string kMessageTitle = "Εργαλεία AutoCAD";

inline void tellUser(const messages::MessageSink& sink, const std::string& text)
{
    sink.Show_Assistant("", kMessageTitle + "|" + text, 1, "", -1, -1);
}

}  // namespace cad_tools

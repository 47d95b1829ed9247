#pragma once
// The grid control's about box: its title, version and notices, with one OK button.

#include "tabulon_export.h"

#include <QDialog>
#include <memory>

namespace tabulon_about {

// The component's title, shown in the caption and the title label.
TABULON_EXPORT QString Component_Title();
// "Version " followed by major, minor and revision.
TABULON_EXPORT QString Version_Text();
// The box, ready to be shown modally; closing it does nothing else.
TABULON_EXPORT std::unique_ptr<QDialog> Make_About_Box(QWidget* parent);

} // namespace tabulon_about

#pragma once
// The grid control's about box: its title, version and notices, with one OK button.

#include <QDialog>
#include <memory>

namespace tabulon_about {

// The component's title, shown in the caption and the title label.
QString Component_Title();
// "Version " followed by major, minor and revision.
QString Version_Text();
// The box, ready to be shown modally; closing it does nothing else.
std::unique_ptr<QDialog> Make_About_Box(QWidget* parent);

} // namespace tabulon_about

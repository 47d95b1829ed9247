#pragma once
// What the program says about itself: its title, version and the maker's web page
// and contact address. The version is the project's (CMakeLists.txt, through the
// generated shell/program_version.h); the two addresses belong to the deployment
// and are set when the program is configured (ZARMETI_WEB_PAGE, ZARMETI_CONTACT_MAIL).

#include "shell/program_version.h"

#include <QString>

namespace program_info {

// The main window's caption (two blanks before the parenthesis).
QString mainWindowTitle();
// "Beta " + major + "." + minor + "." + revision.
QString Version_Text();
QString webPage();
QString contactMail();
// The registration program beside the main program.
QString registrationProgram();

}  // namespace program_info

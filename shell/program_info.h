#pragma once
// What the program says about itself: its title, version, the maker's web page and
// contact address, the names the about box shows and where the update information
// lies. The version is the project's (CMakeLists.txt, through the generated
// shell/program_version.h). The addresses and names belong to the deployment and are
// set when the program is configured (ZARMETI_WEB_PAGE, ZARMETI_CONTACT_MAIL,
// ZARMETI_UPDATE_FILE, ZARMETI_MAKER_NAME, ZARMETI_INSTITUTION_NAME and _PAGE,
// ZARMETI_DEPARTMENT_NAME and _PAGE, ZARMETI_DIVISION_NAME).

#include "shell/program_version.h"

#include <QString>

namespace program_info {

// The main window's caption (two blanks before the parenthesis).
QString mainWindowTitle();
// "Beta " + major + "." + minor + "." + revision.
QString Version_Text();
QString webPage();
QString contactMail();
// The registration program beside the main program, in the program's folder.
QString registrationProgram(const QString& programFolder);
// The update program beside the main program, in the program's folder.
QString updateProgram(const QString& programFolder);
// The program's name as the update program shows it.
QString applicationName();
// The update-information file on the program's web site (".../download/zarm_info.ini").
QString updateFile();

// The about box's names and pages.
QString makerName();
QString institutionName();
QString institutionPage();
QString departmentName();
QString departmentPage();
QString divisionName();

}  // namespace program_info

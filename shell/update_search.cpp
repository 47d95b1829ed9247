/*
 * Starts the separate update program with arguments built from this program's version, name and
 * update location, then records the day of the search. A failed start is reported through the
 * message sink and does not end the function.
 */
#include "shell/update_search.h"

#include "core/messages.h"
#include "platform/settings/settings_store.h"
#include "shell/desktop.h"
#include "shell/program_info.h"

#include <QDate>

namespace update_search {

update_request::UpdateRequest Update_Request(bool silent)
{
    update_request::UpdateRequest request;
    request.Major = program_info::kVersionMajor;
    request.Minor = program_info::kVersionMinor;
    request.Revision = program_info::kVersionRevision;
    request.AppName = program_info::applicationName();
    request.FTP = false;
    request.RemoteFile = program_info::updateFile();
    request.Server = program_info::webPage();
    request.SilentMode = silent;
    return request;
}

// The date is stored whether or not the program started, as an ISO year-month-day text that does
// not depend on the locale.
void Search_For_Update(bool silent, Desktop& desktop, SettingsStore& store, const messages::MessageSink& sink)
{
    const QString program = program_info::updateProgram(desktop.Program_Folder());
    if (!desktop.Start_Program(program, update_request::toArguments(Update_Request(silent))))
        sink.Report_Error("Η αυτόματη αναζήτηση δεν είναι διαθέσιμη", "", "", "",
                          "Το πρόγραμμα " + program.toStdString() + " δεν ξεκίνησε.");
    store.SaveSetting(QStringLiteral("Settings"), QStringLiteral("LastUpdateSearchOn"),
                      QDate::currentDate().toString(Qt::ISODate));
    // Writes the date out now instead of leaving it to a later save.
    store.sync();
}

}  // namespace update_search

#pragma once
// The update search: hands the program's version and the addresses of its web site
// to the update program kupdate, which looks for a newer version and shows its own
// dialog, then records the date of the search in the settings store.

#include "update/update_request.h"

class Desktop;
class SettingsStore;
namespace messages {
class MessageSink;
}

namespace update_search {

// What the main program asks kupdate to check.
update_request::UpdateRequest Update_Request(bool silent);

// Starts kupdate from the desktop's program folder as a process of its own and
// returns at once: the check, its dialog and its failures are kupdate's. A program
// that cannot be started gives one error report. Either way today's date is written to
// "Settings", "LastUpdateSearchOn". The report goes to the sink.
void Search_For_Update(bool silent, Desktop& desktop, SettingsStore& store, const messages::MessageSink& sink);

}  // namespace update_search

#pragma once
// Where no failure may pass (a Qt slot, a menu's handler, a command of the tools
// window), a command runs through runReporting: a failure is shown as the program's
// error report and the program goes on.

#include "core/messages.h"

#include <string>
#include <utility>

namespace messages {

// Runs the command; a failure of any kind is reported through Report_Error with the
// sentence, procedure, kind and module given and the failure's own description.
// True when the command ran to its end.
template <class Command>
bool runReporting(const MessageSink& sink, Command&& command, const std::string& sentence,
                  const std::string& procedure, const std::string& kind, const std::string& module)
{
    try {
        std::forward<Command>(command)();
        return true;
    } catch (...) {
        sink.Report_Error(sentence, procedure, kind, module);
    }
    return false;
}

}  // namespace messages

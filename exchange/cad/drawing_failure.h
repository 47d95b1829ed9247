#pragma once
// How the CAD command set turns a refused drawing operation into the program's error
// report: the operation ends, the program goes on.

#include "core/messages.h"
#include "platform/cad/drawing_types.h"

#include <exception>
#include <string>

namespace ΕντολέςACAD {

// Runs `operation`; a failure is reported with the sentence, procedure, kind and
// module names and gives false.
template <class Operation>
bool reportingFailures(const std::string& sentence, const std::string& procedure, Operation&& operation,
                       const std::string& kind = "Function", const std::string& module = "ΕντολέςACAD")
{
    try {
        operation();
        return true;
    } catch (const std::exception& failure) {
        messages::Report_Error(sentence, procedure, kind, module, failure.what());
    }
    return false;
}

inline const std::string kDrawingFailure = "Η εντολή δεν εκτελέστηκε στο σχέδιο";

}  // namespace ΕντολέςACAD

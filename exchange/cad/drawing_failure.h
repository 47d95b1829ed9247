#pragma once
// How the CAD command set turns a refused drawing operation into the program's error
// report: the operation ends, the program goes on.

#include "core/run_reporting.h"
#include "platform/cad/drawing_types.h"

#include <string>
#include <utility>

namespace ΕντολέςACAD {

// Runs `operation`; a failure is reported to the sink with the sentence, procedure,
// kind and module names and gives false.
template <class Operation>
bool reportingFailures(const messages::MessageSink& sink, const std::string& sentence, const std::string& procedure,
                       Operation&& operation, const std::string& kind = "Function",
                       const std::string& module = "ΕντολέςACAD")
{
    return messages::runReporting(sink, std::forward<Operation>(operation), sentence, procedure, kind, module);
}

inline const std::string kDrawingFailure = "Η εντολή δεν εκτελέστηκε στο σχέδιο";

}  // namespace ΕντολέςACAD

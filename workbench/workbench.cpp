#include "workbench/workbench.h"

// The settings record and the message sink are still the ones the command sets
// reach; the workbench shares them.
Workbench::Workbench() : ProgramSettings(::ProgramSettings()), messages(messages::programSink()) {}

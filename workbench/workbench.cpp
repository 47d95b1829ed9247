#include "workbench/workbench.h"

// The message sink is still the program's one, which the command sets reach too.
Workbench::Workbench() : messages(messages::programSink()) {}

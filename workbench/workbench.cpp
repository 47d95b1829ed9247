#include "workbench/workbench.h"

// The settings record is still the one the command sets read; the workbench shares it.
Workbench::Workbench() : ProgramSettings(::ProgramSettings()) {}

#include "workbench/workbench.h"

Workbench::Workbench() = default;

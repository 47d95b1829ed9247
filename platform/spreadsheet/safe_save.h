#pragma once
// The workbook saves through the program's one safe save (platform/files/safe_save.h).

#include "platform/files/safe_save.h"

namespace workbook {

using files::removeStaleSaveFiles;
using files::replaceFileSafely;
using files::saveJournalFolder;
using files::setSaveJournalFolder;

}  // namespace workbook

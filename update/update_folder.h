#pragma once
// Where the update check keeps its local copy of the update-information file: a
// private folder (mode 0700) made afresh under the system's temporary folder and
// removed with everything in it when the check ends, so that no other user can see,
// replace or predict the copy.

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace update_folder {

// A new private folder, or nothing when none can be made.
std::unique_ptr<QTemporaryDir> makePrivateFolder();

// Creates "update<i>.ini" in the folder for the first i from 0 on whose name is free,
// exclusively (an existing file is never reused), and returns its path; an empty
// text when none can be created.
QString GetFreeUpdateFileName(const QString& folder);

}  // namespace update_folder

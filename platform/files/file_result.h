#pragma once
// What a file operation of the platform (a save, a load, an open) tells its caller.

#include <QString>

namespace files {

struct FileResult {
    bool ok = false;
    QString error;  // a Greek sentence for the user when ok is false
};

}  // namespace files

/*
 * Looks up the display text of a status number in a fixed table.
 */
#include "update/connection_status.h"

#include <array>

// The table follows the order of the enum, so 3 gives "Operation Failed".
QString ConnectionStatus::text(int status)
{
    // "Suceeded" is spelled as callers have always received it.
    static const std::array<const char*, 9> texts = {
        "Connected",          "Connection Failed", "Operation Started", "Operation Failed", "Operation Suceeded",
        "Disconnected",       "Query Sent",        "Query Completed",   "Query Failed"};
    if (status < 0 || status >= static_cast<int>(texts.size()))
        return {};
    return QString::fromLatin1(texts[static_cast<size_t>(status)]);
}

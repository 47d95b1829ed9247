#pragma once
// The one kind of failure a grid member reports to its caller: a bad index, a count
// beyond the grid's limits or a value it cannot take. The grid is left as it was.

#include "tabulon_export.h"

#include <QString>
#include <stdexcept>

class TABULON_EXPORT tabulon_error : public std::runtime_error {
public:
    // Numbers as the control's callers know them.
    enum Code { Overflow = 6, SubscriptOutOfRange = 9, InvalidValue = 380 };

    tabulon_error(Code code, const QString& description)
        : std::runtime_error(description.toStdString()), m_code(code) {}
    Code code() const { return m_code; }

    static tabulon_error outOfRange(const QString& what)
    {
        return tabulon_error(SubscriptOutOfRange, QStringLiteral("Subscript out of range: ") + what);
    }
    static tabulon_error overflow(const QString& what)
    {
        return tabulon_error(Overflow, QStringLiteral("Overflow: ") + what);
    }

private:
    Code m_code;
};

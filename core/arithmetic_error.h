#pragma once
// The failure that a routine without its own failure handling passes on to its
// caller: a cotangent of 0, a list element that is not a number, an empty list
// where one element at least is needed. The caller's own handling decides what
// the user sees (the adjustments turn it into the uniform error report).

#include <stdexcept>
#include <string>

namespace mthΜαθηματικά {

class ArithmeticError : public std::domain_error {
public:
    // The description follows the wording of the error report's last line,
    // e.g. "Division by zero", "Type mismatch", "Subscript out of range".
    explicit ArithmeticError(const std::string& description) : std::domain_error(description) {}
};

}  // namespace mthΜαθηματικά

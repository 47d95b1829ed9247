/*
 * Reads a mixed-type element as a number and builds value lists through Value's implicit
 * constructors.
 */
#include "core/value_list.h"

#include "core/number_text.h"

std::optional<double> Value::asNumber() const
{
    if (isEmpty())
        return 0.0;
    if (isNumber())
        return number();
    if (isText())
        return number_text::Read_Number(text());
    // A boolean ends here, so true does not count as 1.
    return std::nullopt;
}

ValueList toValueList(const std::vector<double>& numbers)
{
    return ValueList(numbers.begin(), numbers.end());
}

ValueList toValueList(const std::vector<std::string>& texts)
{
    return ValueList(texts.begin(), texts.end());
}

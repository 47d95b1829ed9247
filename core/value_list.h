#pragma once
// The lists of values that the computations receive from grid columns, typed boxes
// and earlier results: zero-based, one element per index, each element empty, a
// number, a text or a boolean.

#include <concepts>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class Value {
public:
    Value() = default;
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
    Value(T number) : data_(static_cast<double>(number)) {}
    Value(bool flag) : data_(flag) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(std::string text) : data_(std::move(text)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(data_); }
    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isText() const { return std::holds_alternative<std::string>(data_); }
    bool isBoolean() const { return std::holds_alternative<bool>(data_); }

    // The element as an operand of arithmetic: a number as itself, an empty element
    // as 0, a text that the program's number reader (number_text::Read_Number)
    // accepts as that number; nothing for a boolean or any other text.
    std::optional<double> asNumber() const;

    // The number held, the text held, the boolean held (precondition: of that kind).
    double number() const { return std::get<double>(data_); }
    const std::string& text() const { return std::get<std::string>(data_); }
    bool boolean() const { return std::get<bool>(data_); }

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::monostate, double, std::string, bool> data_;
};

using ValueList = std::vector<Value>;

// A list of numbers or of texts as a value list, element by element.
ValueList toValueList(const std::vector<double>& numbers);
ValueList toValueList(const std::vector<std::string>& texts);

// An element of a list handed to the decimals count: a value or a list of values.
using NestedValue = std::variant<Value, ValueList>;

#pragma once
// What a MorvexBox accepts and what it reads from its text, without widgets.
//
// The key filter decides whether one typed character may enter the text at the
// caret; a pasted or dropped text passes the same filter, key by key. The parse
// reads the whole text into the values of the entry type. An assigned text is not
// filtered, so the parse also holds the text to the rules of negatives and whole
// numbers before it calls an entry correct.

#include "morvexbox_export.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace morvex_entry {

// The entry types (uDataTypes).
enum uDataTypes : int {
    AnyType = 0,       // "Any Type": any text
    Numeric = 1,       // "Numeric": one number
    Coordinates = 2,   // "Coordinates": "X,Y", or a point code beginning "#" or "&"
    LineEquation = 3,  // "Line Equation": "y = a·x + b" or "x = a·y + b"
};

struct EntryRules {
    int Enter_Type = AnyType;
    bool Whole_Number = false;
    bool Negatives = true;
    bool Allow_Codes = true;
};

// The values read from a text. A parse sets only the values of its own entry
// type and leaves the others as they were.
struct ParsedValues {
    bool Correct_Entry = false;
    double Number = 0;
    double x = 0;
    double y = 0;
    double a = 0;
    double b = 0;
    float LineType = 0;
    short Accuracy = 0;
};

// The character codes the filter knows besides digits.
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;

// Whether the character typed with the caret at 'caret' (the selection start)
// may enter 'text'. "Any Type" and "Line Equation" refuse nothing.
MORVEXBOX_EXPORT bool acceptsCharacter(const QString& text, int caret, int keyAscii, const EntryRules& rules);

// The character a typed key stands for: in a "Numeric" box a "," (the decimal key
// of a Greek keypad) is the decimal point where "." may go, so it types "."; every
// other key stands for itself.
MORVEXBOX_EXPORT int typedAsDecimalPoint(const QString& text, int caret, int keyAscii, const EntryRules& rules);

// What a paste or a drop puts in place of the selection [start, start + length) of
// 'text': 'pasted' typed key by key, each character where the one before it went,
// under the rules of a typed key, so that the result equals typing it ("12,5" goes
// into a number box as 12.5). In "Numeric" and "Coordinates" the blanks around the
// pasted text (and, in a coordinate pair, around each of its numbers) are dropped
// first, and the text goes in whole or not at all: nothing
// when a character would be refused (pasting "12a5" must not give 125, nor "1,234.5"
// give 1.2345). The other entry types take the text as it stands. An empty text gives
// an empty text: the selection is removed.
MORVEXBOX_EXPORT std::optional<QString> pastedAsTyped(const QString& text, int start, int length,
                                                      const QString& pasted, const EntryRules& rules);

// Reads the text into the values of the entry type in 'rules'; an entry type
// outside 0 to 3 reads nothing.
MORVEXBOX_EXPORT void parseText(const QString& text, const EntryRules& rules, ParsedValues& values);

// Whether the text is a complete, valid entry of the type in 'rules'.
MORVEXBOX_EXPORT bool isCorrectEntry(const QString& text, const EntryRules& rules);

// The right-hand side of a line equation: a sum of at most one term in the
// variable (an optional coefficient, an optional "*", the variable) and at most
// one constant, in any order, blanks ignored, such as "2x+1", "-x", "3",
// "1.5 - 0.25*x". decimals is the larger count of decimals typed in a and b.
struct LineSide {
    double a = 0;
    double b = 0;
    int decimals = 0;
};
MORVEXBOX_EXPORT std::optional<LineSide> readLineSide(QStringView text, QChar variable);

}  // namespace morvex_entry

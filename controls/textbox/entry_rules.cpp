/*
 * Decides which characters an entry box accepts and turns its text into numbers, under rules
 * passed in by the caller. Typing goes through typedAsDecimalPoint and acceptsCharacter;
 * pastedAsTyped replays a paste through the same two, one character at a time. parseText then
 * judges the whole text, because a half-typed entry such as "-" can pass the filter without being
 * a number. The functions keep no state: results go into the ParsedValues they are given or into
 * the return value.
 */
#include "controls/textbox/entry_rules.h"

#include "controls/common/number_reader.h"

#include <QStringList>
#include <algorithm>

namespace morvex_entry {

namespace {

// Takes ASCII digits only; digits of other scripts are refused.
bool isDigitCode(int c) { return c >= '0' && c <= '9'; }

// The rules for one number typed at 'caret' inside 'part' (a whole numeric text
// or one side of a coordinate pair).
bool acceptsInNumber(QStringView part, int caret, int c, const EntryRules& rules)
{
    if (c == '.' && rules.Whole_Number)
        return false;
    // The caret counts from the start of 'part', so the second number of a pair can have a minus
    // of its own.
    if (c == '-' && caret != 0)
        return false;
    if (c == '-' && !rules.Negatives)
        return false;
    if (c == '.' && part.contains(u'.'))
        return false;
    // What is not listed is refused, including blanks, '+' and 'e': an exponent cannot be typed,
    // though an assigned text may contain one.
    return isDigitCode(c) || c == '.' || c == '-' || c == kBackspace;
}

bool acceptsInCoordinates(const QString& text, int caret, int c, const EntryRules& rules)
{
    // A text that already starts as a code is free of the number rules.
    if (text.startsWith(u'#') || text.startsWith(u'&'))
        return true;
    // A code sign can only open the text. When codes are not allowed, the sign falls through to
    // the number rules, which refuse it.
    if ((c == '#' || c == '&') && rules.Allow_Codes)
        return caret == 0;
    if (c == ',')
        return !text.contains(u',');
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return acceptsInNumber(text, caret, c, rules);
    // A caret just before the comma still belongs to the first number: in "12,5" these are
    // positions 0 to 2.
    if (caret <= comma)
        return acceptsInNumber(QStringView(text).left(comma), caret, c, rules);
    const QStringList pieces = text.split(u',');
    // The caret is shifted to count from the character after the comma. In "12,5" position 3
    // becomes 3 − 3 = 0, where a minus may stand if negatives are allowed.
    return acceptsInNumber(pieces.at(1), caret - static_cast<int>(comma + 1), c, rules);
}

// One number of an entry, held also to the rules that the filter enforces on
// typing, since a pasted or assigned text bypasses the filter.
bool isNumberUnderRules(QStringView text, const EntryRules& rules)
{
    if (!number_reader::readNumber(text))
        return false;
    const QStringView trimmed = text.trimmed();
    if (!rules.Negatives && trimmed.startsWith(u'-'))
        return false;
    // The test is on the spelling and not the value, so "1e3" and "5.0" are refused as whole
    // numbers.
    if (rules.Whole_Number
        && (trimmed.contains(u'.') || trimmed.contains(u'e') || trimmed.contains(u'E')))
        return false;
    return true;
}

void parseNumeric(const QString& text, const EntryRules& rules, ParsedValues& v)
{
    // Number takes what can be read at the start even if the entry is wrong: "12,5" gives 12, with
    // Correct_Entry false and Accuracy 0.
    v.Number = number_reader::readLeading(text).value;
    v.Correct_Entry = isNumberUnderRules(text, rules);
    v.Accuracy = v.Correct_Entry ? static_cast<short>(number_reader::decimalsTyped(text)) : 0;
}

void parseCoordinates(const QString& text, const EntryRules& rules, ParsedValues& v)
{
    const QStringList pieces = text.split(u',');
    if (pieces.size() < 2) {
        v.x = v.y = 0;
        v.Accuracy = 0;
        v.Correct_Entry = false;
        return;
    }
    v.x = number_reader::readLeading(pieces.at(0)).value;
    v.y = number_reader::readLeading(pieces.at(1)).value;
    // The pair shares one accuracy, that of the more precise number: "1.5,2.25" gives 2.
    v.Accuracy = static_cast<short>(std::max(number_reader::decimalsTyped(pieces.at(0)),
                                             number_reader::decimalsTyped(pieces.at(1))));
    v.Correct_Entry = isNumberUnderRules(pieces.at(0), rules) && isNumberUnderRules(pieces.at(1), rules);
}

void parseLineEquation(const QString& text, ParsedValues& v)
{
    // LineType is not reset here. For "y=abc" it has already been set to 0 when the right side
    // fails.
    auto fail = [&v] {
        v.a = v.b = 0;
        v.Accuracy = 0;
        v.Correct_Entry = false;
    };
    const QStringList pieces = text.split(u'=');
    if (pieces.size() < 2)
        return fail();
    const QString left = pieces.at(0).trimmed().toLower();
    QChar variable;
    if (left == u"y") {
        v.LineType = 0;
        variable = u'x';
    } else if (left == u"x") {
        v.LineType = 1;
        variable = u'y';
    } else {
        return fail();
    }
    // More than one '=' leaves the side empty and fails, so "y=x=1" is not read as far as it goes.
    const auto side = pieces.size() == 2 ? readLineSide(pieces.at(1), variable) : std::nullopt;
    if (!side)
        return fail();
    // For "y = 2x + 1.5" this stores a = 2, b = 1.5 and an accuracy of 1.
    v.a = side->a;
    v.b = side->b;
    v.Accuracy = static_cast<short>(side->decimals);
    v.Correct_Entry = true;
}

}  // namespace

// Line equations, like free text, are not filtered while typing; parseText judges them once the
// text is there.
bool acceptsCharacter(const QString& text, int caret, int keyAscii, const EntryRules& rules)
{
    switch (rules.Enter_Type) {
    case Numeric:
        return acceptsInNumber(text, caret, keyAscii, rules);
    case Coordinates:
        return acceptsInCoordinates(text, caret, keyAscii, rules);
    default:
        return true;
    }
}

// Lets a comma serve as the decimal point in a single number. In coordinates it separates the two
// numbers and stays as it is. If a point is not acceptable, as in "1.5", the comma is returned
// unchanged and the filter then refuses it.
int typedAsDecimalPoint(const QString& text, int caret, int keyAscii, const EntryRules& rules)
{
    if (keyAscii == ',' && rules.Enter_Type == Numeric && acceptsInNumber(text, caret, '.', rules))
        return '.';
    return keyAscii;
}

// Gives the text to insert in place of the 'length' characters from 'start', or nothing if one
// character is refused: a paste is taken whole or not at all.
std::optional<QString> pastedAsTyped(const QString& text, int start, int length, const QString& pasted,
                                     const EntryRules& rules)
{
    if (rules.Enter_Type != Numeric && rules.Enter_Type != Coordinates)
        return pasted;
    QString keys = pasted.trimmed();
    // An empty paste is allowed and inserts nothing, but one made of blanks only is refused.
    if (keys.isEmpty())
        return pasted.isEmpty() ? std::optional<QString>(QString()) : std::nullopt;
    const auto isCode = [](const QString& s) { return s.startsWith(u'#') || s.startsWith(u'&'); };
    if (rules.Enter_Type == Coordinates && !isCode(text) && !isCode(keys)) {
        // "4343.32, -6532.21" as a document writes it: the blanks around each number
        // go, as the blanks around the whole text do.
        QStringList parts = keys.split(u',');
        for (QString& part : parts)
            part = part.trimmed();
        keys = parts.join(u',');
    }
    // The loop works on a copy, so each character is checked against the text as the ones before
    // it left it. The first replaces the selection; 'replaced' is then 0 and the others are
    // inserted.
    QString current = text;
    int caret = start;
    int replaced = length;
    QString typed;
    for (const QChar ch : keys) {
        // A control character is no key of the box (Backspace would pass the filter).
        if (ch.unicode() < 32 || ch.unicode() == 127)
            return std::nullopt;
        // The converted key is also what gets inserted, so "3,14" pasted into a numeric box comes
        // out as "3.14".
        const int key = typedAsDecimalPoint(current, caret, ch.unicode(), rules);
        if (!acceptsCharacter(current, caret, key, rules))
            return std::nullopt;
        current.replace(caret, replaced, QChar(key));
        ++caret;
        replaced = 0;
        typed.append(QChar(key));
    }
    return typed;
}

// Writes only the members that belong to the entry type; the others keep what the caller had in
// them. Free text is correct as soon as it is not empty.
void parseText(const QString& text, const EntryRules& rules, ParsedValues& values)
{
    switch (rules.Enter_Type) {
    case AnyType:
        values.Correct_Entry = !text.isEmpty();
        break;
    case Numeric:
        parseNumeric(text, rules, values);
        break;
    case Coordinates:
        parseCoordinates(text, rules, values);
        break;
    case LineEquation:
        parseLineEquation(text, values);
        break;
    default:
        break;
    }
}

bool isCorrectEntry(const QString& text, const EntryRules& rules)
{
    // Parsing into a local object leaves the values a caller holds untouched by a mere check.
    ParsedValues values;
    parseText(text, rules, values);
    return values.Correct_Entry;
}

// Reads a sum of at most one term with the variable and one constant, in either order. "-2x+3.25"
// gives a = -2, b = 3.25 and 2 decimals.
std::optional<LineSide> readLineSide(QStringView text, QChar variable)
{
    QString s;
    // Blanks go everywhere, also inside numbers, so "1 2x" reads as 12x. Lower case lets "X" match
    // the variable.
    for (QChar c : text)
        if (!c.isSpace())
            s.append(c.toLower());
    if (s.isEmpty())
        return std::nullopt;
    LineSide side;
    bool haveVariable = false;
    bool haveConstant = false;
    qsizetype pos = 0;
    // Each pass reads one term and moves pos forward, so the loop ends.
    while (pos < s.size()) {
        double sign = 1;
        if (s[pos] == u'+' || s[pos] == u'-') {
            sign = s[pos] == u'-' ? -1 : 1;
            ++pos;
        } else if (pos > 0) {
            return std::nullopt;  // terms after the first need a sign between them
        }
        // One sign per term: "x+-3" is refused.
        if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-'))
            return std::nullopt;
        const QStringView rest = QStringView(s).mid(pos);
        // A length of 0 means that no number stands here. That is fine before the variable, where
        // "-x" counts as -1, but not for a constant.
        const auto number = number_reader::readLeading(rest);
        const int decimals = number_reader::decimalsTyped(rest.left(number.length));
        pos += number.length;
        const bool haveNumber = number.length > 0;
        // A '*' is passed over only after a number, so "*x" finds neither a number nor the
        // variable and fails.
        if (haveNumber && pos < s.size() && s[pos] == u'*')
            ++pos;
        if (pos < s.size() && s[pos] == variable) {
            // Like terms are not added up: "x+x" is refused, as two constants are below.
            if (haveVariable)
                return std::nullopt;
            haveVariable = true;
            side.a = sign * (haveNumber ? number.value : 1.0);
            side.decimals = std::max(side.decimals, haveNumber ? decimals : 0);
            ++pos;
        } else {
            // Also catches a sign with nothing after it, as in "x+", and a '*' not followed by the
            // variable, as in "3*" or "2*5".
            if (!haveNumber || haveConstant || (pos > 0 && s[pos - 1] == u'*'))
                return std::nullopt;
            haveConstant = true;
            side.b = sign * number.value;
            side.decimals = std::max(side.decimals, decimals);
        }
    }
    return side;
}

}  // namespace morvex_entry

/*
 * Translates between the strings and numbers of a DXF file and the UTF-8 text and checked values
 * the program uses. Reading first turns bytes into characters, by UTF-8 or a code page, then
 * resolves \U+XXXX escapes, and for text values resolves the %% codes last. Writing goes the other
 * way and picks for each character a code, an escape, UTF-8 or a Greek code page byte. Losses do
 * not stop the work: a substitute character is put in and a flag supplied by the caller is raised.
 * Numbers are judged by their group code, which decides the kind of value and its range.
 */
#include "platform/cad/dxf_codec.h"
#include "platform/files/utf8_text.h"

#include <QList>
#include <QString>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace cad::dxf {

namespace {

// The characters of bytes 0x80 to 0xFF in the Greek code page (Windows-1253); 0 for
// a byte that stands for none.
constexpr char16_t kGreek[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0000, 0x2039, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x0000, 0x0000, 0x0000,
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x0000, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    0x03A0, 0x03A1, 0x0000, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x0000,
};

// Bytes 0x80 to 0x9F of the Western code page (Windows-1252); from 0xA0 on it is Latin-1.
constexpr char16_t kWestern[32] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
};

constexpr char32_t kDegree = 0x00B0;
constexpr char32_t kPlusMinus = 0x00B1;
// This is the diameter sign, not the letter Ø (U+00D8), which gets no %%c when written.
constexpr char32_t kDiameter = 0x2300;
constexpr char32_t kReplacement = 0xFFFD;

// The Greek code page's byte for a character; 0 when it has none.
unsigned char greekByte(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    // Zeros in the table cannot match, as c is at least 0x80 here. U+0391 stands at index 65 and
    // gives byte 0xC1.
    for (int i = 0; i < 128; ++i)
        if (kGreek[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// U+FFFD in place of what stands for no character, noted for the reader.
char32_t unreadable(const TextEncoding& encoding)
{
    // The flag is optional and is only ever raised here, so one flag can gather the result of many
    // strings.
    if (encoding.unreadable)
        *encoding.unreadable = true;
    return kReplacement;
}

// The same byte depends on the page: 0xC1 is U+0391 in the Greek one and U+00C1 in the Western
// one. Byte 0x81 has no character in either and becomes U+FFFD.
char32_t fromCodePage(unsigned char byte, const TextEncoding& encoding)
{
    if (byte < 0x80)
        return byte;
    char16_t c = 0;
    if (encoding.greek)
        c = kGreek[byte - 0x80];
    else
        c = byte < 0xA0 ? kWestern[byte - 0x80] : byte;
    return c ? c : unreadable(encoding);
}

using files::appendUtf8;

bool isAscii(std::string_view s)
{
    // Taken as unsigned char, because where plain char is signed the bytes from 0x80 on would be
    // negative and pass as ASCII.
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// One element for each character, also past U+FFFF, so that callers can index and compare whole
// characters.
std::u32string codePoints(const std::string& utf8)
{
    const QList<uint> codes = QString::fromStdString(utf8).toUcs4();
    return std::u32string(codes.begin(), codes.end());
}

std::string toUtf8(const std::u32string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        appendUtf8(out, c);
    return out;
}

// Writes exactly four hex digits, so U+00E9 becomes \U+00E9. The character must not exceed U+FFFF,
// as higher bits would be lost.
void appendEscape(std::string& out, char32_t c)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(c >> shift) & 0xF];
}

// The characters of a text as the file writes them; `special` maps a character to a
// special code ("" for none).
template <class Special>
std::string encode(const std::string& utf8, const TextTarget& target, Special special)
{
    const std::u32string text = codePoints(utf8);
    std::string out;
    out.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // A blank at either end is written as \U+0020, so the written value neither begins nor
        // ends with a bare blank; inner blanks stay.
        const bool outerBlank = c == ' ' && (i == 0 || i + 1 == text.size());
        // Asked first, so that a special code wins over the byte or escape the character would
        // otherwise get.
        if (const char* code = special(c); *code) {
            out += code;
        } else if (c < 0x20 || c == 0x7F || outerBlank) {
            // Control characters must not go out raw: a line break inside a value would split it
            // in a format that keeps one value to a line.
            appendEscape(out, c);
        } else if (target.utf8 && c >= 0x80) {
            appendUtf8(out, c);
        } else if (const unsigned char byte = greekByte(c)) {
            // ASCII is written here for both kinds of target, since greekByte returns it
            // unchanged; Greek letters come here only when the target is not UTF-8.
            out += static_cast<char>(byte);
        } else if (c <= 0xFFFF) {
            appendEscape(out, c);
        } else {
            // No escape of the older releases reaches past U+FFFF.
            out += '?';
            if (target.unwritable)
                *target.unwritable = true;
        }
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isValidUtf8(std::string_view s)
{
    // Stateless, so a sequence cut off at the end of the text counts as an error instead of being
    // held for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result becomes a QString, so this line must come before the
    // question about errors.
    const QString text = decoder(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    return !decoder.hasError();
}

// The characters of a file's text, before escapes and codes are resolved.
std::u32string characters(const std::string& raw, const TextEncoding& encoding)
{
    if (isAscii(raw))
        return codePoints(raw);
    // Text that is valid UTF-8 is read as such even if the file names a code page. The bytes C1 E2
    // are not valid, so in a Greek file that is not UTF-8 they are read as "Αβ".
    const bool validUtf8 = isValidUtf8(raw);
    if (validUtf8 || encoding.utf8) {
        std::u32string text = codePoints(raw);  // bytes that are no UTF-8 become U+FFFD
        if (!validUtf8)
            unreadable(encoding);
        return text;
    }
    std::u32string text;
    text.reserve(raw.size());
    for (unsigned char byte : raw)
        text += fromCodePage(byte, encoding);
    return text;
}

constexpr std::size_t kEscapeLength = 7;  // \U+XXXX

// The value of the \U+XXXX escape at `at`; nullopt when there is none.
std::optional<char32_t> escapeAt(const std::u32string& text, std::size_t at)
{
    // The length is tested first, which keeps every index up to at + 6 within the text.
    if (at + kEscapeLength > text.size() || text[at] != '\\' || (text[at + 1] != 'U' && text[at + 1] != 'u') ||
        text[at + 2] != '+')
        return std::nullopt;
    char32_t value = 0;
    for (std::size_t k = 3; k < kEscapeLength; ++k) {
        // Checked to be ASCII before narrowing: U+0141 cut to a char would be 0x41 and pass for
        // the digit A.
        const int h = text[at + k] < 128 ? hexValue(static_cast<char>(text[at + k])) : -1;
        if (h < 0)
            return std::nullopt;
        // For \U+03B1 the value grows 0, 3, 59, 945, which is U+03B1.
        value = value * 16 + static_cast<char32_t>(h);
    }
    return value;
}

bool isHighHalf(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowHalf(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Resolves \U+XXXX escapes in place. Releases before 2007 write a character past
// U+FFFF as the escapes of its two UTF-16 halves: the pair is that one character. A
// half without its partner stands for no character.
std::u32string unescape(const std::u32string& text, const TextEncoding& encoding)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<char32_t> value = escapeAt(text, i);
        if (!value) {
            // A backslash that starts no complete escape is copied like any other character.
            out += text[i++];
            continue;
        }
        i += kEscapeLength;
        if (isHighHalf(*value))
            if (const std::optional<char32_t> low = escapeAt(text, i); low && isLowHalf(*low)) {
                // For \U+D83D\U+DE00 this adds 0x10000, 0x3D shifted to 0xF400, and 0x200, giving
                // U+1F600.
                out += 0x10000 + ((*value - 0xD800) << 10) + (*low - 0xDC00);
                i += kEscapeLength;
                continue;
            }
        // Only the first escape has been passed at this point, so one that follows an unpaired
        // half is still read on its own.
        out += isHighHalf(*value) || isLowHalf(*value) ? unreadable(encoding) : *value;
    }
    return out;
}

}  // namespace

// Printable ASCII without blanks at its ends is returned unchanged, and the rest goes through
// encode. Names get no %% codes, so a degree sign is written as a character.
std::string encodeName(const std::string& utf8, const TextTarget& target)
{
    bool plain = !utf8.empty() && utf8.front() != ' ' && utf8.back() != ' ';
    for (std::size_t i = 0; i < utf8.size() && plain; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        plain = c >= 0x20 && c < 0x7F;
    }
    if (plain)
        return utf8;
    return encode(utf8, target, [](char32_t) { return ""; });
}

std::string encodeTextValue(const std::string& utf8, const TextTarget& target)
{
    // °, ± and ⌀ in UTF-8 (C2 B0, C2 B1, E2 8C 80), or a "%%" that would read as a code.
    bool hasCode = false;
    // Compared as i + 1 < size, which also holds for empty text, where size - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < utf8.size() && !hasCode; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        hasCode = (c == '%' && next == '%') || (c == 0xC2 && (next == 0xB0 || next == 0xB1)) ||
                  (c == 0xE2 && next == 0x8C && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 2]) == 0x80);
    }
    // Text without codes keeps its percent signs: "100%" stays as it is, while "50% ±2" becomes
    // "50%%% %%p2".
    if (!hasCode)
        return encodeName(utf8, target);
    // Once the text holds a code, every "%" of its own is written as one, so that none
    // joins a neighbour into a code.
    return encode(utf8, target, [](char32_t c) {
        if (c == kDegree)
            return "%%d";
        if (c == kPlusMinus)
            return "%%p";
        if (c == kDiameter)
            return "%%c";
        if (c == '%')
            return "%%%";
        return "";
    });
}

std::string decodeName(const std::string& raw, const TextEncoding& encoding)
{
    // Without a backslash there can be no escape, so plain ASCII needs no conversion.
    if (isAscii(raw) && raw.find('\\') == std::string::npos)
        return raw;
    return toUtf8(unescape(characters(raw, encoding), encoding));
}

// formattingDropped is raised but not cleared here, so the caller sets it to false beforehand and
// may share it between texts.
std::string decodeTextValue(const std::string& raw, const TextEncoding& encoding, bool& formattingDropped)
{
    const std::string name = decodeName(raw, encoding);
    if (name.find("%%") == std::string::npos)
        return name;
    // Escapes are already resolved, so a percent sign that came from one can take part in a code.
    const std::u32string text = codePoints(name);
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A code needs a character after its two percent signs, so "%%" at the very end is copied
        // as it stands.
        if (text[i] != '%' || i + 2 >= text.size() || text[i + 1] != '%') {
            out += text[i];
            continue;
        }
        const char32_t code = text[i + 2];
        switch (code) {
        case 'd': case 'D': out += kDegree; break;
        case 'p': case 'P': out += kPlusMinus; break;
        case 'c': case 'C': out += kDiameter; break;
        case '%': out += '%'; break;
        // These codes stand for no character: nothing is written, and the caller learns that
        // formatting was lost.
        case 'o': case 'O': case 'u': case 'U': case 'k': case 'K': formattingDropped = true; break;
        default:
            if (code >= '0' && code <= '9' && i + 4 < text.size() && text[i + 3] >= '0' && text[i + 3] <= '9' &&
                text[i + 4] >= '0' && text[i + 4] <= '9') {
                // %%nnn: the character of that number.
                const int number = static_cast<int>((code - '0') * 100 + (text[i + 3] - '0') * 10 + (text[i + 4] - '0'));
                // "%%065" is 65 and gives "A"; "%%176" is byte 0xB0 and gives the degree sign in
                // either page. For 0 and from 256 on, the text is kept as written.
                if (number > 0 && number < 256) {
                    out += fromCodePage(static_cast<unsigned char>(number), encoding);
                    // With the loop's own step this passes all five characters; continue skips the
                    // shorter step below.
                    i += 4;
                    continue;
                }
            }
            out += text.substr(i, 3);  // not a code: kept as it stands
            break;
        }
        i += 2;
    }
    return toUtf8(out);
}

// Codes outside the listed ranges count as text, which isValidValue accepts whatever it holds.
// Code 40 is a real, 70 a 16-bit integer and 1071 a 32-bit one.
ValueKind valueKind(int code)
{
    auto in = [code](int from, int to) { return code >= from && code <= to; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return ValueKind::Real;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return ValueKind::Integer16;
    if (in(90, 99) || in(290, 299) || in(420, 429) || in(440, 459) || code == 1071)
        return ValueKind::Integer32;
    if (in(160, 169))
        return ValueKind::Integer64;
    return ValueKind::Text;
}

std::optional<double> parseReal(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars takes a minus sign but refuses a plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    // Works the same in every locale: the decimal sign is a point, so "1,5" stops at the comma and
    // is refused below.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "1.5x" fails. from_chars also reads "inf" and "nan",
    // which the last test turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text, ValueKind kind)
{
    const std::optional<double> real = parseReal(text);
    // Whole numbers written as reals are accepted for the 16-bit and 32-bit kinds: "70.0" gives
    // 70, "70.5" nothing.
    if (!real || std::trunc(*real) != *real)
        return std::nullopt;
    double low = std::numeric_limits<std::int32_t>::min();
    double high = std::numeric_limits<std::int32_t>::max();
    if (kind == ValueKind::Integer16) {
        low = std::numeric_limits<std::int16_t>::min();
        high = std::numeric_limits<std::int16_t>::max();
    } else if (kind == ValueKind::Integer64) {
        // Doubles cannot hold every 64-bit number: the file's digits are read as they stand.
        long long whole = 0;
        std::string_view digits = text;
        while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
            digits.remove_prefix(1);
        while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
            digits.remove_suffix(1);
        // By way of a double, 9007199254740993 would come back as 9007199254740992. Only plain
        // digits count here, so "5.0" is refused for this kind.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
        if (error == std::errc() && end == digits.data() + digits.size())
            return whole;
        return std::nullopt;
    }
    // Tested before the cast, because converting a double the integer type cannot hold is
    // undefined. 40000 fails as a 16-bit value and passes as a 32-bit one.
    if (*real < low || *real > high)
        return std::nullopt;
    return static_cast<long long>(*real);
}

bool isValidValue(int code, std::string_view value)
{
    switch (const ValueKind kind = valueKind(code)) {
    case ValueKind::Text: return true;
    case ValueKind::Real: return parseReal(value).has_value();
    // The three integer kinds share this branch, and parseInteger applies the range of each.
    default: return parseInteger(value, kind).has_value();
    }
}

}  // namespace cad::dxf

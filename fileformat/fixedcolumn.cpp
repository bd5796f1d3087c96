/*
 * Reads and writes fixed-column UTF-8 lines, counting columns in characters. byteOffset turns a
 * character index into a byte position, and FirstChars, CopyField and TailAfter cut on those
 * positions. PadRight and FixedLine pad by character count when building lines. TryTextTo parses
 * one text wholly as an integer, and TextTo turns its failure into ConvertError.
 */
#include "fixedcolumn.h"
#include "textbytes.h"

#include <limits>
#include <type_traits>

namespace
{

// Byte offset of the character with 0-based index `index`; text.size() past the end.
std::size_t byteOffset(const std::string& text, int index)
{
    // Each step passes one lead byte, then every following byte that IsContinuation accepts, so an
    // index past the last character stops at text.size().
    std::size_t pos = 0;
    for (int i = 0; i < index && pos < text.size(); ++i) {
        ++pos;
        while (pos < text.size() && IsContinuation(text[pos]))
            ++pos;
    }
    return pos;
}

bool isTrimmed(char c)
{
    // Compared unsigned, so bytes of 128 and above, which UTF-8 uses for non-ASCII characters, are
    // never trimmed.
    return static_cast<unsigned char>(c) <= 32;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // 99 is at least every base used, so any character that is not a digit or letter fails the
    // digit check.
    return 99;
}

// The text-to-integer rule for the signed integer type `Int`.
template <typename Int> std::optional<Int> TryTextTo(const std::string& text)
{
    using Bits = std::make_unsigned_t<Int>;
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    if (text.compare(pos, 1, "$") == 0) {
        base = 16;
        pos += 1;
    } else if (text.compare(pos, 2, "0x") == 0 || text.compare(pos, 2, "0X") == 0) {
        base = 16;
        pos += 2;
    } else if (text.compare(pos, 1, "%") == 0) {
        base = 2;
        pos += 1;
    } else if (text.compare(pos, 1, "&") == 0) {
        base = 8;
        pos += 1;
    }
    // A text that is empty, blank or only a sign or prefix has no digits and fails here.
    if (pos >= text.size())
        return std::nullopt;

    const Bits largest = std::numeric_limits<Int>::max();
    // Negative decimals may reach one past the largest value: for 32 bits the limit is 2147483648,
    // so "-2147483648" parses. Prefixed values may use every bit, so "$FFFFFFFF" reaches
    // 4294967295.
    const Bits limit = base == 10 ? (negative ? largest + 1 : largest) : std::numeric_limits<Bits>::max();
    Bits value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos]);
        // Rejects a digit outside the base, and any step where value * base + digit would pass
        // limit, before it is computed.
        if (digit >= base || value > (limit - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    // Negation in the unsigned type wraps, and the cast gives two's complement: 4294967295 from
    // "$FFFFFFFF" becomes -1.
    return static_cast<Int>(negative ? Bits(0) - value : value);
}

template <typename Int> Int TextTo(const std::string& text)
{
    const auto value = TryTextTo<Int>(text);
    if (!value)
        throw ConvertError(text);
    return *value;
}

} // namespace

ConvertError::ConvertError(const std::string& text) : std::runtime_error("\"" + text + "\" is an invalid integer") {}

int CharCount(const std::string& text)
{
    int count = 0;
    for (char c : text)
        if (!IsContinuation(c))
            ++count;
    return count;
}

std::string FirstChars(const std::string& text, int count)
{
    if (count <= 0)
        return {};
    return text.substr(0, byteOffset(text, count));
}

std::string PadRight(const std::string& text, int width)
{
    const int length = CharCount(text);
    if (width <= length)
        return text;
    return text + std::string(width - length, ' ');
}

std::string CopyField(const std::string& line, int start, int count)
{
    if (count <= 0)
        return {};
    // A start below 1 reads from the first character, and a start past the end gives an empty
    // text.
    const std::size_t from = byteOffset(line, start < 1 ? 0 : start - 1);
    return FirstChars(line.substr(from), count);
}

std::string TailAfter(const std::string& line, int n)
{
    // Characters are counted in the trimmed line, so leading blanks do not count toward n.
    const std::string trimmed = Trim(line);
    if (n <= 0)
        return trimmed;
    return trimmed.substr(byteOffset(trimmed, n));
}

std::string FieldText(const std::string& line, FixedField field)
{
    return Trim(CopyField(line, field.start, field.width));
}

std::string TextToLineEnd(const std::string& line, FixedField field)
{
    // Dropping start - 1 characters leaves the text beginning at the 1-based column start.
    return Trim(TailAfter(line, field.start - 1));
}

std::string FixedLine(const std::string& code, const std::vector<std::string>& texts,
                      std::span<const FixedField> fields)
{
    std::string line = PadRight(code, fields.front().start - 1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // With fields {5,3} and {10,4}, the first text is padded to 5 characters, the gap to
        // column 10, and the last to its width of 4.
        const int room = i + 1 < fields.size() ? fields[i + 1].start - fields[i].start : fields[i].width;
        line += PadRight(i < texts.size() ? texts[i] : std::string(), room);
    }
    return line;
}

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::optional<std::int32_t> TryTextToInt(const std::string& text)
{
    return TryTextTo<std::int32_t>(text);
}

std::int32_t TextToInt(const std::string& text)
{
    return TextTo<std::int32_t>(text);
}

std::optional<std::int64_t> TryTextToInt64(const std::string& text)
{
    return TryTextTo<std::int64_t>(text);
}

std::int64_t TextToInt64(const std::string& text)
{
    return TextTo<std::int64_t>(text);
}

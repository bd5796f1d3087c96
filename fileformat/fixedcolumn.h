#pragma once

// Fixed-column text fields of the task, result and order files.
// Texts are UTF-8; a column is one character (one code point), never a byte.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Raised where a text that must be an integer is not one.
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const std::string& text);
};

// Number of characters (code points) in a UTF-8 text.
int CharCount(const std::string& text);

// The first `count` characters of `text` (all of it when shorter).
std::string FirstChars(const std::string& text, int count);

// `text` followed by blanks up to `width` characters; never cuts.
std::string PadRight(const std::string& text, int width);

// At most `count` characters of `line` from the 1-based column `start`.
std::string CopyField(const std::string& line, int start, int count);

// The trimmed line minus its first `n` characters.
std::string TailAfter(const std::string& line, int n);

// `text` without characters of codes 0 to 32 at either end.
std::string Trim(const std::string& text);

// One field of a fixed-column line: its first column (1-based) and its width in characters.
struct FixedField {
    int start;
    int width;
};

// The trimmed text of `field` in `line`.
std::string FieldText(const std::string& line, FixedField field);

// The trimmed text from the start of `field` to the end of the line, for a last field
// whose value may run past its width.
std::string TextToLineEnd(const std::string& line, FixedField field);

// `code` and `texts` in the columns of `fields`: the code padded to the first field's
// start, each text padded to the next field's start and the last one to its width.
// Nothing is cut, so a text wider than its field moves the ones after it.
std::string FixedLine(const std::string& code, const std::vector<std::string>& texts,
                      std::span<const FixedField> fields);

// The one text-to-integer rule: optional leading blanks and tabs, an optional sign,
// an optional base prefix ("$", "0x", "0X" hexadecimal, "%" binary, "&" octal), then
// digits to the end. Decimal values must fit a signed 32-bit integer; prefixed values
// may use all 32 bits and are read as two's complement.
std::optional<std::int32_t> TryTextToInt(const std::string& text);

// As TryTextToInt, raising ConvertError on failure.
std::int32_t TextToInt(const std::string& text);

// The same rule for 64-bit integers.
std::optional<std::int64_t> TryTextToInt64(const std::string& text);
std::int64_t TextToInt64(const std::string& text);

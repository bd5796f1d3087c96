#pragma once

// Fixed-column text fields of the task, result and order files.
// Texts are UTF-8; a column is one character (one code point), never a byte.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Most stock bars, and most pieces, that one task may hold once its quantities are
// expanded: the room of the optimizer's tables.
constexpr int MaxTaskItems = 50000;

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

// The one text-to-integer rule: optional leading blanks and tabs, an optional sign,
// an optional base prefix ("$", "0x", "0X" hexadecimal, "%" binary, "&" octal), then
// digits to the end. Decimal values must fit a signed 32-bit integer; prefixed values
// may use all 32 bits and are read as two's complement.
std::optional<std::int32_t> TryTextToInt(const std::string& text);

// As TryTextToInt, raising ConvertError on failure.
std::int32_t TextToInt(const std::string& text);

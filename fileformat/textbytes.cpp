/*
 * Turns bytes into UTF-8 text. IsUtf8 walks the bytes one sequence at a time: SequenceLength gives
 * each lead byte's length, IsContinuation checks the bytes after it, and SecondByteAllowed narrows
 * the second byte for four of the lead bytes. TextFromBytes keeps valid UTF-8 as it is and
 * otherwise maps each byte through FromWindows1252, which encodes each character with Utf8Of.
 * CutToBytes steps back over continuation bytes so a cut keeps whole characters.
 */
#include "textbytes.h"

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

namespace
{

// False where a lead byte and the byte after it begin an overlong form, a surrogate or a
// code point above U+10FFFF.
bool SecondByteAllowed(unsigned char lead, unsigned char second)
{
    // E0 80 would start an overlong form of a code point below U+0800, so E0 needs A0 or more; ED
    // A0 would start a surrogate.
    switch (lead) {
    case 0xE0:
        return second >= 0xA0;
    case 0xED:
        return second <= 0x9F;
    case 0xF0:
        return second >= 0x90;
    case 0xF4:
        return second <= 0x8F;
    default:
        return true;
    }
}

// `code` (below U+10000) as UTF-8.
std::string Utf8Of(char16_t code)
{
    if (code < 0x80)
        return std::string(1, static_cast<char>(code));
    if (code < 0x800)
        return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    // For example, 0x20AC gives E2 82 AC.
    return {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// The characters of the bytes 0x80 to 0x9F in Windows-1252; from 0xA0 on it agrees with
// Latin-1.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsUtf8(const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0 || at + length > bytes.size())
            return false;
        for (std::size_t i = 1; i < length; ++i)
            if (!IsContinuation(bytes[at + i]))
                return false;
        // Only three- and four-byte leads restrict their second byte.
        if (length > 2 && !SecondByteAllowed(lead, static_cast<unsigned char>(bytes[at + 1])))
            return false;
        at += length;
    }
    return true;
}

std::string CutToBytes(const std::string& text, std::size_t size)
{
    if (text.size() <= size)
        return text;
    std::size_t end = size;
    // text[end] exists because text is longer than size. For example, cutting C3 A9 to 1 byte
    // finds A9 at index 1 and steps back to 0, which gives an empty string.
    while (end > 0 && IsContinuation(text[end]))
        --end;
    return text.substr(0, end);
}

std::string FromWindows1252(const std::string& bytes)
{
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += Utf8Of(byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : byte);
    }
    return text;
}

std::string TextFromBytes(const std::string& bytes)
{
    return IsUtf8(bytes) ? bytes : FromWindows1252(bytes);
}

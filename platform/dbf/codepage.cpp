#include "codepage.h"

#include "textbytes.h"

#include <algorithm>
#include <iconv.h>

namespace
{

// The single-byte code page that a header's language-driver byte names, as the dBase and
// FoxPro documentation lists them; null for every other byte.
const char* CodePageName(int languageDriver)
{
    struct Driver {
        int id;
        const char* codePage;
    };
    static const Driver drivers[] = {
        {0x01, "CP437"},     {0x02, "CP850"},        {0x03, "CP1252"},
        {0x04, "MACINTOSH"}, {0x08, "CP865"},        {0x09, "CP437"},
        {0x0A, "CP850"},     {0x0B, "CP437"},        {0x0D, "CP437"},
        {0x0E, "CP850"},     {0x0F, "CP437"},        {0x10, "CP850"},
        {0x11, "CP437"},     {0x12, "CP850"},        {0x14, "CP850"},
        {0x15, "CP437"},     {0x16, "CP850"},        {0x17, "CP865"},
        {0x18, "CP437"},     {0x19, "CP437"},        {0x1A, "CP850"},
        {0x1B, "CP437"},     {0x1C, "CP863"},        {0x1D, "CP850"},
        {0x1F, "CP852"},     {0x22, "CP852"},        {0x23, "CP852"},
        {0x24, "CP860"},     {0x25, "CP850"},        {0x26, "CP866"},
        {0x37, "CP850"},     {0x40, "CP852"},        {0x50, "CP874"},
        {0x57, "CP1252"},    {0x58, "CP1252"},       {0x59, "CP1252"},
        {0x64, "CP852"},     {0x65, "CP866"},        {0x66, "CP865"},
        {0x67, "CP861"},     {0x6A, "CP737"},        {0x6B, "CP857"},
        {0x6C, "CP863"},     {0x7C, "CP874"},        {0x7D, "CP1255"},
        {0x7E, "CP1256"},    {0x86, "CP737"},        {0x87, "CP852"},
        {0x88, "CP857"},     {0x96, "MAC-CYRILLIC"}, {0x97, "MAC-CENTRALEUROPE"},
        {0xC8, "CP1250"},    {0xC9, "CP1251"},       {0xCA, "CP1254"},
        {0xCB, "CP1253"},    {0xCC, "CP1257"},
    };
    for (const Driver& driver : drivers)
        if (driver.id == languageDriver)
            return driver.codePage;
    return nullptr;
}

// The UTF-8 text of each byte from 0x80 to 0xFF in code page `name`. A byte the code page
// leaves undefined stands for the character of the same number, so no byte is lost.
std::vector<std::string> HighHalf(const char* name)
{
    std::vector<std::string> characters;
    iconv_t converter = ::iconv_open("UTF-8", name);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in[1] = {static_cast<char>(byte)};
        char out[8];
        char* from = in;
        char* to = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Some converters hold a letter back in case a combining mark follows: the flush
        // gives it out, and the reset starts the next byte afresh.
        if (converter != iconv_t(-1) && ::iconv(converter, &from, &inLeft, &to, &outLeft) != std::size_t(-1) &&
            inLeft == 0 && ::iconv(converter, nullptr, nullptr, &to, &outLeft) != std::size_t(-1) && to != out)
            characters.emplace_back(out, to);
        else
            characters.push_back({static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))});
        if (converter != iconv_t(-1))
            ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    if (converter != iconv_t(-1))
        ::iconv_close(converter);
    return characters;
}

// The UTF-8 text of each byte from 0x80 to 0xFF read as Windows-1252.
std::vector<std::string> Windows1252HighHalf()
{
    std::vector<std::string> characters;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        characters.push_back(FromWindows1252(std::string(1, static_cast<char>(byte))));
    return characters;
}

} // namespace

CodePage::CodePage(int languageDriver)
{
    const char* name = CodePageName(languageDriver);
    named_ = name != nullptr;
    highHalf_ = named_ ? HighHalf(name) : Windows1252HighHalf();
}

std::string CodePage::Decode(const std::string& bytes) const
{
    if (!named_ && IsUtf8(bytes))
        return bytes;
    std::string text;
    for (char c : bytes) {
        const int byte = static_cast<unsigned char>(c);
        text += byte < 0x80 ? std::string(1, c) : highHalf_[byte - 0x80];
    }
    return text;
}

// `text` in the single-byte code page (Windows-1252 where none is named); nullopt where
// it has no form for some character.
std::optional<std::string> CodePage::InSingleByte(const std::string& text) const
{
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (length == 1) {
            bytes += text[at++];
            continue;
        }
        auto found = std::find(highHalf_.begin(), highHalf_.end(), text.substr(at, length));
        if (length == 0 || found == highHalf_.end())
            return std::nullopt;
        bytes += static_cast<char>(0x80 + (found - highHalf_.begin()));
        at += length;
    }
    return bytes;
}

std::optional<std::string> CodePage::Encode(const std::string& text, std::size_t size) const
{
    if (!named_ && !keepsWindows1252_)
        return text;
    std::optional<std::string> single = InSingleByte(text);
    if (named_ || (single && single->size() <= size && !IsUtf8(*single)))
        return single;
    return text;
}

std::string CodePage::Cut(const std::string& bytes, std::size_t size) const
{
    // A single-byte code page has one byte per character; UTF-8 is cut between characters.
    return named_ ? bytes.substr(0, size) : CutToBytes(bytes, size);
}

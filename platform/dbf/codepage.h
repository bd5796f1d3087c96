#pragma once

// The code page of a table's character fields, as the header's language-driver byte
// names it. A table naming a single-byte code page is read and written in that code page
// only. In other tables (naming none, or a multi-byte code page) fields are read as UTF-8
// where their bytes are strictly UTF-8, else as Windows-1252, and texts are written as
// UTF-8, unless the table holds such Windows-1252 text (see KeepWindows1252Text).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CodePage
{
public:
    // The code page `languageDriver` names; 0 names none.
    explicit CodePage(int languageDriver = 0);

    // True where the language-driver byte names a single-byte code page.
    bool IsNamed() const { return named_; }
    // For a table naming no code page that holds Windows-1252 text: from now on a text is
    // stored in Windows-1252 where that form fits its field and cannot be taken for UTF-8,
    // so the program that keeps the table in that code page reads it back.
    void KeepWindows1252Text() { keepsWindows1252_ = !named_; }

    // Field bytes as UTF-8 text. Every byte keeps a character of its own; nothing
    // becomes U+FFFD.
    std::string Decode(const std::string& bytes) const;
    // UTF-8 `text` as a field of `size` bytes stores it, before any cut; nullopt where the
    // named code page has no form for some of its characters.
    std::optional<std::string> Encode(const std::string& text, std::size_t size) const;
    // At most `size` bytes of the stored `bytes`, never cut within a character.
    std::string Cut(const std::string& bytes, std::size_t size) const;

private:
    std::optional<std::string> InSingleByte(const std::string& text) const;

    bool named_ = false;
    bool keepsWindows1252_ = false;
    std::vector<std::string> highHalf_; // UTF-8 text of the bytes 0x80 to 0xFF
};

#pragma once

// Bytes of text files and table fields as UTF-8 text: the one strict UTF-8 check, the one
// Windows-1252 reading that both programs use for text that is not UTF-8, and the cut of
// UTF-8 text to a number of bytes.

#include <cstddef>
#include <string>

// True for a byte that continues a UTF-8 sequence (10xxxxxx).
bool IsContinuation(char c);

// The length of the UTF-8 sequence that starts with `lead`; 0 for a byte no sequence
// starts with (a continuation byte, C0, C1, F5 to FF).
std::size_t SequenceLength(unsigned char lead);

// True where `bytes` are UTF-8: no overlong form, surrogate, code point above U+10FFFF,
// stray continuation byte or cut sequence.
bool IsUtf8(const std::string& bytes);

// At most `size` bytes of UTF-8 `text`, never cut within a character.
std::string CutToBytes(const std::string& text, std::size_t size);

// Windows-1252 `bytes` as UTF-8. The five bytes the code page leaves undefined stand for
// the characters of the same numbers, so every byte keeps a character of its own.
std::string FromWindows1252(const std::string& bytes);

// `bytes` as they are where they are UTF-8, else read as Windows-1252; never U+FFFD.
std::string TextFromBytes(const std::string& bytes);

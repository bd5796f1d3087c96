#pragma once

// Text cut into lines: a line ends at CR LF, LF or CR, and a line end at the very end of
// the text starts no further line. Lines are bytes; what they encode is the reader's
// business.

#include <istream>
#include <string>
#include <vector>

// Reads the next line of `in` without its line end. False at the end of the text, or where
// reading fails (then in.bad() is set); a line that a failure cuts short is still given.
bool NextLine(std::istream& in, std::string& line);

// All lines of `text`.
std::vector<std::string> SplitAtLineEnds(const std::string& text);

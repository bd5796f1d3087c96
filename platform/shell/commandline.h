#pragma once

#include <string>
#include <vector>

// The arguments of a parameter string, split the way a Windows command line is split:
// blanks and tabs separate arguments; double quotes group, and a quoted part may stand
// inside an argument; inside quotes a doubled quote is one literal quote; backslashes
// are literal except before a quote, where each pair gives one backslash and an odd
// one makes the quote literal.
std::vector<std::string> SplitCommandLine(const std::string& parameters);

// `text` quoted so that SplitCommandLine gives it back as one argument, whole: blanks,
// quotes and backslashes included.
std::string QuotedArgument(const std::string& text);

// The folder part of a path: everything up to and including its last "\", "/" or ":";
// empty when it holds none of them.
std::string FolderPart(const std::string& path);

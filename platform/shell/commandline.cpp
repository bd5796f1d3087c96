/*
 * Splits a parameter string into arguments by the header's rules, quotes one text so that the
 * splitter gives it back whole, and takes the folder part of a path. The splitter walks the string
 * once, keeping a quote state and counting each run of backslashes; the quoting counts backslashes
 * the same way, so its output survives that walk.
 */
#include "commandline.h"

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

std::vector<std::string> SplitCommandLine(const std::string& parameters)
{
    std::vector<std::string> arguments;
    const std::size_t size = parameters.size();
    std::size_t i = 0;
    while (true) {
        while (i < size && IsBlank(parameters[i]))
            ++i;
        if (i == size)
            return arguments;
        std::string argument;
        bool quoted = false;
        // Inside quotes, blanks belong to the argument.
        while (i < size && (quoted || !IsBlank(parameters[i]))) {
            std::size_t backslashes = 0;
            while (i < size && parameters[i] == '\\') {
                ++backslashes;
                ++i;
            }
            // Backslashes not followed by a quote stay as they are: a\\b gives a\\b.
            if (i == size || parameters[i] != '"') {
                argument.append(backslashes, '\\');
                if (i < size && (quoted || !IsBlank(parameters[i])))
                    argument += parameters[i++];
                continue;
            }
            // Before a quote, three backslashes give one backslash and a literal quote, while two
            // give one backslash and open or close quotes.
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1) {
                argument += '"';
            } else if (quoted && i + 1 < size && parameters[i + 1] == '"') {
                argument += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            ++i;
        }
        // An argument may be empty: "" gives one empty argument.
        arguments.push_back(argument);
    }
}

std::string QuotedArgument(const std::string& text)
{
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and one more makes the quote literal.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + '"';
}

std::string FolderPart(const std::string& path)
{
    const std::size_t last = path.find_last_of("\\/:");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

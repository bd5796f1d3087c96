/*
 * Splits bytes into lines, either from a stream with NextLine or all at once with SplitAtLineEnds;
 * both count CR LF as one line end.
 */
#include "textlines.h"

#include <algorithm>

bool NextLine(std::istream& in, std::string& line)
{
    line.clear();
    char c;
    if (!in.get(c))
        return false;
    while (c != '\n' && c != '\r') {
        line += c;
        if (!in.get(c))
            return true;
    }
    if (c == '\r' && in.peek() == '\n')
        in.get(c);
    return true;
}

std::vector<std::string> SplitAtLineEnds(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text, start, end - start);
        // Once end reaches the text's size, start passes it, so a final line end adds no empty
        // line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

#include "textlines.h"

#include <sstream>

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
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    while (NextLine(in, line))
        lines.push_back(line);
    return lines;
}

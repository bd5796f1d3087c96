/*
 * Opens, reads and writes text files so that every failure surfaces as std::runtime_error. Open
 * failures name the path; write and close failures carry the system's reason from errno.
 */
#include "textfile.h"
#include "textlines.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace
{

std::runtime_error WriteFailed()
{
    // errno is read when the stream failure is caught, so it holds the reason of the call that
    // failed.
    return std::runtime_error(std::strerror(errno));
}

} // namespace

std::ifstream OpenForReading(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open file " + path);
    return in;
}

std::ofstream OpenForWriting(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("Cannot create file " + path);
    // Without these exceptions a failed write or close would only set a state bit, and WriteLine
    // and CloseFile would have nothing to catch.
    out.exceptions(std::ios::failbit | std::ios::badbit);
    return out;
}

bool ReadLine(std::istream& in, std::string& line, const std::string& path)
{
    if (NextLine(in, line))
        return true;
    // End of file sets eofbit and failbit but not badbit, so only a real read error raises.
    if (in.bad())
        throw std::runtime_error("Cannot read file " + path);
    return false;
}

void WriteLine(std::ofstream& out, const std::string& line)
{
    try {
        // The stream is binary, so CR LF is written as-is on every platform.
        out << line << "\r\n";
    } catch (const std::ios::failure&) {
        throw WriteFailed();
    }
}

void CloseFile(std::ofstream& out)
{
    try {
        out.close();
    } catch (const std::ios::failure&) {
        throw WriteFailed();
    }
}

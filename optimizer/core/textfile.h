#pragma once

// Plain text files: lines end with CR LF when written; reading accepts CR LF, LF or CR.

#include <fstream>
#include <string>

// Opens `path` for reading; raises std::runtime_error when it cannot.
std::ifstream OpenForReading(const std::string& path);

// Creates or replaces `path`; raises std::runtime_error when it cannot.
std::ofstream OpenForWriting(const std::string& path);

// Reads the next line without its line end; false at the end of the file. A failed
// read raises std::runtime_error naming `path`, the file `in` reads.
bool ReadLine(std::istream& in, std::string& line, const std::string& path);

// Writes `line` and CR LF; raises std::runtime_error with the system's reason when the
// write fails.
void WriteLine(std::ofstream& out, const std::string& line);

// Closes `out`; raises std::runtime_error with the system's reason when the data did
// not reach the file.
void CloseFile(std::ofstream& out);

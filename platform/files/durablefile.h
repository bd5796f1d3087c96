#pragma once

// The system calls that writing a file whole rests on, for the table engine and the
// editor's text files alike.

#include <cstdint>
#include <filesystem>
#include <string>

// Writes all of `bytes` at `offset` of `fd`, going on after a signal. False on an error,
// which errno names.
bool WriteAll(int fd, std::int64_t offset, const std::string& bytes);

// Makes a rename or link within `folder` durable; nothing happens where the folder cannot
// be opened.
void SyncFolder(const std::filesystem::path& folder);

// True for the errors with which the system refuses to create a file in a folder (no
// permission, a read-only file system), as opposed to failing to write one.
bool RefusesNewFile(int error);

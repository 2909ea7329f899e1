// Reading a whole file named by a setting (a certificate, a list): only a regular file
// of a bounded size, opened so that a pipe or device put in its place never blocks.
#pragma once

#include <cstddef>
#include <string>

namespace vemrox {

// The largest file read whole; anything bigger is refused unread.
constexpr size_t MaxReadFileBytes = size_t (256) << 20;

// Reads the whole file into bytes. False, with error naming the path and the reason
// (cannot be opened, not a regular file, larger than the bound, unreadable; texts of the
// resources), otherwise.
bool ReadBoundedFile (const std::string& path, std::string& bytes, std::string& error);

} // namespace vemrox

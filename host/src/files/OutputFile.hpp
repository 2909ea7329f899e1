// Writing the files a session asks for: each is written beside its place first
// ("PATH.saving") and then put in its place, so that a write that fails leaves the
// file as it was.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host {

// One file to write: its path and its bytes.
typedef std::pair<std::string, std::string> OutputFile;

// Writes the files together: all of them beside their places, then each into its place.
// When one cannot be written, none is put in place, and the error names its path. A
// path given twice is written once, with its last bytes.
bool WriteOutputFiles (const std::vector<OutputFile>& files, std::string& error);

inline bool WriteOutputFile (const std::string& path, const std::string& bytes, std::string& error)
{
    return WriteOutputFiles ({{path, bytes}}, error);
}

// Makes the folder and its missing parents; false, naming the folder and the reason,
// when it cannot be made or is no folder.
bool MakeOutputFolder (const std::string& folder, std::string& error);

} // namespace host

// The libraries a project keeps: each named by a path relative to the add-on's bundle
// folder or to the folder of the project file, never by an absolute path, so a project
// file moves with its folder and cannot make the host read beyond those two folders.
#pragma once

#include <string>
#include <vector>

#include "library/LibraryFile.hpp"
#include "project/JsonFields.hpp"
#include "project/Project.hpp"

namespace host {

struct LibraryRef {
    bool        inBundle = false;   // relative to the bundle folder, else to the project's
    std::string path;               // relative, without "." or ".." parts
    std::string field;              // where the file gives it, for messages
};

// A library of the project file, found and read, ready to be added.
struct ProjectLibraryFile {
    std::string     path;
    LibraryFileData file;
};

// The "libraries" list of a project file; fails through the fields like any other member.
void ReadLibraryRefs (Fields& top, std::vector<LibraryRef>& refs);

// Finds and reads every library the project names; on the first one that cannot be read
// safely, false with a message naming the file, the field and the reason.
bool ReadProjectLibraries (const std::vector<LibraryRef>& refs, const std::string& projectFile, std::vector<ProjectLibraryFile>& read,
                           std::string& error);

// The libraries the project uses (those holding the part of one of its objects or
// skylights) as a project file saved at projectFile names them: those inside the bundle
// folder or the project's folder, in the order they were loaded. A library a command only
// loaded, with nothing placed from it, is not the project's.
std::vector<LibraryRef> ProjectLibraryRefs (const ProjectDb& db, const std::string& projectFile);

} // namespace host

// Project files: JSON that a person can write by hand (see docs/project-format.md).
// Elements are named by readable ids, coordinates are metres, angles degrees.
#pragma once

#include <string>

#include "project/Project.hpp"
#include "project/ProjectLibraries.hpp"

namespace host {

struct LoadedProject {
    ProjectState state;
    std::vector<API_Guid> selection;
    Int32 currentStory = 0;
    bool suspendGroups = false;
    std::vector<LibraryRef> libraries;
};

// Reads a project text. On error the message names the file, the element (or other
// record) and the field, and nothing is read.
bool ParseProject (const std::string& text, const std::string& fileName, LoadedProject& project, std::string& error);
// Reads a project file into the host's project and adds the libraries it keeps (found
// beside fileName or in the add-on's bundle); on error the project and the libraries
// stay as they were.
bool LoadProjectFile (const std::string& path, std::string& error);
bool LoadProjectText (const std::string& text, const std::string& fileName, std::string& error);

// The project as file text: every element, parameter, link and group, so that the text
// loads back to the same project (and saving that again gives the same text). The loaded
// libraries are named as a file at projectFile names them (empty: in the current folder).
std::string WriteProject (const ProjectDb& db, const std::string& projectFile = std::string ());
bool SaveProjectFile (const std::string& path, std::string& error);

// The element with some of its fields given anew, as a project file gives them (a JSON
// object of fields; only those in allowed, when given). The error names file and record.
bool PatchElement (const ProjectDb& db, const API_Guid& guid, const std::string& patch, const std::vector<std::string>* allowed,
                   const std::string& file, const std::string& record, ProjectElement& result, std::string& error);

// A new element from a JSON object of fields as a project file gives them; without an
// "id" the project gives it one. Its GUID is made from the id, as a file's would be.
bool ReadNewElement (const ProjectDb& db, const std::string& fields, const std::string& file, const std::string& record,
                     ProjectElement& result, std::string& error);
// A parameter's value as the file writes it (1.5, "text", true, [[0, 0], [5, 0]]).
std::string ParamValueText (const ObjectParam& param);

// Degrees as the file writes an angle: the shortest number that reads back to exactly the
// same radians; false when no number of degrees does (the file then gives radians).
bool DegreesOf (double radians, double& degrees);
double RadiansOf (double degrees);

} // namespace host

// Library files: JSON texts holding library parts (see docs/library-format.md).
#pragma once

#include <string>
#include <vector>

#include "library/ParamList.hpp"

namespace host {

// A section of a library part other than its parameter section: comment, keywords, scripts.
struct LibPartSection {
    API_LibPartSectionType type = 0;
    Int16                  subIdent = 0;
    std::string            data;       // UTF-8 text
};

struct LibPartData {
    std::string                 unId;       // "{GUID}-{GUID}"
    std::u16string              name;       // document name
    std::u16string              fileName;   // empty: the document name
    API_LibTypeID               type = APILib_ObjectID;
    double                      a = 1.0;
    double                      b = 1.0;
    bool                        placeable = true;
    bool                        fixSize = false;
    bool                        autoHotspot = false;
    LibParamList                params;
    std::vector<LibPartSection> sections;

    const std::u16string& FileName () const { return fileName.empty () ? name : fileName; }
};

struct LibraryFileData {
    std::u16string           name;         // the library's own name; empty: the file name
    std::vector<LibPartData> parts;
};

// A unique id is a main GUID and a revision GUID, each in braces, joined by a hyphen.
bool IsWellFormedUnId (const std::string& unId);
// The main GUID of a unique id in braces, or empty when it is not well formed.
std::string MainGuidOf (const std::string& unId);

bool ParseLibraryText (const std::string& text, LibraryFileData& library, std::string& error);
bool ReadLibraryFile (const std::string& path, LibraryFileData& library, std::string& error);
std::string LibraryText (const LibraryFileData& library);
bool WriteLibraryFile (const std::string& path, const LibraryFileData& library, std::string& error);

// The parameter section of a part: its a, b, details and parameters as JSON text.
std::string ParamSectionText (const LibPartData& part);
bool ParamSectionFromText (const std::string& text, LibPartData& part, std::string& error);

const char* LibTypeName (API_LibTypeID type);

} // namespace host

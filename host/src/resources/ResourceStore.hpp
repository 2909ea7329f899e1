// Resources of an add-on, read from the .grc text files in its bundle.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace host {

// One resource block of a .grc file: 'TYPE' id "name" { body }.
struct ResourceBlock {
    std::string type;       // e.g. "STR#", "GDLG", "DLGH"
    int         id = 0;
    std::string name;
    std::vector<std::string> strings;   // the quoted texts of the body, in order (UTF-8)
    std::string body;                   // the raw body between the braces
    std::string file;
    int         line = 0;
};

class ResourceStore {
public:
    // Reads every .grc file of the folder; false with a message naming file and line on error.
    bool LoadFolder (const std::string& folder, std::string& error);
    bool LoadText (const std::string& text, const std::string& fileName, std::string& error);
    void Clear () { blocks.clear (); }

    const ResourceBlock* Find (const std::string& type, int id) const;
    // Item `index` (from 1) of string list `id`; false when list or item is missing.
    bool GetIndString (int id, int index, std::string& text) const;

private:
    std::map<std::pair<std::string, int>, ResourceBlock> blocks;
};

ResourceStore& Resources ();

} // namespace host

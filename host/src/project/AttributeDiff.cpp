/*
 * Reduces two states of the attribute catalogue to marks keyed by GUID and compares those. MarksOf
 * walks the attribute tables and the pen tables, noting where an attribute sits and what a folder
 * holds; Compare then splits the GUIDs into created, modified and deleted. The catalogues are only
 * read and nothing is kept between calls. AttributeLabel stands apart: it searches one catalogue
 * for a GUID and puts its kind and name into words.
 */
#include "project/AttributeDiff.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace host {

namespace {

// By their text: lists read the same in every print.
void SortGuids (std::vector<API_Guid>& guids)
{
    // The text is made once per GUID here, not again in each comparison of the sort.
    std::vector<std::pair<std::string, API_Guid>> keyed;
    for (const API_Guid& g : guids)
        keyed.push_back ({APIGuidToString (g).ToUTF8 (), g});
    std::sort (keyed.begin (), keyed.end (), [] (const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < guids.size (); ++i)
        guids[i] = keyed[i].second;
}

// What counts in an attribute: a new name or colour shows up only through a changed modiTime.
struct AttributeMark {
    UInt64 modiTime = 0;
    std::vector<std::string> folder;
    bool operator== (const AttributeMark& o) const { return modiTime == o.modiTime && folder == o.folder; }
};

// Vectors compare in order, so content must be sorted before two marks meet; otherwise a mere
// reordering of a table would read as a change.
struct FolderMark {
    std::vector<std::string> path;
    std::vector<API_Guid> content;      // attributes and subfolders held directly, sorted
    bool operator== (const FolderMark& o) const { return path == o.path && content == o.content; }
};

struct Marks {
    std::unordered_map<API_Guid, AttributeMark> attributes;
    std::unordered_map<API_Guid, FolderMark> folders;
};

// Two passes over the folders: byPath must be complete before parents are looked up, as a parent
// may stand later in the list.
template <typename T>
void MarkTable (const AttributeTable<T>& table, Marks& marks)
{
    std::map<std::vector<std::string>, API_Guid> byPath;
    for (const AttributeFolder& f : table.folders) {
        byPath[f.path] = f.guid;
        marks.folders[f.guid].path = f.path;
    }
    auto holder = [&byPath] (const std::vector<std::string>& path) {
        auto it = byPath.find (path);
        return it == byPath.end () ? APINULLGuid : it->second;
    };
    for (const AttributeFolder& f : table.folders) {
        // Dropping the last name gives the parent: /Roof/Tiles is held by /Roof, while /Roof leads
        // to the empty path and so to no holder. A folder path needs at least one name here.
        const API_Guid parent = holder (std::vector<std::string> (f.path.begin (), f.path.end () - 1));
        if (parent != APINULLGuid)
            marks.folders[parent].content.push_back (f.guid);
    }
    for (const T& a : table.All ()) {
        marks.attributes[a.guid] = {a.modiTime, a.folder};
        const API_Guid folder = a.folder.empty () ? APINULLGuid : holder (a.folder);
        if (folder != APINULLGuid)
            marks.folders[folder].content.push_back (a.guid);
    }
}

Marks MarksOf (const Attributes& a)
{
    Marks marks;
    MarkTable (a.layers, marks);
    MarkTable (a.lineTypes, marks);
    MarkTable (a.fills, marks);
    MarkTable (a.surfaces, marks);
    MarkTable (a.buildingMaterials, marks);
    MarkTable (a.composites, marks);
    MarkTable (a.profiles, marks);
    for (const PenTable& t : a.penTables)
        marks.attributes[t.guid] = {t.modiTime, {}};
    for (auto& folder : marks.folders)
        SortGuids (folder.second.content);
    return marks;
}

// A fill moved from /Roof to /Walls gives one modified attribute and two modified folders, since
// the contents of both differ.
template <typename Mark>
GuidChanges Compare (const std::unordered_map<API_Guid, Mark>& before, const std::unordered_map<API_Guid, Mark>& after)
{
    GuidChanges changes;
    for (const auto& b : before) {
        auto it = after.find (b.first);
        if (it == after.end ())
            changes.deleted.push_back (b.first);
        else if (!(it->second == b.second))
            changes.modified.push_back (b.first);
    }
    for (const auto& a : after)
        if (before.count (a.first) == 0)
            changes.created.push_back (a.first);
    // The maps iterate in no fixed order, so the lists get theirs here.
    for (auto* list : {&changes.created, &changes.modified, &changes.deleted})
        SortGuids (*list);
    return changes;
}

template <typename T>
bool LabelIn (const AttributeTable<T>& table, const char* kind, const API_Guid& guid, std::string& label)
{
    for (const T& a : table.All ())
        if (a.guid == guid)
            return label = std::string (kind) + " '" + a.name + "'", true;
    for (const AttributeFolder& f : table.folders) {
        if (f.guid != guid)
            continue;
        label = std::string (kind) + " folder ";
        for (const std::string& name : f.path)
            label += "/" + name;
        return true;
    }
    return false;
}

} // namespace

std::string AttributeLabel (const Attributes& a, const API_Guid& guid)
{
    std::string label;
    for (const PenTable& t : a.penTables)
        if (t.guid == guid)
            return "pen table '" + t.name + "'";
    // Stops at the first table that knows the GUID; without a hit the label stays empty.
    LabelIn (a.layers, "layer", guid, label) || LabelIn (a.lineTypes, "line type", guid, label) ||
        LabelIn (a.fills, "fill", guid, label) || LabelIn (a.surfaces, "surface material", guid, label) ||
        LabelIn (a.buildingMaterials, "building material", guid, label) || LabelIn (a.composites, "composite", guid, label) ||
        LabelIn (a.profiles, "profile", guid, label);
    return label;
}

AttributeChanges DiffAttributes (const Attributes& before, const Attributes& after)
{
    const Marks b = MarksOf (before);
    const Marks a = MarksOf (after);
    return {Compare (b.attributes, a.attributes), Compare (b.folders, a.folders)};
}

} // namespace host

// Elements given anew as project file fields: the session's edits and new objects.
#include "project/ProjectFile.hpp"
#include "project/ProjectReading.hpp"
#include "project/ProjectWriting.hpp"

#include <algorithm>

#include "files/InputFile.hpp"

namespace host {

using Value = rapidjson::Value;
using Document = rapidjson::Document;

// Turns the stored element into its file fields, lays the patch over them and reads the outcome
// back as an element, so a patched element goes through the same reading as a new one. The
// database is not changed. The result is assigned only after everything has passed; on failure it
// stays as it was and error tells why.
bool PatchElement (const ProjectDb& db, const API_Guid& guid, const std::string& patch, const std::vector<std::string>* allowed,
                   const std::string& file, const std::string& record, ProjectElement& result, std::string& error)
{
    const ProjectElement* original = db.Find (guid);
    if (original == nullptr) {
        error = file + ": " + record + ": no such element";
        return false;
    }
    Document changes;
    std::string parseError;
    if (!ParseJsonText (patch, "", JsonSyntax::Strict, changes, parseError) || !changes.IsObject ()) {
        error = file + ": " + record + ": expected an object of element fields";
        return false;
    }
    // This document only lends its allocator to the element's values, so it has to outlive them.
    Document edited;
    Value element = ElementValue (db, *original, edited.GetAllocator ());
    try {
        for (auto it = changes.MemberBegin (); it != changes.MemberEnd (); ++it) {
            std::string name = it->name.GetString ();
            // These three are refused whatever the allowed list says. A null list sets no further
            // limit, while an empty one refuses each field.
            bool refused = name == "id" || name == "type" || name == "guid";
            if (allowed != nullptr && std::find (allowed->begin (), allowed->end (), name) == allowed->end ())
                refused = true;
            if (refused)
                throw LoadError {file + ": " + record + ": field '" + name + "': cannot be changed here"};
            // A new pivot polygon without a contour of its own takes the pivot's.
            if (name == "pivot" && !changes.HasMember ("contour")) {
                element.RemoveMember ("contour");
                element.RemoveMember ("holes");
            }
            // The patch's values belong to another document's allocator, so they are copied into
            // this one before they join the element.
            Value copy (it->value, edited.GetAllocator ());
            // An existing field is overwritten, because AddMember would add a second one of the
            // same name.
            if (element.HasMember (it->name))
                element[name.c_str ()] = copy;
            else
                element.AddMember (Value (name.c_str (), edited.GetAllocator ()), copy, edited.GetAllocator ());
        }
        Fields f (element, file, record);
        ProjectElement e;
        e.fileId = f.String ("id");
        // The guid comes from the stored element and not from the text, so it can't change on the
        // way.
        e.guid = original->guid;
        f.Find ("guid");
        ReadElementAgainst (db, f, e);
        f.Done ();
        result = e;
    } catch (const LoadError& e) {
        error = e.message;
        return false;
    }
    return true;
}

// Reads a new element without adding it to the database. The result is assigned only on success,
// as in PatchElement.
bool ReadNewElement (const ProjectDb& db, const std::string& fields, const std::string& file, const std::string& record,
                     ProjectElement& result, std::string& error)
{
    Document doc;
    std::string parseError;
    if (!ParseJsonText (fields, "", JsonSyntax::Strict, doc, parseError) || !doc.IsObject ()) {
        error = file + ": " + record + ": expected an object of element fields";
        return false;
    }
    try {
        Fields f (doc, file, record);
        ProjectElement e;
        e.fileId = f.String ("id", "");
        if (!e.fileId.empty ()) {
            // Elements and groups share one set of ids, so both are searched.
            if (db.FindByFileId (e.fileId) != nullptr || db.FindGroupByFileId (e.fileId) != nullptr)
                f.Fail ("id", "the id '" + e.fileId + "' is taken");
            // The guid follows from the id, so the same id gives the same guid again. Without an
            // id no guid is derived here.
            e.guid = GuidFromName ("element:" + e.fileId);
        }
        ReadElementAgainst (db, f, e);
        f.Done ();
        result = e;
    } catch (const LoadError& e) {
        error = e.message;
        return false;
    }
    return true;
}

} // namespace host

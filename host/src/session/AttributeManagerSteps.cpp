/*
 * Turns session steps that edit attributes, attribute folders and pen tables into actions to run
 * later. Each step function checks its fields against the current project and prepares a complete
 * changed catalogue; the action from Apply then puts that in place. Making, changing and deleting
 * attributes goes through the project's JSON and a full reread, so the file reader's checks apply.
 * Folder, move and pen steps edit a copy of the attributes directly. The project itself is
 * untouched until the action runs, and the waiting step only runs the main loop.
 */
#include "session/AttributeManagerSteps.hpp"

#include <algorithm>
#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "HostVersion.h"
#include "files/InputFile.hpp"
#include "mainloop/MainLoop.hpp"
#include "project/ProjectFile.hpp"

namespace host {

namespace {

// The kinds as the attributeCatalogue step names them, with the project file's list and
// record names.
struct Kind {
    const char* step;
    const char* list;
    const char* record;
};

// The step name and the list name differ for some kinds: "lines" means lineTypes, and "materials"
// means surfaceMaterials, not buildingMaterials. A row added here needs its own branch in
// WithTable, whose last branch takes whatever is left as profiles.
const Kind kKinds[] = {{"layers", "layers", "layer"},
                       {"lines", "lineTypes", "line type"},
                       {"fills", "fills", "fill"},
                       {"composites", "composites", "composite"},
                       {"materials", "surfaceMaterials", "surface material"},
                       {"buildingMaterials", "buildingMaterials", "building material"},
                       {"profiles", "profiles", "profile"}};

// Returns a reference into kKinds, so it can be kept freely. With no match there is nothing to
// return, so the code relies on Fail not returning.
const Kind& KindOf (SessionStep& step)
{
    const std::string name = step.fields.String ("kind");
    std::string known;
    for (const Kind& kind : kKinds) {
        if (name == kind.step)
            return kind;
        // Gathers the names passed over, so that a miss can list all the valid kinds, as in
        // "layers, lines, fills".
        known += (known.empty () ? "" : ", ") + std::string (kind.step);
    }
    step.fields.Fail ("kind", "unknown kind '" + Printable (name) + "' (" + known + ")");
}

// Calls f with the table of the kind.
template <typename A, typename F>
void WithTable (A& attrs, const Kind& kind, F&& f)
{
    // The tables have different types, so f has to be a generic lambda. A may be const or not,
    // which decides whether f can change the table.
    const std::string list = kind.list;
    if (list == "layers") f (attrs.layers);
    else if (list == "lineTypes") f (attrs.lineTypes);
    else if (list == "fills") f (attrs.fills);
    else if (list == "composites") f (attrs.composites);
    else if (list == "surfaceMaterials") f (attrs.surfaces);
    else if (list == "buildingMaterials") f (attrs.buildingMaterials);
    else f (attrs.profiles);
}

// A time above every attribute's and pen table's.
UInt64 NextModiTime (const Attributes& attrs)
{
    // Attributes of all kinds and pen tables share one scale: with latest times 5, 9 and 12 the
    // result is 13, and with none at all it is 1.
    UInt64 latest = 0;
    for (const Kind& kind : kKinds)
        WithTable (attrs, kind, [&latest] (const auto& table) {
            for (const auto& a : table.All ())
                latest = std::max (latest, a.modiTime);
        });
    for (const PenTable& t : attrs.penTables)
        latest = std::max (latest, t.modiTime);
    // At the largest value adding 1 would wrap to 0, below every other time, so the value stays
    // where it is.
    return latest == UINT64_MAX ? latest : latest + 1;
}

// Looks only in the table of the given kind, so a layer and a fill may share a name.
bool Exists (const Attributes& attrs, const Kind& kind, const std::string& name)
{
    bool found = false;
    WithTable (attrs, kind, [&] (const auto& table) { found = table.FindByName (name) != nullptr; });
    return found;
}

// Gives texts such as layer 'Walls' for the messages.
std::string Named (const Kind& kind, const std::string& name)
{
    return std::string (kind.record) + " '" + Printable (name) + "'";
}

// Decided when the host is built: without folder support each step that calls this fails,
// otherwise the call does nothing.
void CheckFolders (SessionStep& step)
{
#if !HOST_HAS_ATTRIBUTE_FOLDERS
    step.Fail ("attribute folders came with host version 26; this host is version " + std::to_string (HostMainVersion));
#else
    (void) step;
#endif
}

// A folder path: a list of names, none empty; the root (empty) only when allowed.
std::vector<std::string> PathField (SessionStep& step, const char* field, bool rootAllowed)
{
    const JsonValue& v = step.fields.Need (field);
    if (!v.IsArray ())
        step.fields.Fail (field, "expected a folder path: a list of folder names");
    std::vector<std::string> path;
    for (rapidjson::SizeType i = 0; i < v.Size (); ++i) {
        // Names the item at fault by its place, so the second folder name of "path" is reported as
        // path[1].
        const std::string at = std::string (field) + "[" + std::to_string (i) + "]";
        std::string name = step.fields.NameOf (v[i], at);
        if (name.empty ())
            step.fields.Fail (at, "a folder name cannot be empty");
        path.push_back (name);
    }
    // An empty list means the root, which can be a place to move to but not a folder to make or
    // delete.
    if (path.empty () && !rootAllowed)
        step.fields.Fail (field, "the root folder cannot be given");
    return path;
}

// For messages only: the names A and B give /A/B, and the root gives a single slash.
std::string PathText (const std::vector<std::string>& path)
{
    std::string text;
    for (const std::string& name : path)
        text += "/" + Printable (name);
    return text.empty () ? "/" : text;
}

// Compares whole folder names, so a folder "Walls2" is not inside "Walls". A path also starts with
// itself. The size test comes first because equal would otherwise read past the end of a shorter
// path.
bool StartsWith (const std::vector<std::string>& path, const std::vector<std::string>& prefix)
{
    return path.size () >= prefix.size () && std::equal (prefix.begin (), prefix.end (), path.begin ());
}

// The whole project as its file has it, to change attribute records in.
rapidjson::Document ProjectDocument ()
{
    // Writes the project out and parses it again, so edits to the document cannot reach the live
    // project.
    rapidjson::Document doc;
    std::string error;
    if (!ParseJsonText (WriteProject (Project ()), "project", JsonSyntax::Strict, doc, error))
        throw LoadError {"the project cannot be written: " + error};
    return doc;
}

// The attributes of the changed project file, read as a file is read: every field and
// every reference (of attributes and elements) is checked, the failure naming the step.
Attributes Reread (SessionStep& step, const rapidjson::Document& doc)
{
    // The changed document is turned back into text and goes through ParseProject in full. Only
    // the attributes are kept from the result; the other loaded parts are dropped.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    doc.Accept (writer);
    LoadedProject loaded;
    std::string error;
    if (!ParseProject (buffer.GetString (), step.file + ": " + step.record, loaded, error))
        throw LoadError {error};
    // A member of a local variable is not moved by itself on return, so the move is spelled out to
    // save copying the whole catalogue.
    return std::move (loaded.state.attributes);
}

rapidjson::Value& ListOf (rapidjson::Document& doc, const Kind& kind)
{
    // The written project may lack this list, and reading a missing member is an error in
    // RapidJSON, so an empty one is added first. StringRef keeps the pointer without copying,
    // which works because the names in kKinds are literals.
    if (!doc.HasMember (kind.list))
        doc.AddMember (rapidjson::StringRef (kind.list), rapidjson::Value (rapidjson::kArrayType), doc.GetAllocator ());
    return doc[kind.list];
}

// The pointer leads into the list, so adding or erasing records there can make it stale.
rapidjson::Value* RecordOf (rapidjson::Value& list, const std::string& name)
{
    for (rapidjson::Value& record : list.GetArray ())
        if (record.IsObject () && record.HasMember ("name") && record["name"].IsString () && name == record["name"].GetString ())
            return &record;
    return nullptr;
}

// The step's fields other than those named, into the record; fields the host sets refused.
void CopyFields (SessionStep& step, rapidjson::Document& doc, rapidjson::Value& record,
                 std::initializer_list<const char*> skip, std::initializer_list<const char*> refused)
{
    for (auto it = step.raw.MemberBegin (); it != step.raw.MemberEnd (); ++it) {
        const std::string name (it->name.GetString (), it->name.GetStringLength ());
        // Skipped fields steer the step itself, such as "do" and "kind", and must not end up in
        // the record.
        if (std::any_of (skip.begin (), skip.end (), [&name] (const char* s) { return name == s; }))
            continue;
        step.fields.Find (name.c_str ());
        if (std::any_of (refused.begin (), refused.end (), [&name] (const char* s) { return name == s; }))
            step.fields.Fail (name, "the host sets it");
        // Copied deeply with the document's own allocator, since the step's values belong to
        // another one.
        rapidjson::Value copy (it->value, doc.GetAllocator ());
        // A field already there is replaced whole, not merged, so a given list must be complete.
        // AddMember does not look for an existing name and would leave the field in the record
        // twice.
        if (record.HasMember (name.c_str ()))
            record[name.c_str ()] = copy;
        else
            record.AddMember (rapidjson::Value (name.c_str (), doc.GetAllocator ()), copy, doc.GetAllocator ());
    }
}

void SetModiTime (rapidjson::Document& doc, rapidjson::Value& record, UInt64 time)
{
    if (record.HasMember ("modiTime"))
        record["modiTime"].SetUint64 (time);
    else
        record.AddMember ("modiTime", rapidjson::Value (static_cast<uint64_t> (time)), doc.GetAllocator ());
}

// The action of every step here: the new catalogue as one undo step.
SessionAction Apply (SessionStep& step, const char* undoName, Attributes changed)
{
    // Captures step by reference, so the step must outlive the action, while the catalogue is held
    // by value. It was prepared from the project as it stood when the step was built, so the
    // attributes should not change between then and the run.
    return [&step, undoName, changed] () {
        Project ().BeginStep (undoName);
        const DbError err = Project ().ReplaceAttributes (changed);
        // The undo step is closed before a failure is raised, with false when the change was
        // refused, so that it is not left open.
        Project ().EndStep (err == DbError::None);
        if (err != DbError::None)
            step.Fail ("the project refused the change");
    };
}

// Pen tables are included, so a GUID is compared across them and all kinds of attribute.
std::vector<API_Guid> AllGuids (const Attributes& attrs)
{
    std::vector<API_Guid> guids;
    for (const Kind& kind : kKinds)
        WithTable (attrs, kind, [&guids] (const auto& table) {
            for (const auto& a : table.All ())
                guids.push_back (a.guid);
        });
    for (const PenTable& t : attrs.penTables)
        guids.push_back (t.guid);
    return guids;
}

// The result refers to an element of attrs.penTables and lives only as long as that list stays as
// it is; ChangePenStep also works out the element's index from its address.
const PenTable& PenTableField (SessionStep& step, const Attributes& attrs)
{
    const std::string name = step.fields.String ("penTable");
    for (const PenTable& t : attrs.penTables)
        if (t.name == name)
            return t;
    std::string known;
    for (const PenTable& t : attrs.penTables)
        known += (known.empty () ? "'" : ", '") + Printable (t.name) + "'";
    step.fields.Fail ("penTable", "no pen table '" + Printable (name) + "' (" + known + ")");
}

} // namespace

// Builds a record from the step's own fields, adds it to the project's JSON and lets the reread
// judge whether it is complete and valid.
SessionAction NewAttributeStep (SessionStep& step)
{
    const Kind& kind = KindOf (step);
    const std::string name = step.fields.Name ("name");
    const Attributes& attrs = Project ().Attrs ();
    if (Exists (attrs, kind, name))
        step.fields.Fail ("name", "there is a " + Named (kind, name) + " already");
    rapidjson::Document doc = ProjectDocument ();
    rapidjson::Value record (rapidjson::kObjectType);
    // "name" is not skipped, so it goes into the record with the rest. "modiTime" is refused
    // because the next line sets it.
    CopyFields (step, doc, record, {"do", "kind"}, {"modiTime"});
    SetModiTime (doc, record, NextModiTime (attrs));
    // PushBack moves the record into the list and leaves the local value null, so the record has
    // to be finished before this.
    ListOf (doc, kind).PushBack (record, doc.GetAllocator ());
    Attributes changed = Reread (step, doc);
    // A GUID the file gives must name this attribute only.
    std::vector<API_Guid> guids = AllGuids (changed);
    // The GUID is taken from the reread catalogue, so it is known whether or not the step gave
    // one. The new attribute itself counts once among the GUIDs, so a count of 2 means another
    // attribute or a pen table has it too.
    API_Guid made = APINULLGuid;
    WithTable (changed, kind, [&] (const auto& table) { made = table.FindByName (name)->guid; });
    if (std::count (guids.begin (), guids.end (), made) > 1)
        step.fields.Fail ("guid", "the GUID names another attribute already");
    return Apply (step, "New Attribute", std::move (changed));
}

// Edits the existing record in place: fields the step leaves out keep their values, and "index"
// and "guid" are refused so that the attribute keeps its identity.
SessionAction ChangeAttributeStep (SessionStep& step)
{
    const Kind& kind = KindOf (step);
    const std::string name = step.fields.Name ("name");
    const Attributes& attrs = Project ().Attrs ();
    if (!Exists (attrs, kind, name))
        step.fields.Fail ("name", "no " + Named (kind, name));
    rapidjson::Document doc = ProjectDocument ();
    rapidjson::Value* record = RecordOf (ListOf (doc, kind), name);
    if (record == nullptr)
        step.fields.Fail ("name", "no " + Named (kind, name));
    // Giving the present name as the new one is allowed; only a clash with another attribute of
    // the kind is refused.
    if (step.fields.Has ("newName")) {
        const std::string newName = step.fields.Name ("newName");
        if (newName != name && Exists (attrs, kind, newName))
            step.fields.Fail ("newName", "there is a " + Named (kind, newName) + " already");
        (*record)["name"].SetString (newName.c_str (), static_cast<rapidjson::SizeType> (newName.size ()), doc.GetAllocator ());
    }
    // "name" only finds the record here. Were it not skipped, the old name would overwrite the new
    // one just set.
    CopyFields (step, doc, *record, {"do", "kind", "name", "newName"}, {"index", "guid", "modiTime"});
    SetModiTime (doc, *record, NextModiTime (attrs));
    return Apply (step, "Change Attribute", Reread (step, doc));
}

SessionAction DeleteAttributeStep (SessionStep& step)
{
    const Kind& kind = KindOf (step);
    const std::string name = step.fields.Name ("name");
    const Attributes& attrs = Project ().Attrs ();
    if (!Exists (attrs, kind, name))
        step.fields.Fail ("name", "no " + Named (kind, name));
    // The layer is recognised by its index, not its name, so it stays protected after being
    // renamed.
    if (std::string (kind.list) == "layers" && attrs.layers.FindByName (name)->index == 1)
        step.fields.Fail ("name", "the default layer cannot be deleted");
    rapidjson::Document doc = ProjectDocument ();
    rapidjson::Value& list = ListOf (doc, kind);
    rapidjson::Value* record = RecordOf (list, name);
    if (record == nullptr)
        step.fields.Fail ("name", "no " + Named (kind, name));
    // Erase shifts the later records down, so the record pointer must not be used after this.
    list.Erase (record);
    // What still uses it (another attribute, an element) fails the reading.
    return Apply (step, "Delete Attribute", Reread (step, doc));
}

SessionAction NewAttributeFolderStep (SessionStep& step)
{
    const Kind& kind = KindOf (step);
    const std::vector<std::string> path = PathField (step, "path", false);
    CheckFolders (step);
    Attributes changed = Project ().Attrs ();
    // Folder GUIDs are gathered from all kinds, as a new folder's must not match one in another
    // kind's table either.
    std::vector<API_Guid> guids;
    for (const Kind& k : kKinds)
        WithTable (changed, k, [&guids] (const auto& table) {
            for (const AttributeFolder& f : table.folders)
                guids.push_back (f.guid);
        });
    WithTable (changed, kind, [&] (auto& table) {
        // Only the full path counts as a duplicate; parents that exist already are passed over in
        // the loop below.
        for (const AttributeFolder& f : table.folders)
            if (f.path == path)
                step.fields.Fail ("path", "there is a " + std::string (kind.record) + " folder " + PathText (path) + " already");
        // Missing parents are made with it, as the attribute manager does.
        for (size_t n = 1; n <= path.size (); ++n) {
            // For the path A, B, C the rounds try A, then A/B, then A/B/C. If A exists, two
            // folders are added, each parent before its child.
            AttributeFolder folder;
            folder.path.assign (path.begin (), path.begin () + static_cast<std::ptrdiff_t> (n));
            if (std::any_of (table.folders.begin (), table.folders.end (), [&folder] (const AttributeFolder& f) { return f.path == folder.path; }))
                continue;
            // The GUID is worked out from the record name and the path, not drawn at random, so it
            // can meet one already in use and has to be checked.
            folder.guid = FolderGuidFromPath (kind.record, folder.path);
            if (std::find (guids.begin (), guids.end (), folder.guid) != guids.end ())
                step.fields.Fail ("path", "the folder's GUID names another folder already");
            table.folders.push_back (folder);
        }
    });
    return Apply (step, "New Attribute Folder", std::move (changed));
}

SessionAction MoveAttributeStep (SessionStep& step)
{
    const Kind& kind = KindOf (step);
    const std::string name = step.fields.Name ("name");
    const std::vector<std::string> path = PathField (step, "path", true);
    CheckFolders (step);
    Attributes changed = Project ().Attrs ();
    // Worked out before the table is changed, from the times of all kinds and pen tables, so the
    // moved attribute becomes the latest.
    const UInt64 time = NextModiTime (changed);
    WithTable (changed, kind, [&] (auto& table) {
        const auto* found = table.FindByName (name);
        if (found == nullptr)
            step.fields.Fail ("name", "no " + Named (kind, name));
        // The root has no entry among the folders, so an empty path is accepted without a search.
        if (!path.empty () && std::none_of (table.folders.begin (), table.folders.end (), [&path] (const AttributeFolder& f) { return f.path == path; }))
            step.fields.Fail ("path", "no " + std::string (kind.record) + " folder " + PathText (path));
        if (found->folder == path)
            step.fields.Fail ("path", "the " + Named (kind, name) + " is in " + PathText (path) + " already");
        // found points to a const attribute, so the new folder and time are set in a copy, which
        // is then put into the table.
        auto moved = *found;
        moved.folder = path;
        moved.modiTime = time;
        table.Put (moved);
    });
    return Apply (step, "Move Attribute", std::move (changed));
}

SessionAction DeleteAttributeFolderStep (SessionStep& step)
{
    const Kind& kind = KindOf (step);
    const std::vector<std::string> path = PathField (step, "path", false);
    CheckFolders (step);
    Attributes changed = Project ().Attrs ();
    // Refuses while the folder or a folder below it holds an attribute, and only then removes the
    // folder together with its subfolders. Deleting A therefore also removes an empty A/B, but not
    // a folder named AB.
    WithTable (changed, kind, [&] (auto& table) {
        if (std::none_of (table.folders.begin (), table.folders.end (), [&path] (const AttributeFolder& f) { return f.path == path; }))
            step.fields.Fail ("path", "no " + std::string (kind.record) + " folder " + PathText (path));
        // Attributes are never deleted with their folder: the person empties it first.
        for (const auto& a : table.All ())
            if (StartsWith (a.folder, path))
                step.fields.Fail ("path", "the folder " + PathText (path) + " holds the " + Named (kind, a.name) +
                                              "; move or delete it first");
        table.folders.erase (std::remove_if (table.folders.begin (), table.folders.end (),
                                             [&path] (const AttributeFolder& f) { return StartsWith (f.path, path); }),
                             table.folders.end ());
    });
    return Apply (step, "Delete Attribute Folder", std::move (changed));
}

SessionAction ChangePenStep (SessionStep& step)
{
    Attributes changed = Project ().Attrs ();
    // PenTableField gives a const reference into the copy. The distance from the start of the list
    // gives the index, through which the same table is reached for writing.
    const PenTable& named = PenTableField (step, changed);
    PenTable& table = changed.penTables[static_cast<size_t> (&named - changed.penTables.data ())];
    const Int32 index = step.fields.Integer ("pen", 1, PenCount);
    // A copy of the pen as it is now, so a colour or width the step leaves out stays the same.
    Pen pen = PenOf (table, index);
    if (const JsonValue* v = step.fields.Find ("color")) {
        if (!v->IsArray () || v->Size () != 3)
            step.fields.Fail ("color", "expected a colour [red, green, blue] with values from 0 to 1");
        double rgb[3];
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            // Whole numbers pass too, so [1, 0, 0] is valid. The range test is negated as a whole
            // so that a value that is not a number, which fails every comparison, is refused as
            // well.
            if (!(*v)[i].IsNumber () || !((*v)[i].GetDouble () >= 0.0 && (*v)[i].GetDouble () <= 1.0))
                step.fields.Fail ("color", "expected a colour [red, green, blue] with values from 0 to 1");
            rgb[i] = (*v)[i].GetDouble ();
        }
        pen.red = rgb[0];
        pen.green = rgb[1];
        pen.blue = rgb[2];
    }
    if (step.fields.Has ("width")) {
        pen.width = step.fields.Length ("width", pen.width);
        if (pen.width < 0.0)
            step.fields.Fail ("width", "expected a width of 0 or more");
    }
    // With neither field the step would change nothing but the table's time, so it is refused.
    if (!step.fields.Has ("color") && !step.fields.Has ("width"))
        step.Fail ("give the pen's \"color\", \"width\" or both");
    table.pens.Put (pen);
    // The time belongs to the whole table, not the pen. The table's old time is still among those
    // looked at, so the new one is above it unless the largest value is reached.
    table.modiTime = NextModiTime (changed);
    return Apply (step, "Change Pen", std::move (changed));
}

SessionAction SetPenTableStep (SessionStep& step)
{
    Attributes changed = Project ().Attrs ();
    const PenTable& named = PenTableField (step, changed);
    if (named.inEffect)
        step.fields.Fail ("penTable", "the pen table '" + Printable (named.name) + "' is in effect already");
    // Every flag is written in the loop below, so the table in effect until now is switched off as
    // the chosen one is switched on.
    const API_Guid chosen = named.guid;
    // No time changes: no event tells it; whoever cares finds it by looking.
    for (PenTable& t : changed.penTables)
        t.inEffect = t.guid == chosen;
    return Apply (step, "Set Pen Table", std::move (changed));
}

// The time is given in milliseconds and run in seconds, so 1500 gives 1.5; the limit is ten
// minutes. The main loop runs meanwhile, so its work goes on during the wait. The number is
// captured by value, so this action does not need the step.
SessionAction WaitStep (SessionStep& step)
{
    const Int32 ms = step.fields.Integer ("ms", 0, 600000);
    return [ms] () { RunMainLoopFor (ms / 1000.0); };
}

} // namespace host

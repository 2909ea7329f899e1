// The steps of a session. A new step is one entry in the table at the end plus its
// function; what a "print" step prints is in SessionPrints.cpp.
#include "session/SessionPlayer.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "addon/AddOn.hpp"
#include "api/ElementRecords.hpp"
#include "api/Notifier.hpp"
#include "files/OutputFile.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "library/LibraryManager.hpp"
#include "menus/MenuRegistry.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "session/AttributeManagerSteps.hpp"
#include "session/AttributeSteps.hpp"
#include "session/DesktopSteps.hpp"
#include "session/InputSteps.hpp"
#include "session/PageSteps.hpp"
#include "session/PaletteSteps.hpp"
#include "session/ReadRefusalSteps.hpp"
#include "session/ReviewSteps.hpp"
#include "session/StepBounds.hpp"
#include "session/TilingSteps.hpp"
#include "session/UnitSteps.hpp"
#include "session/UserOperations.hpp"

namespace host {

namespace {

// The cast to unsigned makes a negative code print as its 32-bit pattern, so -1 gives 0xFFFFFFFF
// and 5 gives 0x00000005. That is at most ten characters and the terminator, well within the
// buffer.
std::string Hex (GSErrCode code)
{
    char text[16];
    std::snprintf (text, sizeof (text), "0x%08X", static_cast<unsigned> (code));
    return text;
}

// Item numbers to values: {"3": 0.5} or {"4": "text"}.
template <typename T>
std::map<int, T> ItemValues (SessionStep& step, const char* field, bool texts)
{
    // Keyed by number, so the entries come out in ascending item order, not in the order written,
    // and two keys that read as the same number ("3" and "03") share one entry, where the later
    // one wins. A step without the field gets an empty map.
    std::map<int, T> items;
    const JsonValue* v = step.fields.Find (field);
    if (v == nullptr)
        return items;
    // The loop below walks members, which only an object has, so the code counts on Fail not
    // returning.
    if (!v->IsObject ())
        step.fields.Fail (field, texts ? "expected an object of item numbers and texts" : "expected an object of item numbers and numbers");
    for (auto it = v->MemberBegin (); it != v->MemberEnd (); ++it) {
        // A path such as "values.3" lets a failure point at the single item rather than the whole
        // field.
        std::string path = std::string (field) + "." + it->name.GetString ();
        char* end = nullptr;
        long item = std::strtol (it->name.GetString (), &end, 10);
        // The whole key must be a number: "" stops at its own start, "3a" leaves a rest, and "0"
        // or "40000" is out of range. The upper limit is the largest short, which is what the
        // dialog calls cast the item number to.
        if (end == it->name.GetString () || *end != '\0' || item < 1 || item > 32767)
            step.fields.Fail (path, "expected an item number from 1");
        // The branch is chosen at compile time from T. Numbers are held to the session's
        // coordinate bound, texts are taken at any length.
        if constexpr (std::is_same<T, std::string>::value)
            items[static_cast<int> (item)] = step.fields.StringOf (it->value, path);
        else
            items[static_cast<int> (item)] = BoundedNumberOf (step.fields, it->value, path);
    }
    return items;
}

// The step's fields other than those named, as the JSON text of an element patch.
std::string Patch (SessionStep& step, std::initializer_list<const char*> skip)
{
    // For {"do": "changeRoof", "roof": "R1", "slope": 30} with "do" and "roof" skipped, the result
    // is {"slope":30}. What is left is not judged here; the list of allowed fields that the
    // callers pass to PatchElement does that.
    rapidjson::Document patch;
    patch.SetObject ();
    for (auto it = step.raw.MemberBegin (); it != step.raw.MemberEnd (); ++it) {
        std::string name = it->name.GetString ();
        bool skipped = false;
        for (const char* s : skip)
            skipped = skipped || name == s;
        if (skipped)
            continue;
        step.fields.Find (name.c_str ());
        // AddMember takes over the values it is given, so both name and value are copied with the
        // patch's own allocator. Adding the step's value directly would empty it in step.raw,
        // which other code still reads.
        patch.AddMember (JsonValue (name.c_str (), patch.GetAllocator ()), JsonValue (it->value, patch.GetAllocator ()), patch.GetAllocator ());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    patch.Accept (writer);
    return buffer.GetString ();
}

// The element the step patches, within the bound once patched.
void CheckWithinBound (SessionStep& step, const ProjectElement& element)
{
    // An empty name means that nothing lies beyond the bound; otherwise it is the field to blame
    // in the message.
    std::string field = FieldBeyondBound (element);
    if (!field.empty ())
        step.fields.Fail (field, "a coordinate, length or level " + BoundText () + " from the origin");
}

// Writes the project beside the file, then puts it in the file's place: a failed save
// leaves the file as it was.
bool SaveAtomically (const std::string& path, std::string& error)
{
    const std::string text = WriteProject (Project (), path);
    // A value the file cannot hold (a number that is not finite) leaves the text unreadable.
    rapidjson::Document check;
    std::string unreadable;
    // The text is parsed back before any file is opened. Returning here means WriteOutputFile is
    // never reached with a project that could not be loaded again.
    if (!ParseJsonText (text, path, JsonSyntax::Strict, check, unreadable)) {
        error = path + ": the project holds a value that cannot be written (" + unreadable + ")";
        return false;
    }
    return WriteOutputFile (path, text, error);
}

// ---------------------------------------------------------------- the steps

SessionAction Select (SessionStep& step)
{
    // As in the other steps, the fields are read and checked while the action is being built, and
    // the project changes only when the returned function is called.
    const JsonValue& list = step.fields.ArrayOf ("elements");
    bool add = step.fields.Bool ("add", false);
    std::vector<API_Guid> guids;
    for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
        std::string path = "elements[" + std::to_string (i) + "]";
        const ProjectElement& e = step.ElementOf (list[i], path);
        // Only a layer that is found and hidden refuses the element; an element whose layer is not
        // in the table passes.
        const Layer* layer = Project ().Attrs ().layers.Find (e.layer);
        if (layer != nullptr && layer->Hidden ())
            step.fields.Fail (path, "element '" + e.fileId + "' is on a hidden layer and cannot be clicked");
        guids.push_back (e.guid);
    }
    // A click on an element of a group picks the whole group unless groups are suspended.
    guids = Project ().WithWholeGroups (guids);
    // The guids are captured as a copy because the list is gone by the time the action runs.
    // Groups have been expanded by then, so a later change to the groups does not alter what this
    // action selects.
    return [guids, add] () {
        if (add)
            Project ().AddToSelection (guids);
        else
            Project ().SetSelection (guids);
    };
}

SessionAction Menu (SessionStep& step)
{
    // The range keeps the cast to short below from changing the number.
    Int32 id = step.fields.Integer ("menu", 1, 32767);
    Int32 item = step.fields.Integer ("item", 1, 1, 1000);
    // Looked up only to refuse a missing or disabled command early. The action goes by the number
    // again rather than holding on to this pointer.
    MenuCommand* command = Menus ().Find (static_cast<short> (id));
    if (command == nullptr)
        step.Fail ("there is no menu command " + std::to_string (id));
    if ((command->itemFlags & API_MenuItemDisabled) != 0)
        step.Fail ("the menu command " + std::to_string (id) + " is disabled");
    // The step is captured by reference here and in the actions below, so it must outlive the
    // function returned.
    return [&step, id, item] () {
        GSErrCode err = Menus ().Run (static_cast<short> (id), item);
        // An error from the command is written to the output and the session goes on; it does not
        // fail the step, unlike most of the edits below.
        if (err != NoError)
            step.out << step.record << ": the menu command " << id << " answered " << Hex (err) << "\n";
    };
}

SessionAction AnswerDialog (SessionStep& step)
{
    DialogAnswer answer;
    answer.dialogId = step.fields.Integer ("dialog", 0, 0, 32767);
    answer.click = step.fields.Integer ("click", 1, 1, 32767);
    // Each list once: the items are read from the first, and a second one would type items never read.
    for (const char* name : {"values", "texts"}) {
        // rapidjson keeps members with the same name. With "values" written as {"3": 1} and then
        // as {"4": 2}, the map would hold only item 3, and the typing loop would throw when it
        // looked up item 4. So the raw members are counted instead of asking for the field by
        // name.
        int count = 0;
        for (auto field = step.raw.MemberBegin (); field != step.raw.MemberEnd (); ++field)
            count += field->name.GetString () == std::string (name) ? 1 : 0;
        if (count > 1)
            step.fields.Fail (name, "given more than once");
    }
    // These maps serve to check and convert the items. They are sorted by item number, so they
    // cannot supply the order of typing; that comes from the raw step.
    const std::map<int, double> values = ItemValues<double> (step, "values", false);
    const std::map<int, std::string> texts = ItemValues<std::string> (step, "texts", true);
    // Typed in the order written: "values" and "texts" as they come in the step, and
    // the items of each in their own order.
    for (auto field = step.raw.MemberBegin (); field != step.raw.MemberEnd (); ++field) {
        const std::string name = field->name.GetString ();
        if ((name != "values" && name != "texts") || !field->value.IsObject ())
            continue;
        // A step with "texts" {"7": "a"} followed by "values" {"5": 1, "2": 3} gives the inputs 7,
        // 5, 2.
        for (auto it = field->value.MemberBegin (); it != field->value.MemberEnd (); ++it) {
            // ItemValues has already accepted these same keys as whole numbers from 1 to 32767, so
            // atoi cannot meet anything else and the lookups with at find their entry. The maps
            // must therefore be filled before this loop.
            const int item = std::atoi (it->name.GetString ());
            DialogInput input;
            input.item = item;
            input.isText = name == "texts";
            if (input.isText)
                input.text = texts.at (item);
            else
                input.value = values.at (item);
            answer.inputs.push_back (input);
        }
    }
    // The answer is only queued here, so this step has to come before the one that opens the
    // dialog.
    return [answer] () { Dialogs ().QueueDialogAnswer (answer); };
}

// Points the user will click when the add-on next asks for them, in order.
SessionAction ClickPoints (SessionStep& step)
{
    const JsonValue& list = step.fields.ArrayOf ("points");
    std::vector<Point3> points;
    for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
        const std::string path = "points[" + std::to_string (i) + "]";
        const Point3 p = step.fields.Point3Of (list[i], path);
        // Reading the point checks its form; this checks that its coordinates are within the
        // bound. Both come before anything is queued, so one bad point means that none of the list
        // is added.
        CheckNumbersBounded (step.fields, list[i], path);
        points.push_back (p);
    }
    // The points are appended to those already waiting, so two such steps in a row add up, in
    // order.
    return [points] () {
        for (const Point3& p : points)
            TheEnvironment ().userInput.points.push_back ({p.x, p.y, p.z});
    };
}

// The user presses Cancel in the process window of the work that runs next.
SessionAction CancelProcess (SessionStep&)
{
    // Only a flag is raised; no work is stopped at this moment.
    return [] () { TheEnvironment ().processWindow.canceled = true; };
}

SessionAction AnswerAlert (SessionStep& step)
{
    AlertAnswer answer;
    answer.button = static_cast<short> (step.fields.Integer ("button", 1, 1, 10));
    if (const JsonValue* text = step.fields.Find ("text")) {
        // Tells a text that was given but is empty from no text at all.
        answer.hasText = true;
        answer.text = step.fields.StringOf (*text, "text");
    }
    return [answer] () { Dialogs ().QueueAlertAnswer (answer); };
}

SessionAction ClickPalette (SessionStep& step)
{
    Int32 resId = step.fields.Integer ("palette", 1, 32767);
    Int32 item = step.fields.Integer ("item", 1, 32767);
    std::map<int, double> values = ItemValues<double> (step, "values", false);
    std::map<int, std::string> texts = ItemValues<std::string> (step, "texts", true);
    Palette* palette = Dialogs ().FindPaletteByRes (resId);
    // The palette must already be open and visible when the action is built, not just when it
    // runs.
    if (palette == nullptr || !palette->visible)
        step.Fail ("the palette " + std::to_string (resId) + " is not open");
    // The action keeps the dialog number instead of the pointer, because the palette's handler may
    // close it and leave the pointer dangling.
    short dialId = palette->dialId;
    return [&step, resId, item, values, texts, dialId] () {
        // Typing into items first, as a person would, then the click.
        for (const auto& [i, value] : values) {
            Dialogs ().SetItemValue (dialId, static_cast<short> (i), value);
            // The item is set before the handler hears of the change, so the handler can read the
            // new value. The palette is looked up anew each time, since an earlier change may have
            // closed it; the handler is then no longer called.
            if (Palette* p = Dialogs ().FindPalette (dialId); p != nullptr && p->handler != nullptr)
                p->handler (DG_MSG_CHANGE, dialId, static_cast<short> (i), p->userData, 0);
        }
        // Texts follow after all values, and each map runs in ascending item number, whatever
        // order the step gives. AnswerDialog, by contrast, keeps the written order.
        for (const auto& [i, text] : texts) {
            Dialogs ().SetItemText (dialId, static_cast<short> (i), text);
            if (Palette* p = Dialogs ().FindPalette (dialId); p != nullptr && p->handler != nullptr)
                p->handler (DG_MSG_CHANGE, dialId, static_cast<short> (i), p->userData, 0);
        }
        // The palette may close itself on what was typed: the typing stays, the click is lost.
        if (Dialogs ().FindPalette (dialId) == nullptr)
            step.Fail ("the palette " + std::to_string (resId) + " closed before the click");
        Dialogs ().ClickPalette (dialId, static_cast<short> (item));
    };
}

SessionAction MoveRoofStep (SessionStep& step)
{
    const ProjectElement& roof = step.Element ("roof");
    const JsonValue& by = step.fields.Need ("by");
    if (!by.IsArray () || (by.Size () != 2 && by.Size () != 3))
        step.fields.Fail ("by", "expected a move [dx, dy] or [dx, dy, dz]");
    // A move of two numbers leaves the third at zero: [2, 3] becomes 2, 3, 0 and the roof keeps
    // its height.
    double d[3] = {0.0, 0.0, 0.0};
    for (rapidjson::SizeType i = 0; i < by.Size (); ++i)
        d[i] = BoundedNumberOf (step.fields, by[i], "by[" + std::to_string (i) + "]");
    RoofMove move;
    std::string error;
    // Planning fills in the moved roof and its skylights without waiting for the action, so the
    // result can be checked against the bound first. The action then hands over this same plan.
    if (!PlanRoofMove (roof.guid, d[0], d[1], d[2], move, error))
        step.Fail (error);
    // Holds the first thing found beyond the bound, in the form the message needs: a quoted field
    // name for the roof, or a skylight with its id. The skylights are looked at only if the roof
    // itself is within.
    std::string beyond = FieldBeyondBound (move.roof);
    if (!beyond.empty ())
        beyond = "'" + beyond + "'";
    for (const ProjectElement& skylight : move.skylights)
        if (beyond.empty () && !FieldBeyondBound (skylight).empty ())
            beyond = "skylight '" + skylight.fileId + "'";
    if (!beyond.empty ())
        step.fields.Fail ("by", "the move takes " + beyond + " " + BoundText () + " from the origin");
    return [&step, move] () {
        std::string failure;
        if (!MoveRoof (move, failure))
            step.Fail (failure);
    };
}

// Fields that reshapeRoof accepts. The list of changeRoof shares no name with it, so a single step
// cannot change both the shape and the settings of a roof.
const std::vector<std::string> geometryFields = {"outline", "holes", "arcs", "baseLine", "pivot", "pivotHoles", "contour", "model"};

// The roof with the step's fields given anew (only the allowed ones), within the bound.
ProjectElement PatchedRoof (SessionStep& step, const std::vector<std::string>& allowed)
{
    const ProjectElement& roof = step.Element ("roof");
    if (roof.type != API_RoofID)
        step.fields.Fail ("roof", "element '" + roof.fileId + "' is not a roof");
    ProjectElement patched;
    std::string error;
    // The "do" and "roof" fields steer the step and are not part of the element, so they are left
    // out of the patch. The file and record are passed along for the error, which is why the
    // failure is thrown as it stands instead of going through Fail.
    if (!PatchElement (Project (), roof.guid, Patch (step, {"do", "roof"}), &allowed, step.file, step.record, patched, error))
        throw LoadError {error};
    CheckWithinBound (step, patched);
    return patched;
}

SessionAction ReshapeRoofStep (SessionStep& step)
{
    // Patched and checked now and captured as a whole element, so the action applies the roof as
    // it was when the action was built, plus the step's fields.
    ProjectElement reshaped = PatchedRoof (step, geometryFields);
    return [&step, reshaped] () {
        std::string error;
        if (!ReshapeRoof (reshaped, error))
            step.Fail (error);
    };
}

SessionAction ChangeRoofStep (SessionStep& step)
{
    static const std::vector<std::string> settings = {
        "class", "slope", "risingSide", "levels", "overhang", "thickness", "level", "structure", "buildingMaterial",
        "composite", "overrides", "materialsChained", "layer", "story", "elementID"};
    ProjectElement changed = PatchedRoof (step, settings);
    return [&step, changed] () {
        std::string error;
        if (!ChangeRoof (changed, error))
            step.Fail (error);
    };
}

SessionAction DeleteRoofStep (SessionStep& step)
{
    // Only the guid is kept, since a reference to the element might not survive changes made
    // before the action runs.
    const API_Guid guid = step.Element ("roof").guid;
    return [&step, guid] () {
        std::string error;
        if (!DeleteRoof (guid, error))
            step.Fail (error);
    };
}

SessionAction PlaceSkylightStep (SessionStep& step)
{
    const ProjectElement& roof = step.Element ("roof");
    if (roof.type != API_RoofID)
        step.fields.Fail ("roof", "element '" + roof.fileId + "' is not a roof");
    // Starts from the project's default skylight, so width, height and library part keep their
    // defaults when the step leaves them out. Story and layer follow the roof that will own it.
    ProjectElement skylight = Project ().DefaultOf (API_SkylightID);
    skylight.story = roof.story;
    skylight.layer = roof.layer;
    skylight.skylight.owner = roof.guid;
    skylight.fileId = step.fields.String ("id", "");
    // Elements and groups share one set of ids, so both are searched. An empty id is allowed and
    // is not checked.
    if (!skylight.fileId.empty () && (Project ().FindByFileId (skylight.fileId) != nullptr || Project ().FindGroupByFileId (skylight.fileId) != nullptr))
        step.fields.Fail ("id", "the id '" + skylight.fileId + "' is taken");
    const JsonValue& position = step.fields.Need ("position");
    skylight.skylight.anchor = step.fields.PointOf (position, "position");
    CheckNumbersBounded (step.fields, position, "position");
    for (const char* name : {"width", "height"}) {
        // A reference into the skylight, so one loop body reads, stores and checks either size.
        double& size = std::string (name) == "width" ? skylight.skylight.width : skylight.skylight.height;
        if (const JsonValue* v = step.fields.Find (name))
            size = BoundedNumberOf (step.fields, *v, name);
        // Also run on a default that was not overridden. Written as a negation so that a value
        // that is not a number is refused too, as every comparison with it is false.
        if (!(size > 0.0))
            step.fields.Fail (name, "expected a size above 0");
    }
    if (const JsonValue* part = step.fields.Find ("libraryPart")) {
        std::string text = step.fields.StringOf (*part, "libraryPart");
        // A text beginning with a brace is taken as the part's unique id, anything else as its
        // name.
        if (!text.empty () && text[0] == '{')
            skylight.skylight.libPartUnId = text;
        else
            skylight.skylight.libPartName = UTF8ToUTF16 (text);
        skylight.skylight.libInd = LibraryIndexOf (skylight.skylight.libPartUnId, skylight.skylight.libPartName);
    }
    // The guid is derived from the id, so the same id leads to the same guid in every run and
    // later steps or comparisons can rely on it. Without an id the default's guid field is left as
    // it is.
    if (!skylight.fileId.empty ())
        skylight.guid = GuidFromName ("element:" + skylight.fileId);
    // Mutable because PlaceSkylight takes the captured skylight as something it may change; a
    // plain lambda would hold it as const.
    return [&step, skylight] () mutable {
        std::string error;
        if (!PlaceSkylight (skylight, error))
            step.Fail (error);
    };
}

// The named fields of the step (those given), as the JSON text of element fields.
std::string FieldsText (SessionStep& step, std::initializer_list<const char*> names, rapidjson::Document& fields)
{
    // Adds to whatever the caller has already put into the document, in the order of the names;
    // fields the step lacks are left out rather than written as null.
    for (const char* name : names)
        if (const JsonValue* v = step.fields.Find (name))
            fields.AddMember (JsonValue (name, fields.GetAllocator ()), JsonValue (*v, fields.GetAllocator ()), fields.GetAllocator ());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    fields.Accept (writer);
    return buffer.GetString ();
}

// A person adds a library in the library manager: by default the add-on's own library
// beside it in its bundle.
SessionAction AddLibrary (SessionStep& step)
{
    std::string path = step.fields.String ("file", "");
    // A missing "file" and an empty one both lead to the library in the bundle.
    if (path.empty ())
        path = TheAddOn ().BundleDir () + "/Ardeno.lib";
    return [&step, path] () {
        GSErrCode err = Libraries ().Add (IO::Location (path.c_str ()));
        if (err != NoError)
            step.Fail ("the library cannot be added: " + Libraries ().LastError ());
    };
}

// Every number of the object's parameters within the bound.
void CheckParameters (SessionStep& step)
{
    // Absent parameters are fine here; a step that requires them asks for them itself.
    if (const JsonValue* v = step.fields.Find ("parameters"))
        CheckNumbersBounded (step.fields, *v, "parameters");
}

// A person picks a library part in the object tool, types values into its settings and
// clicks into the plan: the object gets the part's defaults with those values.
SessionAction PlaceObjectStep (SessionStep& step)
{
    step.fields.Need ("libraryPart");
    CheckParameters (step);
    rapidjson::Document fields;
    fields.SetObject ();
    // The element reader gets the step as if it were an element in a project file, so the type has
    // to be supplied; the step itself does not name it.
    fields.AddMember ("type", "object", fields.GetAllocator ());
    std::string text = FieldsText (step, {"id", "libraryPart", "position", "level", "angle", "parameters"}, fields);
    ProjectElement object;
    std::string error;
    if (!ReadNewElement (Project (), text, step.file, step.record, object, error))
        throw LoadError {error};
    CheckWithinBound (step, object);
    ObjectData& o = object.object;
    o.libInd = LibraryIndexOf (o.libPartUnId, o.libPartName);
    // An index of zero or below means no loaded part matches. The message names the unique id if
    // there is one, otherwise the name.
    if (o.libInd <= 0)
        step.fields.Fail ("libraryPart", "no loaded library part '" + (o.libPartUnId.empty () ? UTF16ToUTF8 (o.libPartName) : o.libPartUnId) + "'");
    // The part's own names, as the object tool shows them.
    LibraryPartOfIndex (o.libInd, o.libPartUnId, o.libPartName);
    std::vector<ObjectParam> params;
    if (!DefaultParams (o.libInd, params))
        step.fields.Fail ("libraryPart", "the library part's parameters cannot be read");
    std::string name, reason;
    // The defaults are read first and the step's values are laid over them. For a part with width
    // 1 and height 2, a step giving width 1.5 yields 1.5 and 2. The object's own list still holds
    // the step's values here, so it may be replaced only afterwards.
    if (!SetParamValues (params, o.params, name, reason))
        step.fields.Fail ("parameters." + name, reason);
    o.params = params;
    o.paramsFromPart = false;
    return [&step, object] () mutable {
        std::string failure;
        if (!PlaceObject (object, failure))
            step.Fail (failure);
    };
}

// The object as its settings dialog shows it: with the parameters of its part.
ProjectElement ObjectWithParameters (SessionStep& step)
{
    const ProjectElement& e = step.Element ("element");
    if (e.type != API_ObjectID)
        step.fields.Fail ("element", "element '" + e.fileId + "' is not an object");
    if (AwaitsLibraryPart (e.object))
        step.Fail ("the library part of element '" + e.fileId + "' is not loaded");
    // Returned as a copy, so callers can change it without touching the project.
    return e;
}

// A person changes values in the object's settings dialog and clicks OK.
SessionAction SetParametersStep (SessionStep& step)
{
    ProjectElement changed = ObjectWithParameters (step);
    rapidjson::Document fields;
    fields.SetObject ();
    fields.AddMember ("parameters", JsonValue (step.fields.Need ("parameters"), fields.GetAllocator ()), fields.GetAllocator ());
    if (!fields["parameters"].IsObject ())
        step.fields.Fail ("parameters", "expected an object of values by name");
    CheckParameters (step);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    fields.Accept (writer);
    static const std::vector<std::string> allowed = {"parameters"};
    // Serves only to have the step's values read by the same code as a project file. They are then
    // carried over into the changed object, which holds the full set of parameters.
    ProjectElement given;
    std::string error;
    if (!PatchElement (Project (), changed.guid, buffer.GetString (), &allowed, step.file, step.record, given, error))
        throw LoadError {error};
    std::string name, reason;
    if (!SetParamValues (changed.object.params, given.object.params, name, reason))
        step.fields.Fail ("parameters." + name, reason);
    return [&step, changed] () {
        std::string failure;
        if (!ChangeObject (changed, failure))
            step.Fail (failure);
    };
}

// What the object's settings dialog shows: each parameter, name = value.
SessionAction PrintParameters (SessionStep& step)
{
    // A snapshot taken when the action is built; the action prints these values even if the object
    // has changed since.
    const ProjectElement e = ObjectWithParameters (step);
    return [&step, e] () {
        step.out << "Parameters of " << e.fileId << ":\n";
        for (const ObjectParam& p : e.object.params) {
            // A value that is not a finite number has no text in a project file.
            const std::string value = std::isfinite (p.real) ? ParamValueText (p) : std::string ("(not a finite number)");
            step.out << "  " << p.name << " = " << value << "\n";
        }
    };
}

// Undoes or redoes the given number of steps, or fails without touching any when there
// are fewer.
SessionAction UndoOrRedo (SessionStep& step, bool undo)
{
    Int32 times = step.fields.Integer ("times", 1, 1, 1000);
    // Counted when the action is built, so the steps before it must have run by then for the
    // number to be right.
    size_t available = undo ? Project ().UndoCount () : Project ().RedoCount ();
    if (static_cast<size_t> (times) > available) {
        const std::string what = undo ? "undo" : "redo";
        if (available == 0)
            step.Fail ("there is nothing to " + what);
        // With one step available and three asked for, this reads "there is 1 step to undo, not
        // 3".
        step.fields.Fail ("times", "there " + std::string (available == 1 ? "is " : "are ") + std::to_string (available) +
                                       (available == 1 ? " step" : " steps") + " to " + what + ", not " + std::to_string (times));
    }
    return [&step, times, undo] () {
        std::string error;
        // Should one of the steps fail, the loop ends there and those already taken are not
        // reversed.
        for (Int32 i = 0; i < times; ++i)
            if (!(undo ? UndoStep (error) : RedoStep (error)))
                step.Fail (error);
    };
}

SessionAction Undo (SessionStep& step)
{
    return UndoOrRedo (step, true);
}

SessionAction Redo (SessionStep& step)
{
    return UndoOrRedo (step, false);
}

// Until the tile command runs the edge analysis: the add-on's debug entry classifies
// the edges of the selected roofs against the selected walls and fills, and hands
// over one line per plane and per edge.
SessionAction ClassifyEdges (SessionStep& step)
{
    typedef bool (*ClassifyProc) (void (*writeLine) (const char*, void*), void* context);
    // The cast is not checked by anything: the add-on's function must have exactly this signature,
    // or the call goes wrong.
    auto classify = reinterpret_cast<ClassifyProc> (TheAddOn ().Symbol ("ArdenoDebug_ClassifySelection"));
    if (classify == nullptr)
        step.Fail ("the add-on has no edge analysis entry");
    return [&step, classify] () {
        step.out << "Classified planes:\n";
        // A lambda without captures converts to the plain function pointer the entry expects, so
        // the stream has to travel through the context pointer and be cast back.
        auto write = [] (const char* line, void* out) { *static_cast<std::ostream*> (out) << "  " << line << "\n"; };
        // Lines are written as they arrive, so those handed over before a failure stay in the
        // output. The failure itself is reported there and does not fail the step.
        if (!classify (write, &step.out))
            step.out << step.record << ": the edge analysis failed\n";
    };
}

// Until the tile command reads roofs: the add-on's debug entry reads the selected
// roofs into planes and hands over one line per plane and per contour.
SessionAction PrintPlanes (SessionStep& step)
{
    typedef bool (*ReadProc) (void (*writeLine) (const char*, void*), void* context);
    // Works as in ClassifyEdges: the declared signature must match the add-on's function, and the
    // stream is handed over as the context.
    auto read = reinterpret_cast<ReadProc> (TheAddOn ().Symbol ("ArdenoDebug_ReadSelection"));
    if (read == nullptr)
        step.Fail ("the add-on has no roof reading entry");
    return [&step, read] () {
        step.out << "Planes:\n";
        auto write = [] (const char* line, void* out) { *static_cast<std::ostream*> (out) << "  " << line << "\n"; };
        if (!read (write, &step.out))
            step.out << step.record << ": the roofs could not be read\n";
    };
}

SessionAction Save (SessionStep& step)
{
    std::string path = step.fields.String ("file");
    if (path.empty ())
        step.fields.Fail ("file", "expected a path");
    // The project is turned into text when the action runs, so the file gets the state of that
    // moment.
    return [&step, path] () {
        std::string error;
        if (!SaveAtomically (path, error))
            step.Fail (error);
    };
}

SessionAction Print (SessionStep& step)
{
    std::string what = step.fields.String ("what");
    // The print function is copied out of the matching entry, so an unknown name fails while the
    // action is being built and not when it runs.
    for (const SessionPrintEntry& entry : SessionPrints ())
        if (what == entry.name)
            return [&step, print = entry.print] () { print (step.out); };
    std::string names;
    for (const SessionPrintEntry& entry : SessionPrints ())
        names += (names.empty () ? "" : ", ") + std::string (entry.name);
    // Nothing is returned after this, so Fail must leave by throwing.
    step.fields.Fail ("what", "cannot print '" + what + "' (" + names + ")");
}

} // namespace

const std::vector<SessionStepEntry>& SessionSteps ()
{
    // Built once, on the first call, and shared by every caller after that. The name is what a
    // session writes in the step, and the function turns that step into its action. Entries
    // without a third value take that member's default.
    static const std::vector<SessionStepEntry> steps = {
        {"select", Select},
        {"menu", Menu},
        {"answerDialog", AnswerDialog, true},
        {"answerAlert", AnswerAlert, true},
        {"clickPalette", ClickPalette},
        {"closePalette", ClosePaletteStep},
        {"editReviewEdge", EditReviewEdgeStep},
        {"moveRoof", MoveRoofStep},
        {"reshapeRoof", ReshapeRoofStep},
        {"changeRoof", ChangeRoofStep},
        {"deleteRoof", DeleteRoofStep},
        {"placeSkylight", PlaceSkylightStep},
        {"addLibrary", AddLibrary},
        {"placeObject", PlaceObjectStep},
        {"setParameters", SetParametersStep},
        {"printParameters", PrintParameters},
        {"undo", Undo},
        {"redo", Redo},
        {"clickPoints", ClickPoints, true},
        {"cancelProcess", CancelProcess, true},
        {"save", Save},
        {"classifyEdges", ClassifyEdges},
        {"moveObject", MoveObjectStep},
        {"deleteElements", DeleteElementsStep},
        {"switchStory", SwitchStoryStep},
        {"suspendGroups", SuspendGroupsStep},
        {"refuseChanges", RefuseChangesStep},
        {"refuseElementChanges", RefuseElementChangesStep},
        {"printPlanes", PrintPlanes},
        {"printUnits", PrintUnitsStep},
        {"attributeCatalogue", AttributeCatalogueStep, true},
        {"pageRequest", PageRequestStep, true},
        {"pageScript", PageScriptStep, true},
        {"showPalettePage", ShowPalettePageStep},
        {"closePalettePage", ClosePalettePageStep},
        {"refuseReads", RefuseReadsStep},
        {"printFonts", PrintFontsStep},
        {"openUrl", OpenUrlStep},
        {"pageWait", PageWaitStep, true},
        {"pageClick", PageClickStep, true},
        {"pageType", PageTypeStep, true},
        {"pageChoose", PageChooseStep, true},
        {"pageTick", PageTickStep, true},
        {"pageShot", PageShotStep, true},
        {"pageClose", PageCloseStep, true},
        {"movePointer", MovePointerStep, true},
        {"click", ClickStep, true},
        {"typeKeys", TypeKeysStep, true},
        {"print", Print, true},
        {"newAttribute", NewAttributeStep},
        {"changeAttribute", ChangeAttributeStep},
        {"deleteAttribute", DeleteAttributeStep},
        {"newAttributeFolder", NewAttributeFolderStep},
        {"moveAttribute", MoveAttributeStep},
        {"deleteAttributeFolder", DeleteAttributeFolderStep},
        {"changePen", ChangePenStep},
        {"setPenTable", SetPenTableStep},
        {"wait", WaitStep, true},
    };
    return steps;
}

} // namespace host

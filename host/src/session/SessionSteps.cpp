// The steps of a session and what a "print" step prints. A new step is one entry in
// the table at the end plus its function.
#include "session/SessionPlayer.hpp"

#include <cmath>
#include <map>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "addon/AddOn.hpp"
#include "api/ElementRecords.hpp"
#include "api/Notifier.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "library/LibraryManager.hpp"
#include "menus/MenuRegistry.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "session/ReviewSteps.hpp"
#include "session/UserOperations.hpp"

namespace host {

namespace {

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
    std::map<int, T> items;
    const JsonValue* v = step.fields.Find (field);
    if (v == nullptr)
        return items;
    if (!v->IsObject ())
        step.fields.Fail (field, texts ? "expected an object of item numbers and texts" : "expected an object of item numbers and numbers");
    for (auto it = v->MemberBegin (); it != v->MemberEnd (); ++it) {
        std::string path = std::string (field) + "." + it->name.GetString ();
        char* end = nullptr;
        long item = std::strtol (it->name.GetString (), &end, 10);
        if (end == it->name.GetString () || *end != '\0' || item < 1 || item > 32767)
            step.fields.Fail (path, "expected an item number from 1");
        if constexpr (std::is_same<T, std::string>::value)
            items[static_cast<int> (item)] = step.fields.StringOf (it->value, path);
        else
            items[static_cast<int> (item)] = step.fields.NumberOf (it->value, path);
    }
    return items;
}

// The step's fields other than those named, as the JSON text of an element patch.
std::string Patch (SessionStep& step, std::initializer_list<const char*> skip)
{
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
        patch.AddMember (JsonValue (name.c_str (), patch.GetAllocator ()), JsonValue (it->value, patch.GetAllocator ()), patch.GetAllocator ());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    patch.Accept (writer);
    return buffer.GetString ();
}

// ---------------------------------------------------------------- the steps

void Select (SessionStep& step)
{
    const JsonValue& list = step.fields.ArrayOf ("elements");
    bool add = step.fields.Bool ("add", false);
    std::vector<API_Guid> guids;
    for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
        std::string path = "elements[" + std::to_string (i) + "]";
        const ProjectElement& e = step.ElementOf (list[i], path);
        const Layer* layer = Project ().Attrs ().layers.Find (e.layer);
        if (layer != nullptr && layer->Hidden ())
            step.fields.Fail (path, "element '" + e.fileId + "' is on a hidden layer and cannot be clicked");
        guids.push_back (e.guid);
    }
    // A click on an element of a group picks the whole group unless groups are suspended.
    guids = Project ().WithWholeGroups (guids);
    if (add)
        Project ().AddToSelection (guids);
    else
        Project ().SetSelection (guids);
}

void Menu (SessionStep& step)
{
    Int32 id = step.fields.Integer ("menu", 1, 32767);
    Int32 item = step.fields.Integer ("item", 1, 1, 1000);
    MenuCommand* command = Menus ().Find (static_cast<short> (id));
    if (command == nullptr)
        step.Fail ("there is no menu command " + std::to_string (id));
    if ((command->itemFlags & API_MenuItemDisabled) != 0)
        step.Fail ("the menu command " + std::to_string (id) + " is disabled");
    GSErrCode err = Menus ().Run (static_cast<short> (id), item);
    if (err != NoError)
        step.out << step.record << ": the menu command " << id << " answered " << Hex (err) << "\n";
}

void AnswerDialog (SessionStep& step)
{
    DialogAnswer answer;
    answer.dialogId = step.fields.Integer ("dialog", 0, 0, 32767);
    answer.click = step.fields.Integer ("click", 1, 1, 32767);
    answer.values = ItemValues<double> (step, "values", false);
    answer.texts = ItemValues<std::string> (step, "texts", true);
    Dialogs ().QueueDialogAnswer (answer);
}

// Points the user will click when the add-on next asks for them, in order.
void ClickPoints (SessionStep& step)
{
    const JsonValue& points = step.fields.ArrayOf ("points");
    for (rapidjson::SizeType i = 0; i < points.Size (); ++i) {
        const Point3 p = step.fields.Point3Of (points[i], "points[" + std::to_string (i) + "]");
        TheEnvironment ().userInput.points.push_back ({p.x, p.y, p.z});
    }
}

// The user presses Cancel in the process window of the work that runs next.
void CancelProcess (SessionStep&)
{
    TheEnvironment ().processWindow.canceled = true;
}

void AnswerAlert (SessionStep& step)
{
    Dialogs ().QueueAlertAnswer (static_cast<short> (step.fields.Integer ("button", 1, 10)));
}

void ClickPalette (SessionStep& step)
{
    Int32 resId = step.fields.Integer ("palette", 1, 32767);
    Int32 item = step.fields.Integer ("item", 1, 32767);
    std::map<int, double> values = ItemValues<double> (step, "values", false);
    std::map<int, std::string> texts = ItemValues<std::string> (step, "texts", true);
    Palette* palette = Dialogs ().FindPaletteByRes (resId);
    if (palette == nullptr || !palette->visible)
        step.Fail ("the palette " + std::to_string (resId) + " is not open");
    short dialId = palette->dialId;
    // Typing into items first, as a person would, then the click.
    for (const auto& [i, value] : values) {
        Dialogs ().SetItemValue (dialId, static_cast<short> (i), value);
        if (Palette* p = Dialogs ().FindPalette (dialId); p != nullptr && p->handler != nullptr)
            p->handler (DG_MSG_CHANGE, dialId, static_cast<short> (i), p->userData, 0);
    }
    for (const auto& [i, text] : texts) {
        Dialogs ().SetItemText (dialId, static_cast<short> (i), text);
        if (Palette* p = Dialogs ().FindPalette (dialId); p != nullptr && p->handler != nullptr)
            p->handler (DG_MSG_CHANGE, dialId, static_cast<short> (i), p->userData, 0);
    }
    if (Dialogs ().FindPalette (dialId) == nullptr)
        step.Fail ("the palette " + std::to_string (resId) + " closed before the click");
    Dialogs ().ClickPalette (dialId, static_cast<short> (item));
}

void MoveRoofStep (SessionStep& step)
{
    const ProjectElement& roof = step.Element ("roof");
    const JsonValue& by = step.fields.Need ("by");
    if (!by.IsArray () || (by.Size () != 2 && by.Size () != 3))
        step.fields.Fail ("by", "expected a move [dx, dy] or [dx, dy, dz]");
    double d[3] = {0.0, 0.0, 0.0};
    for (rapidjson::SizeType i = 0; i < by.Size (); ++i)
        d[i] = step.fields.NumberOf (by[i], "by[" + std::to_string (i) + "]");
    std::string error;
    if (!MoveRoof (roof.guid, d[0], d[1], d[2], error))
        step.Fail (error);
}

const std::vector<std::string> geometryFields = {"outline", "holes", "arcs", "baseLine", "pivot", "pivotHoles", "contour"};

void ReshapeRoofStep (SessionStep& step)
{
    const ProjectElement& roof = step.Element ("roof");
    if (roof.type != API_RoofID)
        step.fields.Fail ("roof", "element '" + roof.fileId + "' is not a roof");
    ProjectElement reshaped;
    std::string error;
    if (!PatchElement (Project (), roof.guid, Patch (step, {"do", "roof"}), &geometryFields, step.file, step.record, reshaped, error))
        throw LoadError {error};
    if (!ReshapeRoof (reshaped, error))
        step.Fail (error);
}

void ChangeRoofStep (SessionStep& step)
{
    const ProjectElement& roof = step.Element ("roof");
    if (roof.type != API_RoofID)
        step.fields.Fail ("roof", "element '" + roof.fileId + "' is not a roof");
    static const std::vector<std::string> settings = {
        "class", "slope", "risingSide", "levels", "overhang", "thickness", "level", "structure", "buildingMaterial",
        "composite", "overrides", "materialsChained", "layer", "story", "elementID"};
    ProjectElement changed;
    std::string error;
    if (!PatchElement (Project (), roof.guid, Patch (step, {"do", "roof"}), &settings, step.file, step.record, changed, error))
        throw LoadError {error};
    if (!ChangeRoof (changed, error))
        step.Fail (error);
}

void DeleteRoofStep (SessionStep& step)
{
    const ProjectElement& roof = step.Element ("roof");
    std::string error;
    if (!DeleteRoof (roof.guid, error))
        step.Fail (error);
}

void PlaceSkylightStep (SessionStep& step)
{
    const ProjectElement& roof = step.Element ("roof");
    if (roof.type != API_RoofID)
        step.fields.Fail ("roof", "element '" + roof.fileId + "' is not a roof");
    ProjectElement skylight = Project ().DefaultOf (API_SkylightID);
    skylight.story = roof.story;
    skylight.layer = roof.layer;
    skylight.skylight.owner = roof.guid;
    skylight.fileId = step.fields.String ("id", "");
    if (!skylight.fileId.empty () && (Project ().FindByFileId (skylight.fileId) != nullptr || Project ().FindGroupByFileId (skylight.fileId) != nullptr))
        step.fields.Fail ("id", "the id '" + skylight.fileId + "' is taken");
    skylight.skylight.anchor = step.fields.Point ("position");
    skylight.skylight.width = step.fields.Number ("width", skylight.skylight.width);
    skylight.skylight.height = step.fields.Number ("height", skylight.skylight.height);
    if (const JsonValue* part = step.fields.Find ("libraryPart")) {
        std::string text = step.fields.StringOf (*part, "libraryPart");
        if (!text.empty () && text[0] == '{')
            skylight.skylight.libPartUnId = text;
        else
            skylight.skylight.libPartName = UTF8ToUTF16 (text);
        skylight.skylight.libInd = LibraryIndexOf (skylight.skylight.libPartUnId, skylight.skylight.libPartName);
    }
    if (!skylight.fileId.empty ())
        skylight.guid = GuidFromName ("element:" + skylight.fileId);
    std::string error;
    if (!PlaceSkylight (skylight, error))
        step.Fail (error);
}

// The named fields of the step (those given), as the JSON text of element fields.
std::string FieldsText (SessionStep& step, std::initializer_list<const char*> names, rapidjson::Document& fields)
{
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
void AddLibrary (SessionStep& step)
{
    std::string path = step.fields.String ("file", "");
    if (path.empty ())
        path = TheAddOn ().BundleDir () + "/Ardeno.lib";
    GSErrCode err = Libraries ().Add (IO::Location (path.c_str ()));
    if (err != NoError)
        step.Fail ("the library cannot be added: " + Libraries ().LastError ());
}

// A person picks a library part in the object tool, types values into its settings and
// clicks into the plan: the object gets the part's defaults with those values.
void PlaceObjectStep (SessionStep& step)
{
    step.fields.Need ("libraryPart");
    rapidjson::Document fields;
    fields.SetObject ();
    fields.AddMember ("type", "object", fields.GetAllocator ());
    std::string text = FieldsText (step, {"id", "libraryPart", "position", "level", "angle", "parameters"}, fields);
    ProjectElement object;
    std::string error;
    if (!ReadNewElement (Project (), text, step.file, step.record, object, error))
        throw LoadError {error};
    ObjectData& o = object.object;
    o.libInd = LibraryIndexOf (o.libPartUnId, o.libPartName);
    if (o.libInd <= 0)
        step.fields.Fail ("libraryPart", "no loaded library part '" + (o.libPartUnId.empty () ? UTF16ToUTF8 (o.libPartName) : o.libPartUnId) + "'");
    // The part's own names, as the object tool shows them.
    LibraryPartOfIndex (o.libInd, o.libPartUnId, o.libPartName);
    std::vector<ObjectParam> params;
    if (!DefaultParams (o.libInd, params))
        step.fields.Fail ("libraryPart", "the library part's parameters cannot be read");
    std::string name, reason;
    if (!SetParamValues (params, o.params, name, reason))
        step.fields.Fail ("parameters." + name, reason);
    o.params = params;
    o.paramsFromPart = false;
    // A mistyped field stops the step before the object is placed.
    step.fields.Done ();
    if (!PlaceObject (object, error))
        step.Fail (error);
}

// The object as its settings dialog shows it: with the parameters of its part.
ProjectElement ObjectWithParameters (SessionStep& step)
{
    const ProjectElement& e = step.Element ("element");
    if (e.type != API_ObjectID)
        step.fields.Fail ("element", "element '" + e.fileId + "' is not an object");
    if (AwaitsLibraryPart (e.object))
        step.Fail ("the library part of element '" + e.fileId + "' is not loaded");
    return e;
}

// A person changes values in the object's settings dialog and clicks OK.
void SetParametersStep (SessionStep& step)
{
    ProjectElement changed = ObjectWithParameters (step);
    rapidjson::Document fields;
    fields.SetObject ();
    fields.AddMember ("parameters", JsonValue (step.fields.Need ("parameters"), fields.GetAllocator ()), fields.GetAllocator ());
    if (!fields["parameters"].IsObject ())
        step.fields.Fail ("parameters", "expected an object of values by name");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    fields.Accept (writer);
    static const std::vector<std::string> allowed = {"parameters"};
    ProjectElement given;
    std::string error;
    if (!PatchElement (Project (), changed.guid, buffer.GetString (), &allowed, step.file, step.record, given, error))
        throw LoadError {error};
    std::string name, reason;
    if (!SetParamValues (changed.object.params, given.object.params, name, reason))
        step.fields.Fail ("parameters." + name, reason);
    step.fields.Done ();
    if (!ChangeObject (changed, error))
        step.Fail (error);
}

// What the object's settings dialog shows: each parameter, name = value.
void PrintParameters (SessionStep& step)
{
    const ProjectElement e = ObjectWithParameters (step);
    step.out << "Parameters of " << e.fileId << ":\n";
    for (const ObjectParam& p : e.object.params)
        step.out << "  " << p.name << " = " << ParamValueText (p) << "\n";
}

void Undo (SessionStep& step)
{
    Int32 times = step.fields.Integer ("times", 1, 1, 1000);
    std::string error;
    for (Int32 i = 0; i < times; ++i)
        if (!UndoStep (error))
            step.Fail (error);
}

void Redo (SessionStep& step)
{
    Int32 times = step.fields.Integer ("times", 1, 1, 1000);
    std::string error;
    for (Int32 i = 0; i < times; ++i)
        if (!RedoStep (error))
            step.Fail (error);
}

// Until the tile command runs the edge analysis: the add-on's debug entry classifies
// the edges of the selected roofs against the selected walls and fills, and hands
// over one line per plane and per edge.
void ClassifyEdges (SessionStep& step)
{
    typedef bool (*ClassifyProc) (void (*writeLine) (const char*, void*), void* context);
    auto classify = reinterpret_cast<ClassifyProc> (TheAddOn ().Symbol ("ArdenoDebug_ClassifySelection"));
    if (classify == nullptr)
        step.Fail ("the add-on has no edge analysis entry");
    step.out << "Classified planes:\n";
    auto write = [] (const char* line, void* out) { *static_cast<std::ostream*> (out) << "  " << line << "\n"; };
    if (!classify (write, &step.out))
        step.out << step.record << ": the edge analysis failed\n";
}

// Until the tile command reads roofs: the add-on's debug entry reads the selected
// roofs into planes and hands over one line per plane and per contour.
void PrintPlanes (SessionStep& step)
{
    typedef bool (*ReadProc) (void (*writeLine) (const char*, void*), void* context);
    auto read = reinterpret_cast<ReadProc> (TheAddOn ().Symbol ("ArdenoDebug_ReadSelection"));
    if (read == nullptr)
        step.Fail ("the add-on has no roof reading entry");
    step.out << "Planes:\n";
    auto write = [] (const char* line, void* out) { *static_cast<std::ostream*> (out) << "  " << line << "\n"; };
    if (!read (write, &step.out))
        step.out << step.record << ": the roofs could not be read\n";
}

void Save (SessionStep& step)
{
    std::string path = step.fields.String ("file");
    std::string error;
    if (!SaveProjectFile (path, error))
        step.Fail (error);
}

void Print (SessionStep& step)
{
    std::string what = step.fields.String ("what");
    for (const SessionPrintEntry& entry : SessionPrints ()) {
        if (what == entry.name) {
            entry.print (step.out);
            return;
        }
    }
    std::string names;
    for (const SessionPrintEntry& entry : SessionPrints ())
        names += (names.empty () ? "" : ", ") + std::string (entry.name);
    step.fields.Fail ("what", "cannot print '" + what + "' (" + names + ")");
}

// ---------------------------------------------------------------- what "print" prints

std::string IdOf (const API_Guid& guid)
{
    if (const ProjectElement* e = Project ().Find (guid))
        return e->fileId;
    if (const Group* g = Project ().FindGroup (guid))
        return g->fileId;
    return APIGuidToString (guid).ToUTF8 ();
}

void PrintElements (std::ostream& out)
{
    out << "Elements:\n";
    for (const ProjectElement& e : Project ().Elements ()) {
        out << "  " << e.fileId << "  " << ElementTypeName (e.type) << "  story " << e.story << "  layer " << e.layer;
        if (!e.elementID.empty ())
            out << "  \"" << UTF16ToUTF8 (e.elementID) << "\"";
        if (e.locked)
            out << "  locked";
        if (e.observed)
            out << "  observed";
        if (const Group* g = Project ().GroupOf (e.guid))
            out << "  in " << g->fileId;
        out << "\n";
    }
}

void PrintSelection (std::ostream& out)
{
    out << "Selection:";
    for (const API_Guid& g : Project ().Selection ())
        out << " " << IdOf (g);
    out << "\n";
}

void PrintLinks (std::ostream& out)
{
    out << "Links:\n";
    for (const ElementLink& l : Project ().Links ())
        out << "  " << IdOf (l.from) << " -> " << IdOf (l.to) << "  flags " << l.flags << "\n";
}

void PrintGroups (std::ostream& out)
{
    out << "Groups:\n";
    for (const Group& g : Project ().Groups ()) {
        out << "  " << g.fileId << ":";
        for (const API_Guid& m : g.members)
            out << " " << IdOf (m);
        out << "\n";
    }
}

void PrintNotifications (std::ostream& out)
{
    out << "Notifications:\n";
    for (const DeliveredNotification& n : Notifications ().Log ()) {
        if (n.selection)
            out << "  selection changed (" << (n.neig == APINeig_None ? std::string ("empty") : IdOf (n.guid)) << ")\n";
        else
            out << "  element event " << n.id << "  " << IdOf (n.guid) << "\n";
    }
}

void PrintUndo (std::ostream& out)
{
    out << "Undo steps:\n";
    for (const std::string& name : Project ().UndoNames ())
        out << "  " << name << "\n";
}

} // namespace

void PrintReports (std::ostream& out)
{
    out << "Report window:\n";
    for (const Report& r : Reports ().Entries ())
        out << "  " << (r.alert ? "[alert] " : "") << r.text << "\n";
}

void PrintSummary (std::ostream& out)
{
    std::map<std::string, int> byType;
    for (const ProjectElement& e : Project ().Elements ())
        ++byType[ElementTypeName (e.type)];
    out << "Summary:\n";
    out << "  elements: " << Project ().Elements ().size ();
    if (!byType.empty ()) {
        out << " (";
        bool first = true;
        for (const auto& [type, count] : byType) {
            out << (first ? "" : ", ") << type << " " << count;
            first = false;
        }
        out << ")";
    }
    out << "\n";
    out << "  links: " << Project ().Links ().size () << "\n";
    out << "  groups: " << Project ().Groups ().size () << "\n";
    out << "  undo steps: " << Project ().UndoCount () << "\n";
}

const std::vector<SessionStepEntry>& SessionSteps ()
{
    static const std::vector<SessionStepEntry> steps = {
        {"select", Select},
        {"menu", Menu},
        {"answerDialog", AnswerDialog},
        {"answerAlert", AnswerAlert},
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
        {"clickPoints", ClickPoints},
        {"cancelProcess", CancelProcess},
        {"save", Save},
        {"classifyEdges", ClassifyEdges},
        {"printPlanes", PrintPlanes},
        {"print", Print},
    };
    return steps;
}

const std::vector<SessionPrintEntry>& SessionPrints ()
{
    static const std::vector<SessionPrintEntry> prints = {
        {"summary", PrintSummary},
        {"elements", PrintElements},
        {"selection", PrintSelection},
        {"links", PrintLinks},
        {"groups", PrintGroups},
        {"reports", PrintReports},
        {"notifications", PrintNotifications},
        {"undo", PrintUndo},
        {"libraryParts", [] (std::ostream& out) { out << LibraryPartsText (); }},
        {"review", PrintReview},
        {"palettes", PrintPalettes},
    };
    return prints;
}

} // namespace host

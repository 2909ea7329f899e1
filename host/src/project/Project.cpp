#include "project/Project.hpp"
#include "project/GuidLists.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace host {

// ---------------------------------------------------------------- small records

Int32 Polygon::CoordCount () const
{
    Int32 n = 0;
    for (const auto& contour : contours)
        n += static_cast<Int32> (contour.size ()) + 1;
    return n;
}

void Polygon::Move (double dx, double dy)
{
    for (auto& contour : contours)
        for (Point2& p : contour) {
            p.x += dx;
            p.y += dy;
        }
}

double Composite::TotalThickness () const
{
    double total = 0.0;
    for (const Skin& s : skins)
        total += s.thickness;
    return total;
}

std::vector<CompositeLine> Composite::Lines () const
{
    if (lines.size () == skins.size () + 1)
        return lines;
    return std::vector<CompositeLine> (skins.size () + 1);
}

FillPattern DefaultFillPattern (Int32 kind)
{
    switch (kind) {
        case SolidFill:
        case LinearGradientFill:
        case RadialGradientFill:
            return {255, 255, 255, 255, 255, 255, 255, 255};
        case EmptyFill:
            return {0, 0, 0, 0, 0, 0, 0, 0};
        default:
            return {128, 64, 32, 16, 8, 4, 2, 1};
    }
}

API_Guid FolderGuidFromPath (const std::string& kind, const std::vector<std::string>& path)
{
    // Names hold no control characters, so a line break cannot join two paths into one.
    std::string key = "folder:" + kind;
    for (const std::string& name : path)
        key += "\n" + name;
    return GuidFromName (key);
}

PenTable ImplicitPenTable ()
{
    PenTable table;
    table.name = ImplicitPenTableName;
    table.guid = GuidFromName ("pen table#1");
    table.inEffect = true;
    return table;
}

const PenTable& PenTableInEffect (const Attributes& attributes)
{
    for (const PenTable& table : attributes.penTables)
        if (table.inEffect)
            return table;
    return attributes.penTables.front ();
}

PenTable& PenTableInEffect (Attributes& attributes)
{
    return const_cast<PenTable&> (PenTableInEffect (static_cast<const Attributes&> (attributes)));
}

Pen PenOf (const Attributes& attributes, Int32 index)
{
    return PenOf (PenTableInEffect (attributes), index);
}

// Pens a table does not set: pen 1 black, the others spread over the colour wheel.
Pen PenOf (const PenTable& table, Int32 index)
{
    if (const Pen* pen = table.pens.Find (index))
        return *pen;
    Pen pen;
    pen.index = index;
    if (index <= 1)
        return pen;
    double hue = std::fmod (index * 37.0, 360.0) / 60.0;
    double x = 0.8 * (1.0 - std::fabs (std::fmod (hue, 2.0) - 1.0));
    double rgb[3] = {0.0, 0.0, 0.0};
    int sector = static_cast<int> (hue);
    static const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    rgb[order[sector % 6][0]] = 0.8;
    rgb[order[sector % 6][1]] = x;
    pen.red = rgb[0];
    pen.green = rgb[1];
    pen.blue = rgb[2];
    return pen;
}

// A name-based GUID: the same name gives the same GUID in every run, so hand-written
// projects and the elements a session creates keep their GUIDs from run to run.
API_Guid GuidFromName (const std::string& name)
{
    UInt64 h1 = 0xcbf29ce484222325ULL;
    UInt64 h2 = 0x84222325cbf29ce4ULL;
    for (unsigned char c : name) {
        h1 = (h1 ^ c) * 0x100000001b3ULL;
        h2 = (h2 ^ c) * 0x100000001b3ULL;
        h2 ^= h2 >> 29;
    }
    // Mix both halves once more so that short names spread over all bytes.
    auto mix = [] (UInt64 z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    };
    h1 = mix (h1);
    h2 = mix (h2 ^ h1);
    GS::Guid g;
    for (int i = 0; i < 8; ++i) {
        g.bytes[i] = static_cast<UInt8> (h1 >> (8 * i));
        g.bytes[8 + i] = static_cast<UInt8> (h2 >> (8 * i));
    }
    g.bytes[6] = static_cast<UInt8> ((g.bytes[6] & 0x0F) | 0x50);
    g.bytes[8] = static_cast<UInt8> ((g.bytes[8] & 0x3F) | 0x80);
    return GSGuid2APIGuid (g);
}

namespace {

struct TypeName {
    API_ElemTypeID type;
    const char* name;
    const char* idPrefix;
};

const TypeName typeNames[] = {
    {API_WallID, "wall", "Wall"},
    {API_RoofID, "roof", "Roof"},
    {API_ObjectID, "object", "Object"},
    {API_SkylightID, "skylight", "Skylight"},
    {API_HatchID, "fill", "Fill"},
    {API_HotspotID, "hotspot", "Hotspot"},
    {API_TextID, "text", "Text"},
    {API_SlabID, "slab", "Slab"},
};

const TypeName* FindTypeName (API_ElemTypeID type)
{
    for (const TypeName& t : typeNames)
        if (t.type == type)
            return &t;
    return nullptr;
}


} // namespace

const char* ElementTypeName (API_ElemTypeID type)
{
    const TypeName* t = FindTypeName (type);
    return t == nullptr ? "" : t->name;
}

API_ElemTypeID ElementTypeFromName (const std::string& name)
{
    for (const TypeName& t : typeNames)
        if (name == t.name)
            return t.type;
    return API_ZombieElemID;
}

// ---------------------------------------------------------------- the database

ProjectDb::ProjectDb ()
{
    Clear ();
}

void ProjectDb::Clear ()
{
    ProjectState empty;
    Story ground;
    ground.name = "Ground Floor";
    empty.stories.push_back (ground);
    Layer layer;
    layer.index = 1;
    layer.name = "Default Layer";
    layer.guid = GuidFromName ("layer#1");
    empty.attributes.layers.Put (layer);
    Adopt (std::move (empty), {}, 0, false);
}

void ProjectDb::Adopt (ProjectState loaded, std::vector<API_Guid> loadedSelection, Int32 story, bool suspendGroups)
{
    state = std::move (loaded);
    for (ProjectElement& e : state.elements)
        e.stamp = nextStamp++;
    Reindex ();
    selection.clear ();
    for (const API_Guid& g : loadedSelection)
        if (byGuid.count (g) != 0 && std::find (selection.begin (), selection.end (), g) == selection.end ())
            selection.push_back (g);
    currentStory = story;
    groupsSuspended = suspendGroups;
    refusedChanges.clear ();
    defaults.clear ();
    guidCounter = 0;
    ClearJournal ();
    Changed ();
}

void ProjectDb::Reindex ()
{
    byGuid.clear ();
    byFileId.clear ();
    elementsOfType.clear ();
    for (size_t i = 0; i < state.elements.size (); ++i) {
        byGuid[state.elements[i].guid] = i;
        if (!state.elements[i].fileId.empty ())
            byFileId[state.elements[i].fileId] = i;
        ++elementsOfType[static_cast<int> (state.elements[i].type)];
    }
    ReindexLinks ();
}

void ProjectDb::ReindexLinks ()
{
    linkAt.clear ();
    for (size_t i = 0; i < state.links.size (); ++i)
        linkAt.emplace (std::make_pair (state.links[i].from, state.links[i].to), i);
}

const ProjectElement* ProjectDb::Find (const API_Guid& guid) const
{
    auto it = byGuid.find (guid);
    return it == byGuid.end () ? nullptr : &state.elements[it->second];
}

ProjectElement* ProjectDb::FindMutable (const API_Guid& guid)
{
    auto it = byGuid.find (guid);
    return it == byGuid.end () ? nullptr : &state.elements[it->second];
}

const ProjectElement* ProjectDb::FindByFileId (const std::string& fileId) const
{
    auto it = byFileId.find (fileId);
    return it == byFileId.end () ? nullptr : &state.elements[it->second];
}

const Story* ProjectDb::FindStory (Int32 index) const
{
    for (const Story& s : state.stories)
        if (s.index == index)
            return &s;
    return nullptr;
}

const Group* ProjectDb::FindGroup (const API_Guid& guid) const
{
    for (const Group& g : state.groups)
        if (g.guid == guid)
            return &g;
    return nullptr;
}

Group* ProjectDb::FindGroupMutable (const API_Guid& guid)
{
    for (Group& g : state.groups)
        if (g.guid == guid)
            return &g;
    return nullptr;
}

const Group* ProjectDb::FindGroupByFileId (const std::string& fileId) const
{
    for (const Group& g : state.groups)
        if (g.fileId == fileId)
            return &g;
    return nullptr;
}

DbError ProjectDb::EditRefusal (const ProjectElement& element) const
{
    if (element.locked)
        return DbError::NotEditable;
    if (const Layer* layer = state.attributes.layers.Find (element.layer)) {
        if (layer->Locked ())
            return DbError::LockedLayer;
        if (layer->Hidden ())
            return DbError::HiddenLayer;
    }
    return DbError::None;
}

bool ProjectDb::IsEditable (const ProjectElement& element) const
{
    return EditRefusal (element) == DbError::None;
}

// ---------------------------------------------------------------- elements

API_Guid ProjectDb::NewElementGuid ()
{
    for (;;) {
        API_Guid g = GuidFromName ("element#" + std::to_string (++guidCounter));
        if (Find (g) == nullptr && FindGroup (g) == nullptr)
            return g;
    }
}

std::string ProjectDb::NewFileId (API_ElemTypeID type) const
{
    const TypeName* t = FindTypeName (type);
    std::string prefix = t == nullptr ? "Element" : t->idPrefix;
    const auto counted = elementsOfType.find (static_cast<int> (type));
    size_t n = 1 + (counted == elementsOfType.end () ? 0 : counted->second);
    for (;; ++n) {
        std::string id = prefix + std::to_string (n);
        if (byFileId.count (id) == 0 && FindGroupByFileId (id) == nullptr)
            return id;
    }
}

DbError ProjectDb::CreateElement (ProjectElement& element)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (element.guid == APINULLGuid)
        element.guid = NewElementGuid ();
    else if (Find (element.guid) != nullptr)
        return DbError::BadParameter;
    const Layer* layer = state.attributes.layers.Find (element.layer);
    if (layer == nullptr)
        return DbError::BadIndex;
    if (layer->Locked ())
        return DbError::LockedLayer;
    if (FindStory (element.story) == nullptr)
        return DbError::InvalidFloor;
    if (element.type == API_SkylightID) {
        const ProjectElement* roof = Find (element.skylight.owner);
        if (roof == nullptr || roof->type != API_RoofID)
            return DbError::BadParameter;
    }
    if (element.fileId.empty () || byFileId.count (element.fileId) != 0)
        element.fileId = NewFileId (element.type);
    element.stamp = nextStamp++;
    state.elements.push_back (element);
    byGuid[element.guid] = state.elements.size () - 1;
    byFileId[element.fileId] = state.elements.size () - 1;
    ++elementsOfType[static_cast<int> (element.type)];
    Changed ();
    return DbError::None;
}

DbError ProjectDb::ReplaceElement (const ProjectElement& element)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    ProjectElement* stored = FindMutable (element.guid);
    if (stored == nullptr)
        return DbError::BadId;
    if (element.type != stored->type)
        return DbError::BadParameter;
    DbError refusal = EditRefusal (*stored);
    if (refusal != DbError::None)
        return refusal;
    if (state.attributes.layers.Find (element.layer) == nullptr)
        return DbError::BadIndex;
    if (FindStory (element.story) == nullptr)
        return DbError::InvalidFloor;
    std::string fileId = stored->fileId;
    *stored = element;
    stored->fileId = fileId;
    stored->stamp = nextStamp++;
    Changed ();
    return DbError::None;
}

std::vector<API_Guid> ProjectDb::OwnedBy (const API_Guid& owner) const
{
    std::vector<API_Guid> owned;
    if (owner == APINULLGuid)
        return owned;
    for (const ProjectElement& e : state.elements) {
        if ((e.type == API_SkylightID && e.skylight.owner == owner) || (e.type == API_ObjectID && e.object.owner == owner))
            owned.push_back (e.guid);
    }
    return owned;
}

DbError ProjectDb::DeleteElements (const std::vector<API_Guid>& guids, std::vector<ProjectElement>* deleted)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    for (const API_Guid& g : guids)
        if (Find (g) == nullptr)
            return DbError::BadId;
    std::vector<API_Guid> doomed = WithWholeGroups (guids);
    for (const API_Guid& g : doomed) {
        DbError refusal = EditRefusal (*Find (g));
        if (refusal != DbError::None)
            return refusal;
    }
    // Skylights live in their roof and go with it.
    size_t direct = doomed.size ();
    for (size_t i = 0; i < direct; ++i)
        if (Find (doomed[i])->type == API_RoofID)
            for (const API_Guid& owned : OwnedBy (doomed[i]))
                if (Find (owned)->type == API_SkylightID)
                    doomed.push_back (owned);
    Dedupe (doomed);

    std::unordered_set<API_Guid> gone (doomed.begin (), doomed.end ());
    if (deleted != nullptr)
        for (const API_Guid& g : doomed)
            deleted->push_back (*Find (g));
    state.elements.erase (std::remove_if (state.elements.begin (), state.elements.end (),
                                          [&] (const ProjectElement& e) { return gone.count (e.guid) != 0; }),
                          state.elements.end ());
    state.links.erase (std::remove_if (state.links.begin (), state.links.end (),
                                       [&] (const ElementLink& l) { return gone.count (l.from) != 0 || gone.count (l.to) != 0; }),
                       state.links.end ());
    for (const API_Guid& g : doomed)
        RemoveMember (g);
    Reindex ();
    Changed ();
    size_t before = selection.size ();
    selection.erase (std::remove_if (selection.begin (), selection.end (), [&] (const API_Guid& g) { return gone.count (g) != 0; }),
                     selection.end ());
    if (selection.size () != before)
        SelectionChanged ();
    return DbError::None;
}

// Takes an element or group out of its group. A group left with one member is dissolved,
// as the CAD hosts do: its member takes the group's place, in the outer group or alone.
// A group left empty goes as well.
void ProjectDb::RemoveMember (const API_Guid& guid)
{
    ReplaceMember (guid, APINULLGuid);
}

// Puts `by` where `guid` stands in its group, or takes `guid` out when `by` is null.
void ProjectDb::ReplaceMember (const API_Guid& guid, const API_Guid& by)
{
    for (size_t i = 0; i < state.groups.size (); ++i) {
        auto& members = state.groups[i].members;
        auto it = std::find (members.begin (), members.end (), guid);
        if (it == members.end ())
            continue;
        if (by == APINULLGuid)
            members.erase (it);
        else
            *it = by;
        if (members.size () <= 1) {
            const API_Guid dissolved = state.groups[i].guid;
            const API_Guid left = members.empty () ? APINULLGuid : members.front ();
            state.groups.erase (state.groups.begin () + static_cast<long> (i));
            ReplaceMember (dissolved, left);
        }
        return;
    }
}

DbError ProjectDb::SetObserved (const API_Guid& guid, bool observed)
{
    ProjectElement* e = FindMutable (guid);
    if (e == nullptr)
        return DbError::BadId;
    e->observed = observed;
    return DbError::None;
}

void ProjectDb::BindLibraryPart (const API_Guid& guid, Int32 libInd, const std::vector<ObjectParam>* params)
{
    ProjectElement* e = FindMutable (guid);
    if (e == nullptr)
        return;
    if (e->type == API_SkylightID) {
        e->skylight.libInd = libInd;
        return;
    }
    const bool waited = e->object.paramsFromPart || e->object.params.empty ();
    const Int32 unbound = e->object.libInd;
    auto bind = [&] (ObjectData& o) {
        o.libInd = libInd;
        if (params != nullptr) {
            o.params = *params;
            o.paramsFromPart = false;
        }
    };
    bind (e->object);
    // Binding is no change: the states undo and redo bring back are bound alike, where
    // the object waited there as it did here.
    auto bindIn = [&] (ProjectState& s) {
        for (ProjectElement& other : s.elements)
            if (other.guid == guid && other.type == API_ObjectID && other.object.libInd == unbound &&
                (other.object.paramsFromPart || other.object.params.empty ()) == waited)
                bind (other.object);
    };
    for (ProjectState& s : stepStarts)
        bindIn (s);
    for (JournalStep& j : undoSteps)
        bindIn (j.state);
    for (JournalStep& j : redoSteps)
        bindIn (j.state);
}

DbError ProjectDb::SetUserData (const API_Guid& guid, const UserData& data)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    ProjectElement* e = FindMutable (guid);
    if (e == nullptr)
        return DbError::BadId;
    e->userData = data;
    Changed ();
    return DbError::None;
}

// ---------------------------------------------------------------- attributes and stories

DbError ProjectDb::ReplaceAttributes (const Attributes& attributes)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    Attributes before = std::move (state.attributes);
    state.attributes = attributes;
    Changed ();
    if (attributeListener)
        attributeListener (before, state.attributes);
    return DbError::None;
}

DbError ProjectDb::CreateStory (double elevation, const std::string& name)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    Story story;
    story.index = state.stories.empty () ? 0 : state.stories.back ().index + 1;
    story.level = elevation;
    story.name = name;
    state.stories.push_back (story);
    Changed ();
    return DbError::None;
}

// Stories stay numbered without gaps: those beyond the deleted one move one step
// towards story 0, and their elements with them.
DbError ProjectDb::DeleteStory (Int32 index)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (FindStory (index) == nullptr || state.stories.size () == 1)
        return DbError::BadIndex;
    for (const ProjectElement& e : state.elements)
        if (e.story == index)
            return DbError::ReferenceExists;
    Int32 step = index >= 0 ? -1 : 1;
    auto beyond = [&] (Int32 i) { return index >= 0 ? i > index : i < index; };
    state.stories.erase (std::remove_if (state.stories.begin (), state.stories.end (), [&] (const Story& s) { return s.index == index; }),
                         state.stories.end ());
    for (Story& s : state.stories)
        if (beyond (s.index))
            s.index += step;
    for (ProjectElement& e : state.elements)
        if (beyond (e.story)) {
            e.story += step;
            e.stamp = nextStamp++;
        }
    if (beyond (currentStory) || currentStory == index)
        currentStory = currentStory == index ? 0 : currentStory + step;
    Changed ();
    return DbError::None;
}

DbError ProjectDb::ChangeStoryLevel (Int32 index, double elevation)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    for (Story& s : state.stories) {
        if (s.index == index) {
            s.level = elevation;
            for (ProjectElement& e : state.elements)
                if (e.story == index)
                    e.stamp = nextStamp++;
            Changed ();
            return DbError::None;
        }
    }
    return DbError::BadIndex;
}

DbError ProjectDb::RenameStory (Int32 index, const std::string& name)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    for (Story& s : state.stories) {
        if (s.index == index) {
            s.name = name;
            Changed ();
            return DbError::None;
        }
    }
    return DbError::BadIndex;
}

// ---------------------------------------------------------------- tool defaults

ProjectElement ProjectDb::DefaultOf (API_ElemTypeID type) const
{
    ProjectElement element;
    auto it = defaults.find (type);
    if (it != defaults.end ()) {
        element = it->second;
    } else {
        element.type = type;
        element.roof.angle = std::atan (1.0) * 4.0 / 6.0;     // 30 degrees
        element.roof.levels.push_back ({0.0, element.roof.angle});
    }
    element.story = currentStory;
    if (state.attributes.layers.Find (element.layer) == nullptr)
        element.layer = state.attributes.layers.IsEmpty () ? 1 : state.attributes.layers.All ().front ().index;
    // The roof tool gives a roof a building material, as the project file's loader does.
    if (type == API_RoofID && state.attributes.buildingMaterials.Find (element.roof.buildingMaterial) == nullptr &&
        !state.attributes.buildingMaterials.IsEmpty ())
        element.roof.buildingMaterial = state.attributes.buildingMaterials.All ().front ().index;
    return element;
}

void ProjectDb::SetDefault (const ProjectElement& element)
{
    ProjectElement stored = element;
    stored.guid = APINULLGuid;
    stored.fileId.clear ();
    stored.observed = false;
    stored.userData = UserData ();
    defaults[element.type] = stored;
}

// ---------------------------------------------------------------- selection

void ProjectDb::SelectionChanged ()
{
    if (selectionListener)
        selectionListener ();
}

void ProjectDb::SetSelection (const std::vector<API_Guid>& guids)
{
    std::vector<API_Guid> next;
    for (const API_Guid& g : guids)
        if (Find (g) != nullptr)
            next.push_back (g);
    Dedupe (next);
    if (next == selection)
        return;
    selection = next;
    SelectionChanged ();
}

void ProjectDb::AddToSelection (const std::vector<API_Guid>& guids)
{
    std::vector<API_Guid> next = selection;
    next.insert (next.end (), guids.begin (), guids.end ());
    SetSelection (next);
}

void ProjectDb::RemoveFromSelection (const std::vector<API_Guid>& guids)
{
    std::unordered_set<API_Guid> out (guids.begin (), guids.end ());
    std::vector<API_Guid> next;
    for (const API_Guid& g : selection)
        if (out.count (g) == 0)
            next.push_back (g);
    SetSelection (next);
}

// ---------------------------------------------------------------- undo journal

void ProjectDb::BeginStep (const std::string& name)
{
    if (stepDepth == 0)
        stepName = name;
    stepStarts.push_back (state);
    stepRevisions.push_back (revision);
    ++stepDepth;
}

void ProjectDb::EndStep (bool commit)
{
    if (stepDepth == 0)
        return;
    --stepDepth;
    ProjectState start = std::move (stepStarts.back ());
    stepStarts.pop_back ();
    UInt64 startRevision = stepRevisions.back ();
    stepRevisions.pop_back ();
    if (revision == startRevision)
        return;
    if (!commit) {
        Restore (std::move (start));
        return;
    }
    if (stepDepth == 0) {
        undoSteps.push_back ({stepName, std::move (start)});
        redoSteps.clear ();
    }
}

void ProjectDb::Restore (ProjectState&& restored)
{
    Attributes attributesBefore;
    if (attributeListener)
        attributesBefore = state.attributes;
    state = std::move (restored);
    Reindex ();
    Changed ();
    if (attributeListener)
        attributeListener (attributesBefore, state.attributes);
    size_t before = selection.size ();
    selection.erase (std::remove_if (selection.begin (), selection.end (), [&] (const API_Guid& g) { return byGuid.count (g) == 0; }),
                     selection.end ());
    if (selection.size () != before)
        SelectionChanged ();
}

bool ProjectDb::Undo ()
{
    if (stepDepth > 0 || undoSteps.empty ())
        return false;
    JournalStep step = std::move (undoSteps.back ());
    undoSteps.pop_back ();
    redoSteps.push_back ({step.name, state});
    Restore (std::move (step.state));
    return true;
}

bool ProjectDb::Redo ()
{
    if (stepDepth > 0 || redoSteps.empty ())
        return false;
    JournalStep step = std::move (redoSteps.back ());
    redoSteps.pop_back ();
    undoSteps.push_back ({step.name, state});
    Restore (std::move (step.state));
    return true;
}

std::vector<std::string> ProjectDb::UndoNames () const
{
    std::vector<std::string> names;
    for (const JournalStep& s : undoSteps)
        names.push_back (s.name);
    return names;
}

void ProjectDb::ClearJournal ()
{
    undoSteps.clear ();
    redoSteps.clear ();
}

ProjectDb& Project ()
{
    static ProjectDb db;
    return db;
}

} // namespace host

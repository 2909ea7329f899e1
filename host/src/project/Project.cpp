/*
 * Keeps one project in memory and edits it so that an edit can be undone. An editing method such
 * as ReplaceElement tests the write scope, validates its input, calls the matching Touch method so
 * the journal gets the old state, makes the change and raises the revision; a refusal returns a
 * DbError before stored data is altered. Listeners are called last, when the new state is in
 * place. Selection and tool defaults sit beside this path and need no scope. Default GUIDs, pen
 * colours and readable ids are computed from names and numbers, so the same input gives the same
 * result.
 */
#include "project/Project.hpp"
#include "project/GuidLists.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace host {

// ---------------------------------------------------------------- small records

Int32 Polygon::CoordCount () const
{
    // A contour counts one more than its points, so contours of 4 and 3 points give 5 + 4 = 9. An
    // empty contour still adds 1.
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
    // Lines separate and enclose the skins, so 3 skins need 4 lines. A stored list of another
    // length cannot be matched to the skins, and default lines of the right number take its place.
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
        // Any other kind, unknown numbers included, shares one pattern, so callers get eight bytes
        // whatever they pass.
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
    // Kind "fill" with path A, B hashes "folder:fill", A and B joined by line breaks. The kind is
    // part of the key, so equal paths of two kinds get different GUIDs.
    return GuidFromName (key);
}

PenTable ImplicitPenTable ()
{
    PenTable table;
    table.name = ImplicitPenTableName;
    // The fixed name gives this table the same GUID in each run, and the flag set below lets
    // PenTableInEffect pick it.
    table.guid = GuidFromName ("pen table#1");
    table.inEffect = true;
    return table;
}

const PenTable& PenTableInEffect (const Attributes& attributes)
{
    // The first flagged table wins if several are flagged. With none flagged the first in the list
    // stands in, so the list must not be empty: front () has nothing to refer to then.
    for (const PenTable& table : attributes.penTables)
        if (table.inEffect)
            return table;
    return attributes.penTables.front ();
}

PenTable& PenTableInEffect (Attributes& attributes)
{
    // Shares the search with the const overload. Casting const away is valid because the catalogue
    // came in as non-const.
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
    // Index 0 and negative indexes also stop here with the default colour, so the hue below is
    // computed from 2 upwards only.
    if (index <= 1)
        return pen;
    // Steps of 37 degrees share no factor with 360, so 360 successive pens get different hues.
    // Dividing by 60 gives a sector number from 0 to 5 and a fraction. Pen 2: 74 degrees, hue
    // 1.233, sector 1, x = 0.8 * (1 - 0.233) = 0.613, hence red 0.613, green 0.8, blue 0.
    double hue = std::fmod (index * 37.0, 360.0) / 60.0;
    double x = 0.8 * (1.0 - std::fabs (std::fmod (hue, 2.0) - 1.0));
    double rgb[3] = {0.0, 0.0, 0.0};
    int sector = static_cast<int> (hue);
    // Per sector: the channel at full strength, the channel that gets x, and the one that stays 0.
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
    // h1 is a plain 64-bit FNV-1a hash; h2 starts elsewhere and folds its high bits down, so the
    // two halves do not run in parallel. Changing a constant or a step here changes the GUIDs
    // derived from names throughout, including those of layers, folders and new elements.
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
    // Taking in the finished h1 makes the second half depend on both hashes.
    h2 = mix (h2 ^ h1);
    GS::Guid g;
    // Shifts pick the bytes, lowest first, so the result does not depend on the byte order of the
    // machine.
    for (int i = 0; i < 8; ++i) {
        g.bytes[i] = static_cast<UInt8> (h1 >> (8 * i));
        g.bytes[8 + i] = static_cast<UInt8> (h2 >> (8 * i));
    }
    // Marks the result as a name-based UUID: version 5 in the high half of byte 6, variant bits 10
    // at the top of byte 8. A byte 0xC7 becomes 0x57 in the first place and 0x87 in the second.
    // The other 122 bits come from the hash.
    g.bytes[6] = static_cast<UInt8> ((g.bytes[6] & 0x0F) | 0x50);
    g.bytes[8] = static_cast<UInt8> ((g.bytes[8] & 0x3F) | 0x80);
    return GSGuid2APIGuid (g);
}

namespace {

// One row ties a type to its project file name and to the prefix of generated ids. A type without
// a row has the empty name, and its ids begin with "Element".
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

// The match is exact, upper and lower case included. An unknown name gives API_ZombieElemID, which
// callers have to test for.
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

// Builds the empty project as a loaded one and passes it to Adopt, so resetting the state has a
// single path. Listeners stay registered.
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
    // Nothing recorded of the project before counts for this one.
    for (StepChanges& open : openSteps)
        open = StepChanges ();
    ClearJournal ();
    // nextStamp runs on from the project before instead of restarting, so an element with a GUID
    // seen earlier still gets a new stamp.
    for (ProjectElement& e : loaded.elements)
        e.stamp = nextStamp++;
    elements.Assign (std::move (loaded.elements));
    links.Assign (loaded.links);
    groups = std::move (loaded.groups);
    GroupsReordered ();
    attributes = std::move (loaded.attributes);
    stories = std::move (loaded.stories);
    units = loaded.units;
    selection.clear ();
    selected.clear ();
    // The elements must be in the store by now, since GUIDs it does not know are dropped. insert
    // () also filters duplicates, which keeps `selection` and `selected` holding the same GUIDs.
    for (const API_Guid& g : loadedSelection)
        if (elements.Find (g) != nullptr && selected.insert (g).second)
            selection.push_back (g);
    currentStory = story;
    groupsSuspended = suspendGroups;
    refusedChanges.clear ();
    elementChangesLeft.clear ();
    defaults.clear ();
    // Restarting the count makes a project reopened in the same session hand out the same sequence
    // of new GUIDs.
    guidCounter = 0;
    Changed ();
}

const ProjectElement* ProjectDb::Find (const API_Guid& guid) const
{
    return elements.Find (guid);
}

ProjectElement* ProjectDb::FindMutable (const API_Guid& guid)
{
    return elements.FindMutable (guid);
}

const ProjectElement* ProjectDb::FindByFileId (const std::string& fileId) const
{
    return elements.FindByFileId (fileId);
}

const Story* ProjectDb::FindStory (Int32 index) const
{
    for (const Story& s : stories)
        if (s.index == index)
            return &s;
    return nullptr;
}

// Rebuilds the lookup maps on demand, as they hold positions in `groups` that go stale once a
// group is erased. emplace keeps the first entry, so if two groups share a readable id or a
// member, the earlier group is found.
void ProjectDb::IndexGroups () const
{
    if (groupIndexValid)
        return;
    groupAt.clear ();
    groupWithFileId.clear ();
    groupHolding.clear ();
    for (size_t i = 0; i < groups.size (); ++i) {
        groupAt.emplace (groups[i].guid, i);
        groupWithFileId.emplace (groups[i].fileId, i);
        for (const API_Guid& member : groups[i].members)
            groupHolding.emplace (member, i);
    }
    groupIndexValid = true;
}

const Group* ProjectDb::FindGroup (const API_Guid& guid) const
{
    IndexGroups ();
    const auto found = groupAt.find (guid);
    return found == groupAt.end () ? nullptr : &groups[found->second];
}

Group* ProjectDb::FindGroupMutable (const API_Guid& guid)
{
    return const_cast<Group*> (FindGroup (guid));
}

const Group* ProjectDb::FindGroupByFileId (const std::string& fileId) const
{
    IndexGroups ();
    const auto found = groupWithFileId.find (fileId);
    return found == groupWithFileId.end () ? nullptr : &groups[found->second];
}

DbError ProjectDb::EditRefusal (const ProjectElement& element) const
{
    if (element.locked)
        return DbError::NotEditable;
    // The element's own lock is reported before its layer's state, and a locked layer before a
    // hidden one. A layer index without a layer refuses nothing here; CreateElement and
    // ReplaceElement test for that themselves.
    if (const Layer* layer = attributes.layers.Find (element.layer)) {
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
    // The counter restarts with each project, so a loaded project may already hold the GUID of
    // "element#1"; the loop then goes on to "element#2". Groups are checked too, because group
    // members may be elements or groups and are told apart by GUID.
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
    // Starting after the count usually hits a free number at once. With Wall1 and Wall3 present
    // the first try is Wall3, which is taken, so the result is Wall4; the gap at 2 is not filled.
    size_t n = 1 + elements.CountOfType (type);
    for (;; ++n) {
        std::string id = prefix + std::to_string (n);
        if (!elements.HasFileId (id) && FindGroupByFileId (id) == nullptr)
            return id;
    }
}

// `element` is also an output: the caller finds the GUID, readable id and stamp in it. A GUID
// assigned here stays in it even if a later check refuses the element.
DbError ProjectDb::CreateElement (ProjectElement& element)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (element.guid == APINULLGuid)
        element.guid = NewElementGuid ();
    else if (Find (element.guid) != nullptr)
        return DbError::BadParameter;
    const Layer* layer = attributes.layers.Find (element.layer);
    if (layer == nullptr)
        return DbError::BadIndex;
    if (layer->Locked ())
        return DbError::LockedLayer;
    if (FindStory (element.story) == nullptr)
        return DbError::InvalidFloor;
    // A skylight needs an existing roof as owner, so the roof has to be created first.
    // DeleteElements relies on this tie to find the skylights of a roof.
    if (element.type == API_SkylightID) {
        const ProjectElement* roof = Find (element.skylight.owner);
        if (roof == nullptr || roof->type != API_RoofID)
            return DbError::BadParameter;
    }
    // A readable id already in use is replaced by a new one, not refused, unlike a GUID in use.
    if (element.fileId.empty () || elements.HasFileId (element.fileId))
        element.fileId = NewFileId (element.type);
    element.stamp = nextStamp++;
    // The touch must come before Add, so that the journal records the element as not existing and
    // undo can remove it.
    TouchElement (element.guid);
    elements.Add (element);
    Changed ();
    return DbError::None;
}

DbError ProjectDb::ReplaceElement (const ProjectElement& element)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    const ProjectElement* stored = Find (element.guid);
    if (stored == nullptr)
        return DbError::BadId;
    if (element.type != stored->type)
        return DbError::BadParameter;
    // The stored element is judged, not the incoming one: otherwise a caller could get past a lock
    // by passing a copy with the lock cleared.
    DbError refusal = EditRefusal (*stored);
    if (refusal != DbError::None)
        return refusal;
    if (attributes.layers.Find (element.layer) == nullptr)
        return DbError::BadIndex;
    if (FindStory (element.story) == nullptr)
        return DbError::InvalidFloor;
    // Works on a copy because the readable id is kept from the stored element, whatever the caller
    // passed.
    ProjectElement replaced = element;
    replaced.fileId = stored->fileId;
    replaced.stamp = nextStamp++;
    TouchElement (element.guid);
    elements.Replace (replaced);
    Changed ();
    return DbError::None;
}

std::vector<API_Guid> ProjectDb::OwnedBy (const API_Guid& owner) const
{
    std::vector<API_Guid> owned;
    // The store may report owned elements of other types; only skylights and objects count as
    // owned here.
    for (const ProjectElement* e : elements.OwnedBy (owner))
        if (e->type == API_SkylightID || e->type == API_ObjectID)
            owned.push_back (e->guid);
    return owned;
}

DbError ProjectDb::DeleteElements (const std::vector<API_Guid>& guids, std::vector<ProjectElement>* deleted)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    for (const API_Guid& g : guids)
        if (Find (g) == nullptr)
            return DbError::BadId;
    // Locks are checked after the groups are expanded, so one locked member refuses the deletion
    // of its whole group. No change has been made up to that point.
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
    // A skylight named by the caller together with its roof is in the list twice by now.
    Dedupe (doomed);

    if (deleted != nullptr)
        for (const API_Guid& g : doomed)
            deleted->push_back (*Find (g));
    for (const API_Guid& g : doomed) {
        for (const ElementLink* l : links.Touching (g)) {
            // The ends are copied because `l` points at the link that Remove takes away.
            const API_Guid from = l->from, to = l->to;
            TouchLink (from, to);
            links.Remove (from, to);
        }
        TouchElement (g);
        elements.Remove (g);
    }
    // For a group of A and B deleted whole, removing A dissolves the group and moves B to the
    // outer group, if there is one; removing B then takes it out of there.
    for (const API_Guid& g : doomed)
        RemoveMember (g);
    Changed ();
    // The selection is walked only when it loses something.
    std::unordered_set<API_Guid> gone;
    for (const API_Guid& g : doomed)
        if (selected.erase (g) != 0)
            gone.insert (g);
    if (!gone.empty ()) {
        selection.erase (std::remove_if (selection.begin (), selection.end (), [&] (const API_Guid& g) { return gone.count (g) != 0; }),
                         selection.end ());
        SelectionChanged ();
    }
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
    IndexGroups ();
    const auto holding = groupHolding.find (guid);
    if (holding == groupHolding.end ())
        return;
    // The position is copied out because the map entry is erased below.
    const size_t i = holding->second;
    TouchGroups ();
    auto& members = groups[i].members;
    auto it = std::find (members.begin (), members.end (), guid);
    if (it == members.end ())
        return;
    groupHolding.erase (holding);
    if (by == APINULLGuid) {
        members.erase (it);
    } else {
        *it = by;
        groupHolding[by] = i;
    }
    // With G = {A, B} inside H = {G, C}, taking out A leaves B alone: G is erased and the call for
    // G puts B in its place, so H = {B, C}. If H shrinks to one member in turn, the same step
    // repeats one level up.
    if (members.size () <= 1) {
        const API_Guid dissolved = groups[i].guid;
        const API_Guid left = members.empty () ? APINULLGuid : members.front ();
        groups.erase (groups.begin () + static_cast<long> (i));
        // The erase shifted the groups behind it, so the index must be marked stale before the
        // recursive call looks anything up.
        GroupsReordered ();
        ReplaceMember (dissolved, left);
    }
}

DbError ProjectDb::SetObserved (const API_Guid& guid, bool observed)
{
    if (Find (guid) == nullptr)
        return DbError::BadId;
    // Recorded in the journal like other changes, but the revision and the stamp stay as they are.
    TouchElement (guid);
    FindMutable (guid)->observed = observed;
    return DbError::None;
}

DbError ProjectDb::SetUserData (const API_Guid& guid, const UserData& data)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (Find (guid) == nullptr)
        return DbError::BadId;
    // Neither the element's lock nor its layer is consulted, and the stamp stays; only the
    // revision tells of the change.
    TouchElement (guid);
    FindMutable (guid)->userData = data;
    Changed ();
    return DbError::None;
}

// ---------------------------------------------------------------- attributes and stories

DbError ProjectDb::ReplaceAttributes (const Attributes& replacement)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    // The journal must take the old catalogue before it is moved out. For the same reason
    // `replacement` has to be a separate copy, not the reference from Attrs ().
    TouchAttributes ();
    Attributes before = std::move (attributes);
    attributes = replacement;
    Changed ();
    if (attributeListener)
        attributeListener (before, attributes);
    return DbError::None;
}

DbError ProjectDb::CreateStory (double elevation, const std::string& name)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    TouchStories ();
    Story story;
    // The list is in index order, so the last story has the highest index: after -1, 0, 1 comes 2.
    // The elevation does not affect the place.
    story.index = stories.empty () ? 0 : stories.back ().index + 1;
    story.level = elevation;
    story.name = name;
    stories.push_back (story);
    Changed ();
    return DbError::None;
}

// Stories stay numbered without gaps: those beyond the deleted one move one step
// towards story 0, and their elements with them.
DbError ProjectDb::DeleteStory (Int32 index)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (FindStory (index) == nullptr || stories.size () == 1)
        return DbError::BadIndex;
    // A story that still holds elements cannot go; the caller has to move or delete them first.
    for (const ProjectElement& e : elements)
        if (e.story == index)
            return DbError::ReferenceExists;
    // With stories -2 to 2, deleting 1 turns 2 into 1, and deleting -1 turns -2 into -1. Deleting
    // 0 counts as the upper side: 1 becomes 0 and 2 becomes 1, while the negative ones stay.
    Int32 step = index >= 0 ? -1 : 1;
    auto beyond = [&] (Int32 i) { return index >= 0 ? i > index : i < index; };
    TouchStories ();
    stories.erase (std::remove_if (stories.begin (), stories.end (), [&] (const Story& s) { return s.index == index; }),
                   stories.end ());
    for (Story& s : stories)
        if (beyond (s.index))
            s.index += step;
    // GUIDs are gathered first so that no element is changed while the store is being walked.
    std::vector<API_Guid> moved;
    for (const ProjectElement& e : elements)
        if (beyond (e.story))
            moved.push_back (e.guid);
    for (const API_Guid& g : moved) {
        TouchElement (g);
        ProjectElement* e = FindMutable (g);
        e->story += step;
        e->stamp = nextStamp++;
    }
    // The current story follows its number: with 2 current and 1 deleted it becomes 1. If the
    // deleted story was the current one, 0 is taken.
    if (beyond (currentStory) || currentStory == index)
        currentStory = currentStory == index ? 0 : currentStory + step;
    Changed ();
    return DbError::None;
}

DbError ProjectDb::ChangeStoryLevel (Int32 index, double elevation)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (FindStory (index) == nullptr)
        return DbError::BadIndex;
    TouchStories ();
    for (Story& s : stories)
        if (s.index == index)
            s.level = elevation;
    std::vector<API_Guid> onStory;
    for (const ProjectElement& e : elements)
        if (e.story == index)
            onStory.push_back (e.guid);
    // The elements' own data stays the same, but they stand on a story whose level moved, so new
    // stamps mark them as changed.
    for (const API_Guid& g : onStory) {
        TouchElement (g);
        FindMutable (g)->stamp = nextStamp++;
    }
    Changed ();
    return DbError::None;
}

DbError ProjectDb::RenameStory (Int32 index, const std::string& name)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (FindStory (index) == nullptr)
        return DbError::BadIndex;
    // A name moves nothing, so the elements keep their stamps, unlike in ChangeStoryLevel.
    TouchStories ();
    for (Story& s : stories)
        if (s.index == index)
            s.name = name;
    Changed ();
    return DbError::None;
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
    // The story comes from the current state even for a stored default. The layer is checked again
    // because it may have been removed since SetDefault; the first layer replaces it, or index 1
    // if there are none.
    element.story = currentStory;
    if (attributes.layers.Find (element.layer) == nullptr)
        element.layer = attributes.layers.IsEmpty () ? 1 : attributes.layers.All ().front ().index;
    // The roof tool gives a roof a building material, as the project file's loader does.
    if (type == API_RoofID && attributes.buildingMaterials.Find (element.roof.buildingMaterial) == nullptr &&
        !attributes.buildingMaterials.IsEmpty ())
        element.roof.buildingMaterial = attributes.buildingMaterials.All ().front ().index;
    return element;
}

void ProjectDb::SetDefault (const ProjectElement& element)
{
    ProjectElement stored = element;
    // Identity and per-element data are stripped, so an element made from the default gets its own
    // GUID and readable id in CreateElement.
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
    // The comparison includes the order, so the same elements in another order count as a change.
    // An unchanged selection ends here, which also keeps a listener that sets the same selection
    // again from calling itself endlessly.
    if (next == selection)
        return;
    selection = next;
    selected = std::unordered_set<API_Guid> (selection.begin (), selection.end ());
    SelectionChanged ();
}

void ProjectDb::AddToSelection (const std::vector<API_Guid>& guids)
{
    // New elements go to the end. Those already selected keep their place, as SetSelection drops
    // the repeats.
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
    // If none of the given elements was selected, `next` equals the selection and the listener is
    // not called.
    SetSelection (next);
}


ProjectDb& Project ()
{
    // Built at the first call and shared by every later one.
    static ProjectDb db;
    return db;
}

} // namespace host

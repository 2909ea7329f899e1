// The host's project database: elements keyed by GUID, attributes, stories, links,
// groups, the selection, tool defaults, and the undo journal. It knows nothing of the
// add-on interface: host/src/api translates its records and errors.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "project/ElementStore.hpp"
#include "project/LinkStore.hpp"
#include "project/ProjectTypes.hpp"

namespace host {

enum class DbError {
    None,
    BadId,              // no such element, group or attribute
    NeedsUndoScope,     // a change outside an undo step and outside a notification
    LockedLayer,
    HiddenLayer,
    NotEditable,        // the element is locked
    BadIndex,           // no such attribute or story index
    BadParameter,
    LinkExists,
    LinkNotExist,
    NoUserData,
    InvalidFloor,
    ReferenceExists
};

// A whole project as it is loaded and handed to the database.
struct ProjectState {
    std::vector<ProjectElement> elements;       // in creation order
    Attributes   attributes;
    std::vector<Story> stories;                 // in index order, without gaps
    std::vector<ElementLink> links;             // in creation order
    std::vector<Group> groups;
    WorkingUnits units;
};

enum class DrawOrder { BringToFront, BringForward, SendToBack, SendBackward };

class ProjectDb {
public:
    ProjectDb ();

    // ------------------------------------------------------------ whole project
    // An empty project: one story (index 0, level 0) and the default layer.
    void Clear ();
    // Takes a loaded project; the journal, selection and defaults start afresh.
    void Adopt (ProjectState state, std::vector<API_Guid> selection, Int32 currentStory, bool suspendGroups);
    // Grows with every change, undo and redo: a reader that caches (the 3D model) compares it.
    UInt64 Revision () const { return revision; }

    // ------------------------------------------------------------ reading
    const ProjectElement* Find (const API_Guid& guid) const;
    const ProjectElement* FindByFileId (const std::string& fileId) const;
    // In creation order.
    const ElementStore& Elements () const { return elements; }
    // The elements of a type, and those owned by an element, in creation order.
    std::vector<const ProjectElement*> ElementsOfType (API_ElemTypeID type) const { return elements.OfType (type); }
    std::vector<const ProjectElement*> ElementsOwnedBy (const API_Guid& owner) const { return elements.OwnedBy (owner); }
    const Attributes& Attrs () const { return attributes; }
    const std::vector<Story>& Stories () const { return stories; }
    const Story* FindStory (Int32 index) const;
    Int32 CurrentStory () const { return currentStory; }
    const WorkingUnits& Units () const { return units; }
    // In the order they were made.
    const LinkStore& Links () const { return links; }
    const std::vector<Group>& Groups () const { return groups; }
    const Group* FindGroup (const API_Guid& guid) const;
    const Group* FindGroupByFileId (const std::string& fileId) const;
    // Not locked, on a layer that is neither locked nor hidden.
    bool IsEditable (const ProjectElement& element) const;
    // Why a change of the element is refused (None when it is editable).
    DbError EditRefusal (const ProjectElement& element) const;

    // ------------------------------------------------------------ elements (need a write scope)
    // Adds the element: a GUID (unless it has one), a readable id (unless it has one) and a stamp.
    DbError CreateElement (ProjectElement& element);
    // Replaces the stored element of the same GUID; a new stamp. Type and GUID stay.
    DbError ReplaceElement (const ProjectElement& element);
    // Deletes the elements, the skylights of deleted roofs, their links, group memberships,
    // selection and observation. With groups not suspended, whole groups go.
    DbError DeleteElements (const std::vector<API_Guid>& guids, std::vector<ProjectElement>* deleted = nullptr);
    // Observation is the add-on's business, not a change of the project: no scope needed.
    DbError SetObserved (const API_Guid& guid, bool observed);
    DbError SetUserData (const API_Guid& guid, const UserData& data);
    // A GUID for a new element, unused in the project and the same in every run.
    API_Guid NewElementGuid ();
    std::string NewFileId (API_ElemTypeID type) const;
    // Binds an object or skylight to its library part once the host's libraries hold it:
    // not a change of the project, so no scope and no new stamp.
    void BindLibraryPart (const API_Guid& guid, Int32 libInd, const std::vector<ObjectParam>* params);
    // Elements owned by the given element (skylights of a roof, objects with that owner).
    std::vector<API_Guid> OwnedBy (const API_Guid& owner) const;

    // ------------------------------------------------------------ links
    DbError Link (const API_Guid& from, const API_Guid& to, UInt32 flags);
    DbError Unlink (const API_Guid& from, const API_Guid& to);
    // The elements linked from the element, in the order the links were made.
    std::vector<API_Guid> LinksFrom (const API_Guid& from) const;
    // The elements linked to the element, in the order the links were made.
    std::vector<API_Guid> LinksTo (const API_Guid& to) const;
    const ElementLink* FindLink (const API_Guid& from, const API_Guid& to) const;

    // ------------------------------------------------------------ groups
    // The group that holds the element or group directly, or null.
    const Group* GroupOf (const API_Guid& guid) const;
    // The outermost group that holds it, or the null GUID.
    API_Guid MainGroupOf (const API_Guid& guid) const;
    // Every element of a group, nested groups included.
    std::vector<API_Guid> ElementsOfGroup (const API_Guid& group) const;
    // The elements plus, unless groups are suspended, every element of their main groups.
    std::vector<API_Guid> WithWholeGroups (const std::vector<API_Guid>& guids) const;
    DbError GroupElements (const std::vector<API_Guid>& guids, API_Guid* newGroup = nullptr);
    // Dissolves the main group of each element, one level.
    DbError Ungroup (const std::vector<API_Guid>& guids);
    DbError SetLocked (const std::vector<API_Guid>& guids, bool locked);
    DbError ChangeDrawOrder (const std::vector<API_Guid>& guids, DrawOrder order);
    bool GroupsSuspended () const { return groupsSuspended; }
    void SuspendGroups (bool suspend) { groupsSuspended = suspend; }
    // Test interface: the settings dialog refuses parameter changes of the element, until
    // another project is opened.
    void RefuseParameterChanges (const API_Guid& guid) { refusedChanges.push_back (guid); }
    bool ParameterChangesRefused (const API_Guid& guid) const
    {
        return std::find (refusedChanges.begin (), refusedChanges.end (), guid) != refusedChanges.end ();
    }
    // Test interface: changes of the element (ACAPI_Element_Change) go through `allowed`
    // more times and are refused afterwards, until another project is opened.
    void RefuseElementChanges (const API_Guid& guid, Int32 allowed) { elementChangesLeft[guid] = allowed; }
    // Counts one change of the element; false when it is refused.
    bool TakeElementChange (const API_Guid& guid)
    {
        const auto left = elementChangesLeft.find (guid);
        if (left == elementChangesLeft.end ())
            return true;
        if (left->second <= 0)
            return false;
        --left->second;
        return true;
    }

    // ------------------------------------------------------------ attributes and stories
    // Replaces the attribute catalogue (the interface layer changes a copy).
    DbError ReplaceAttributes (const Attributes& attributes);
    void GoToStory (Int32 index) { currentStory = index; }
    DbError CreateStory (double elevation, const std::string& name);
    DbError DeleteStory (Int32 index);
    DbError ChangeStoryLevel (Int32 index, double elevation);
    DbError RenameStory (Int32 index, const std::string& name);

    // ------------------------------------------------------------ tool defaults (not undoable)
    ProjectElement DefaultOf (API_ElemTypeID type) const;
    void SetDefault (const ProjectElement& element);

    // ------------------------------------------------------------ selection (not undoable)
    const std::vector<API_Guid>& Selection () const { return selection; }
    // Replaces the selection; unknown elements are left out. Tells the listener when it changed.
    void SetSelection (const std::vector<API_Guid>& guids);
    void AddToSelection (const std::vector<API_Guid>& guids);
    void RemoveFromSelection (const std::vector<API_Guid>& guids);
    // Called after every change of the attribute catalogue (a change, undo, redo, a
    // rolled-back step) with the catalogue before and after it; not when a project is opened.
    void SetAttributeListener (std::function<void (const Attributes&, const Attributes&)> listener)
    {
        attributeListener = std::move (listener);
    }
    // Called after every change of the selection.
    void SetSelectionListener (std::function<void ()> listener) { selectionListener = std::move (listener); }
    // Tells the listener of the selection as it stands: the selection a project opened with
    // (Adopt takes it in silence, as the project's libraries are not there yet).
    void TellSelection () { SelectionChanged (); }

    // ------------------------------------------------------------ undo journal
    bool InWriteScope () const { return stepDepth > 0 || notificationDepth > 0; }
    // A step: changes between Begin and End are one undo step; End (false) rolls them back.
    // Steps nest: an inner step joins the outer one but rolls back alone.
    void BeginStep (const std::string& name);
    void EndStep (bool commit);
    bool InStep () const { return stepDepth > 0; }
    void EnterNotification () { ++notificationDepth; }
    void LeaveNotification () { --notificationDepth; }
    bool Undo ();
    bool Redo ();
    size_t UndoCount () const { return undoSteps.size (); }
    size_t RedoCount () const { return redoSteps.size (); }
    // Names of the undo steps, oldest first.
    std::vector<std::string> UndoNames () const;
    void ClearJournal ();

private:
    // What a step changed, as it was before: each element, link and part of the project
    // the step touched, taken at the first touch. Applying it undoes the step; an undo
    // step costs what the step changed, not what the project holds.
    struct StepChanges {
        struct ElementImage {
            bool existed = false;
            ElementStore::Order order = 0;
            ProjectElement element;
        };
        struct LinkImage {
            bool existed = false;
            LinkStore::Order order = 0;
            ElementLink link;
        };
        struct KeyHash {
            size_t operator() (const LinkStore::Key& key) const
            {
                const size_t a = std::hash<API_Guid> () (key.first);
                return a ^ (std::hash<API_Guid> () (key.second) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
            }
        };
        std::unordered_map<API_Guid, ElementImage> elements;
        std::unordered_map<LinkStore::Key, LinkImage, KeyHash> links;
        std::optional<std::vector<Group>> groups;
        std::optional<Attributes> attributes;
        std::optional<std::vector<Story>> stories;
    };
    struct JournalStep {
        std::string name;
        StepChanges changes;
    };

    ProjectElement* FindMutable (const API_Guid& guid);
    Group* FindGroupMutable (const API_Guid& guid);
    void Changed () { ++revision; }
    // Every change goes through these first: the step being recorded keeps the old state.
    void TouchElement (const API_Guid& guid);
    void TouchLink (const API_Guid& from, const API_Guid& to);
    void TouchGroups ();
    void TouchAttributes ();
    void TouchStories ();
    // Hands the record of a change where it belongs: the innermost open step; outside a
    // step, the newest undo and redo steps, which bring back the state they were taken from.
    template <typename Record>
    void ForEachRecorder (Record record);
    static void Merge (StepChanges& into, StepChanges&& from);
    // Puts back what the changes hold; `inverse` gets what they replaced.
    void Apply (StepChanges&& changes, StepChanges* inverse);
    void SelectionChanged ();
    void RemoveMember (const API_Guid& guid);
    void ReplaceMember (const API_Guid& guid, const API_Guid& by);
    std::vector<API_Guid> ExpandToGroupsIfNeeded (const std::vector<API_Guid>& guids) const;
    // Groups by GUID and readable id, and the group that holds each member: rebuilt
    // after a group goes, kept in step otherwise.
    void IndexGroups () const;
    void GroupsReordered () { groupIndexValid = false; }

    ElementStore elements;
    LinkStore links;
    std::vector<Group> groups;
    Attributes attributes;
    std::vector<Story> stories;
    WorkingUnits units;

    mutable bool groupIndexValid = false;
    mutable std::unordered_map<API_Guid, size_t> groupAt;
    mutable std::unordered_map<std::string, size_t> groupWithFileId;
    mutable std::unordered_map<API_Guid, size_t> groupHolding;

    UInt64 revision = 0;
    UInt32 nextStamp = 1;
    UInt64 guidCounter = 0;

    Int32 currentStory = 0;
    bool groupsSuspended = false;
    std::vector<API_Guid> refusedChanges;
    std::unordered_map<API_Guid, Int32> elementChangesLeft;
    std::vector<API_Guid> selection;
    std::unordered_set<API_Guid> selected;      // what `selection` holds, to look up
    std::function<void ()> selectionListener;
    std::function<void (const Attributes&, const Attributes&)> attributeListener;
    std::map<Int32, ProjectElement> defaults;

    int stepDepth = 0;
    int notificationDepth = 0;
    std::vector<StepChanges> openSteps;         // one per open step, innermost last
    std::vector<UInt64> stepRevisions;
    std::string stepName;
    std::vector<JournalStep> undoSteps;
    std::vector<JournalStep> redoSteps;
};

ProjectDb& Project ();

// The GUID the project file gives an element or group of that readable id, when it names none.
API_Guid GuidFromName (const std::string& name);

// The GUID of an attribute folder whose file names none: from the kind ("fill") and the path.
API_Guid FolderGuidFromPath (const std::string& kind, const std::vector<std::string>& path);

// Readable type names of the project file ("wall", "roof" ...); empty for other types.
const char* ElementTypeName (API_ElemTypeID type);
API_ElemTypeID ElementTypeFromName (const std::string& name);

} // namespace host

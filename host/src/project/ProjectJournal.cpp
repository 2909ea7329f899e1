// The project database's undo journal: each step keeps what it changed as it was before,
// so undo and redo put back only that.
#include "project/Project.hpp"

#include <algorithm>

namespace host {

// Chooses which journal entries must hear of a coming change. Inside a step that is the innermost
// open one, and EndStep passes its images outwards. With no step open, the newest undo and redo
// steps both take the image, so that going either way also takes the change back.
template <typename Record>
void ProjectDb::ForEachRecorder (Record record)
{
    if (!openSteps.empty ()) {
        record (openSteps.back ());
        return;
    }
    if (!undoSteps.empty ())
        record (undoSteps.back ().changes);
    if (!redoSteps.empty ())
        record (redoSteps.back ().changes);
}

// Must run before the element is changed, added or removed. The first image in a step wins,
// because undo needs the state from before the step and not one from its middle.
void ProjectDb::TouchElement (const API_Guid& guid)
{
    ForEachRecorder ([&] (StepChanges& changes) {
        if (changes.elements.count (guid) != 0)
            return;
        StepChanges::ElementImage image;
        // An element not found leaves existed false, and Apply then removes it. For one that is
        // found, the order is kept too, so Put can return it to its former place.
        if (const ProjectElement* e = elements.Find (guid)) {
            image.existed = true;
            image.order = elements.OrderOf (guid);
            image.element = *e;
        }
        changes.elements.emplace (guid, std::move (image));
    });
}

void ProjectDb::TouchLink (const API_Guid& from, const API_Guid& to)
{
    // The same scheme as for elements, keyed by both ends of the link.
    const LinkStore::Key key (from, to);
    ForEachRecorder ([&] (StepChanges& changes) {
        if (changes.links.count (key) != 0)
            return;
        StepChanges::LinkImage image;
        if (const ElementLink* l = links.Find (from, to)) {
            image.existed = true;
            image.order = links.OrderOf (from, to);
            image.link = *l;
        }
        changes.links.emplace (key, image);
    });
}

// Groups are kept as one copy of the whole list, not per group, and a recorder copies them just
// the first time. Attributes and stories follow the same pattern.
void ProjectDb::TouchGroups ()
{
    ForEachRecorder ([&] (StepChanges& changes) {
        if (!changes.groups)
            changes.groups = groups;
    });
}

void ProjectDb::TouchAttributes ()
{
    ForEachRecorder ([&] (StepChanges& changes) {
        if (!changes.attributes)
            changes.attributes = attributes;
    });
}

void ProjectDb::TouchStories ()
{
    ForEachRecorder ([&] (StepChanges& changes) {
        if (!changes.stories)
            changes.stories = stories;
    });
}

// What `into` holds was taken earlier, so it stays.
void ProjectDb::Merge (StepChanges& into, StepChanges&& from)
{
    // emplace leaves an existing key alone. If the outer step saw an element at draw index 3 and
    // the inner one saw it at 5, 3 remains, and undo goes back to the state before both.
    for (auto& entry : from.elements)
        into.elements.emplace (entry.first, std::move (entry.second));
    for (auto& entry : from.links)
        into.links.emplace (entry.first, entry.second);
    if (!into.groups && from.groups)
        into.groups = std::move (from.groups);
    if (!into.attributes && from.attributes)
        into.attributes = std::move (from.attributes);
    if (!into.stories && from.stories)
        into.stories = std::move (from.stories);
}

// Puts the images back into the project. With an inverse, the present state of each touched record
// is saved there first, which turns an undo step into its redo step and the reverse. Without one
// the changes are simply rolled back.
void ProjectDb::Apply (StepChanges&& changes, StepChanges* inverse)
{
    for (auto& [guid, image] : changes.elements) {
        if (inverse != nullptr) {
            StepChanges::ElementImage now;
            if (const ProjectElement* e = elements.Find (guid)) {
                now.existed = true;
                now.order = elements.OrderOf (guid);
                now.element = *e;
            }
            // Saved before Put or Remove below overwrites the present state.
            inverse->elements.emplace (guid, std::move (now));
        }
        if (image.existed)
            elements.Put (image.order, image.element);
        else
            elements.Remove (guid);
    }
    for (auto& [key, image] : changes.links) {
        if (inverse != nullptr) {
            StepChanges::LinkImage now;
            if (const ElementLink* l = links.Find (key.first, key.second)) {
                now.existed = true;
                now.order = links.OrderOf (key.first, key.second);
                now.link = *l;
            }
            inverse->links.emplace (key, now);
        }
        if (image.existed)
            links.Put (image.order, image.link);
        else
            links.Remove (key.first, key.second);
    }
    if (changes.groups) {
        if (inverse != nullptr)
            inverse->groups = std::move (groups);
        // The old list may just have been moved into the inverse. The index still describes that
        // list, so it is renewed straight after the replacement.
        groups = std::move (*changes.groups);
        GroupsReordered ();
    }
    Attributes attributesBefore;
    const bool attributesReplaced = changes.attributes.has_value ();
    if (attributesReplaced) {
        // The old attributes are needed twice, by the inverse and by the listener, so the inverse
        // gets a copy and not the moved value.
        attributesBefore = std::move (attributes);
        attributes = std::move (*changes.attributes);
        if (inverse != nullptr)
            inverse->attributes = attributesBefore;
    }
    if (changes.stories) {
        if (inverse != nullptr)
            inverse->stories = std::move (stories);
        stories = std::move (*changes.stories);
    }
    Changed ();
    // The listeners may call back into the database: everything is in place by now.
    if (attributesReplaced && attributeListener)
        attributeListener (attributesBefore, attributes);
    // Undoing the creation of an element, or redoing its deletion, can leave its guid in the
    // selection. Such guids are dropped, and the selected set is rebuilt to match the list.
    size_t before = selection.size ();
    selection.erase (std::remove_if (selection.begin (), selection.end (), [&] (const API_Guid& g) { return Find (g) == nullptr; }),
                     selection.end ());
    if (selection.size () != before) {
        selected = std::unordered_set<API_Guid> (selection.begin (), selection.end ());
        SelectionChanged ();
    }
}

// Steps nest. The outermost name is the one the journal shows. openSteps, stepRevisions and
// stepDepth grow together here and shrink together in EndStep, so each BeginStep needs its
// EndStep.
void ProjectDb::BeginStep (const std::string& name)
{
    if (stepDepth == 0)
        stepName = name;
    openSteps.emplace_back ();
    stepRevisions.push_back (revision);
    ++stepDepth;
}

void ProjectDb::EndStep (bool commit)
{
    // An EndStep without an open step does nothing.
    if (stepDepth == 0)
        return;
    --stepDepth;
    StepChanges changes = std::move (openSteps.back ());
    openSteps.pop_back ();
    UInt64 startRevision = stepRevisions.back ();
    stepRevisions.pop_back ();
    if (revision == startRevision) {
        // No change of the project, but maybe an observation: it stays, and undoing an
        // earlier step takes it back as it takes back everything since.
        if (!openSteps.empty ()) {
            Merge (openSteps.back (), std::move (changes));
            return;
        }
        // Both neighbours need the images, as in ForEachRecorder, so one gets a copy and the other
        // takes the original.
        if (!undoSteps.empty () && !redoSteps.empty ())
            Merge (redoSteps.back ().changes, StepChanges (changes));
        if (!undoSteps.empty ())
            Merge (undoSteps.back ().changes, std::move (changes));
        else if (!redoSteps.empty ())
            Merge (redoSteps.back ().changes, std::move (changes));
        return;
    }
    // A cancelled step is rolled back at once, at any depth, and gets no undo entry. The redo
    // steps stay, since the project is back in the state they start from.
    if (!commit) {
        Apply (std::move (changes), nullptr);
        return;
    }
    // A committed inner step joins the one around it, so two nested steps give one undo entry.
    if (stepDepth > 0) {
        Merge (openSteps.back (), std::move (changes));
        return;
    }
    undoSteps.push_back ({stepName, std::move (changes)});
    // Redo steps describe changes to a state that the new step has just replaced, so they are
    // dropped.
    redoSteps.clear ();
}

bool ProjectDb::Undo ()
{
    // Refused while a step is open, since that step's images belong to the present state.
    if (stepDepth > 0 || undoSteps.empty ())
        return false;
    JournalStep step = std::move (undoSteps.back ());
    undoSteps.pop_back ();
    // The redo entry is added empty under the same name, and Apply fills it with the state being
    // left.
    redoSteps.push_back ({step.name, StepChanges ()});
    Apply (std::move (step.changes), &redoSteps.back ().changes);
    return true;
}

// Mirror of Undo: the step moves back to undoSteps with the state that Apply finds now.
bool ProjectDb::Redo ()
{
    if (stepDepth > 0 || redoSteps.empty ())
        return false;
    JournalStep step = std::move (redoSteps.back ());
    redoSteps.pop_back ();
    undoSteps.push_back ({step.name, StepChanges ()});
    Apply (std::move (step.changes), &undoSteps.back ().changes);
    return true;
}

std::vector<std::string> ProjectDb::UndoNames () const
{
    // Oldest first: the last name is the step Undo would take next.
    std::vector<std::string> names;
    for (const JournalStep& s : undoSteps)
        names.push_back (s.name);
    return names;
}

// Open steps are left alone, so a step in progress can still be ended or rolled back.
void ProjectDb::ClearJournal ()
{
    undoSteps.clear ();
    redoSteps.clear ();
}

// Sets the library index of an element and, when params are given, replaces its parameters with
// them. An unknown guid is ignored. It neither touches the journal nor reports a change.
void ProjectDb::BindLibraryPart (const API_Guid& guid, Int32 libInd, const std::vector<ObjectParam>* params)
{
    ProjectElement* e = FindMutable (guid);
    if (e == nullptr)
        return;
    if (e->type == API_SkylightID) {
        e->skylight.libInd = libInd;
        return;
    }
    // Both values are read before bind overwrites them, because the journal images below are
    // compared with the object's state before binding.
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
    auto bindIn = [&] (StepChanges& changes) {
        const auto found = changes.elements.find (guid);
        if (found == changes.elements.end () || !found->second.existed)
            return;
        ProjectElement& other = found->second.element;
        // An image is bound just when it had the same index and was waiting alike. If the object
        // goes from index 0 to 4, an image with 0 becomes 4 too, while one with 2 was bound to
        // something else and stays.
        if (other.type == API_ObjectID && other.object.libInd == unbound &&
            (other.object.paramsFromPart || other.object.params.empty ()) == waited)
            bind (other.object);
    };
    // Images of this element can sit in open, undo and redo steps, so all three lists are
    // searched.
    for (StepChanges& s : openSteps)
        bindIn (s);
    for (JournalStep& j : undoSteps)
        bindIn (j.changes);
    for (JournalStep& j : redoSteps)
        bindIn (j.changes);
}

} // namespace host

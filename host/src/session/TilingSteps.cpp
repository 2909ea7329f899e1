#include "session/TilingSteps.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "api/Notifier.hpp"
#include "session/StepBounds.hpp"
#include "session/UserOperations.hpp"

namespace host {

namespace {

constexpr double DegreeInRadians = 3.14159265358979323846 / 180.0;

} // namespace

// A person drags an object (and turns or mirrors it on the way): one undo step, with the
// change event to its observers.
SessionAction MoveObjectStep (SessionStep& step)
{
    const ProjectElement& e = step.Element ("element");
    if (e.type != API_ObjectID)
        step.fields.Fail ("element", Named (e) + " is not an object");
    double d[3] = {0.0, 0.0, 0.0};
    if (const JsonValue* by = step.fields.Find ("by")) {
        if (!by->IsArray () || (by->Size () != 2 && by->Size () != 3))
            step.fields.Fail ("by", "expected a move [dx, dy] or [dx, dy, dz]");
        for (rapidjson::SizeType i = 0; i < by->Size (); ++i)
            d[i] = BoundedNumberOf (step.fields, (*by)[i], "by[" + std::to_string (i) + "]");
    }
    double rotate = 0.0;
    if (const JsonValue* r = step.fields.Find ("rotate"))
        rotate = BoundedNumberOf (step.fields, *r, "rotate");
    const bool mirror = step.fields.Bool ("mirror", false);
    const std::string refusal = Refusal (e);
    if (!refusal.empty ())
        step.Fail (refusal);
    ProjectElement moved = e;
    moved.object.pos.x += d[0];
    moved.object.pos.y += d[1];
    moved.object.level += d[2];
    moved.object.angle += rotate * DegreeInRadians;
    if (mirror)
        moved.object.reflected = !moved.object.reflected;
    const std::string beyond = FieldBeyondBound (moved);
    if (!beyond.empty ())
        step.fields.Fail ("by", "the move takes '" + beyond + "' " + BoundText () + " from the origin");
    return [&step, moved] () {
        const ProjectElement* now = Project ().Find (moved.guid);
        if (now == nullptr)
            step.Fail ("the object is gone");
        Project ().BeginStep ("Move");
        if (Project ().ReplaceElement (moved) != DbError::None) {
            Project ().EndStep (false);
            step.Fail ("the project refused the move");
        }
        const ProjectElement after = *Project ().Find (moved.guid);
        Notifications ().FireElementEvents (after, {{APINotifyElement_Edit, after}});
        Project ().EndStep (true);
    };
}

// A person deletes the elements (an element of a group brings its group unless groups
// are suspended): one undo step, with delete events to their observers.
SessionAction DeleteElementsStep (SessionStep& step)
{
    const JsonValue& list = step.fields.ArrayOf ("elements");
    if (list.Size () == 0)
        step.fields.Fail ("elements", "expected at least one element");
    std::vector<API_Guid> guids;
    for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
        const std::string path = "elements[" + std::to_string (i) + "]";
        const ProjectElement& e = step.ElementOf (list[i], path);
        const std::string refusal = Refusal (e);
        if (!refusal.empty ())
            step.fields.Fail (path, refusal);
        if (std::find (guids.begin (), guids.end (), e.guid) == guids.end ())
            guids.push_back (e.guid);
    }
    guids = Project ().WithWholeGroups (guids);
    for (const API_Guid& g : guids) {
        const ProjectElement* e = Project ().Find (g);
        const std::string refusal = e == nullptr ? std::string () : Refusal (*e);
        if (!refusal.empty ())
            step.Fail (refusal + " (it is grouped with the elements to delete)");
    }
    return [&step, guids] () {
        std::vector<ElementEvent> events;
        for (const API_Guid& g : guids) {
            const ProjectElement* e = Project ().Find (g);
            if (e == nullptr)
                continue;
            events.push_back ({APINotifyElement_Delete, *e});
            // A roof's skylights go with it.
            if (e->type == API_RoofID)
                for (const API_Guid& owned : Project ().OwnedBy (g))
                    if (const ProjectElement* s = Project ().Find (owned); s != nullptr && s->type == API_SkylightID)
                        events.push_back ({APINotifyElement_Delete, *s});
        }
        if (events.empty ())
            step.Fail ("the elements are gone");
        const ProjectElement subject = events.front ().element;
        Project ().BeginStep ("Delete");
        DbError err = DbError::None;
        Notifications ().FireElementEvents (subject, events, [&] () {
            std::vector<API_Guid> left;
            for (const API_Guid& g : guids)
                if (Project ().Find (g) != nullptr)
                    left.push_back (g);
            if (!left.empty ())
                err = Project ().DeleteElements (left);
        });
        Project ().EndStep (err == DbError::None);
        if (err != DbError::None)
            step.Fail ("the project refused the deletion");
    };
}

// A person goes to another story; no undo step.
SessionAction SwitchStoryStep (SessionStep& step)
{
    const Int32 index = step.fields.Integer ("story", -32768, 32767);
    if (Project ().FindStory (index) == nullptr)
        step.fields.Fail ("story", "there is no story " + std::to_string (index));
    return [index] () { Project ().GoToStory (index); };
}

// Test interface: from now on the host refuses parameter changes of the element (its
// settings dialog answers APIERR_REFUSEDCMD), as a host may for an element that another
// user holds. No undo step.
SessionAction RefuseChangesStep (SessionStep& step)
{
    const API_Guid guid = step.Element ("element").guid;
    return [guid] () { Project ().RefuseParameterChanges (guid); };
}

// Test interface: the host lets `after` more changes of the element through (0 unless
// given) and refuses the later ones (APIERR_REFUSEDCMD), as a host may once another user
// takes the element over. No undo step.
SessionAction RefuseElementChangesStep (SessionStep& step)
{
    const API_Guid guid = step.Element ("element").guid;
    const Int32 after = step.fields.Integer ("after", 0, 0, 1000);
    return [guid, after] () { Project ().RefuseElementChanges (guid, after); };
}

// A person turns group suspension on or off, so one element of a group can be picked
// alone; no undo step.
SessionAction SuspendGroupsStep (SessionStep& step)
{
    step.fields.Need ("on");
    const bool on = step.fields.Bool ("on", false);
    return [on] () { Project ().SuspendGroups (on); };
}

} // namespace host

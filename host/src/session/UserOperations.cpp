/*
 * Carries out a person's edits on the project, each as one undo step. An edit of an existing
 * element first asks Refusal, for roofs through EditableRoof, so a refused edit opens no step.
 * Then the change runs between BeginStep and EndStep: an error closes the step with false and
 * fills the error text, while success fires the element events and closes it with true. Deletion
 * differs, as the change itself runs inside the event call.
 */
#include "session/UserOperations.hpp"

#include "api/ElementRecords.hpp"
#include "api/Notifier.hpp"

namespace host {

std::string Named (const ProjectElement& e)
{
    return "element '" + e.fileId + "'";
}

std::string Refusal (const ProjectElement& e)
{
    switch (Project ().EditRefusal (e)) {
        case DbError::NotEditable: return Named (e) + " is locked";
        case DbError::LockedLayer: return Named (e) + " is on a locked layer";
        case DbError::HiddenLayer: return Named (e) + " is on a hidden layer";
        // Any other answer counts as no refusal, so the empty text means the edit may go on.
        default: return std::string ();
    }
}

namespace {

// Gives the project's own element, or null with the reason in error. On success error is emptied,
// so an old text in it does not survive. Callers here either copy the element or only test for
// null.
const ProjectElement* EditableRoof (const API_Guid& guid, std::string& error)
{
    const ProjectElement* e = Project ().Find (guid);
    if (e == nullptr) {
        error = "no such element";
        return nullptr;
    }
    if (e->type != API_RoofID) {
        error = Named (*e) + " is not a roof";
        return nullptr;
    }
    error = Refusal (*e);
    return error.empty () ? e : nullptr;
}

std::string Failure (DbError err)
{
    // The code shown is the API error that ToApiError maps to, not the DbError value.
    return "the project refused the change (code " + std::to_string (ToApiError (err)) + ")";
}

// One roof replaced by the user, with its skylights when they move along.
bool ReplaceAsUser (const std::string& stepName, const ProjectElement& roof, const std::vector<ProjectElement>& alongWith,
                    API_ElementDBEventID kind, std::string& error)
{
    Project ().BeginStep (stepName);
    std::vector<ElementEvent> events;
    DbError err = Project ().ReplaceElement (roof);
    // Stops at the first refusal; the skylights after it are not tried.
    for (size_t i = 0; err == DbError::None && i < alongWith.size (); ++i)
        err = Project ().ReplaceElement (alongWith[i]);
    if (err != DbError::None) {
        Project ().EndStep (false);
        error = Failure (err);
        return false;
    }
    // The events carry the elements as read back after all the replacements, the roof first and
    // its skylights after it, all with the same kind.
    events.push_back ({kind, *Project ().Find (roof.guid)});
    for (const ProjectElement& e : alongWith)
        events.push_back ({kind, *Project ().Find (e.guid)});
    // The step is still open while the observers run, so it must be closed only after this call.
    Notifications ().FireElementEvents (*Project ().Find (roof.guid), events);
    Project ().EndStep (true);
    return true;
}

} // namespace

// Works on copies only, so the caller can inspect or drop the plan without touching the project.
bool PlanRoofMove (const API_Guid& guid, double dx, double dy, double dz, RoofMove& move, std::string& error)
{
    const ProjectElement* roof = EditableRoof (guid, error);
    if (roof == nullptr)
        return false;
    move.roof = *roof;
    RoofData& r = move.roof.roof;
    r.outline.Move (dx, dy);
    r.pivot.Move (dx, dy);
    for (Point2& p : r.baseLine) {
        p.x += dx;
        p.y += dy;
    }
    // The model points hold their own heights, so dz goes to each of them as well as to the level:
    // with dz = 0.5 a level of 3.0 becomes 3.5 and a model point at z = 4.0 goes to 4.5.
    for (ModelFace& face : r.model)
        for (auto& contour : face.contours)
            for (Point3& p : contour) {
                p.x += dx;
                p.y += dy;
                p.z += dz;
            }
    r.level += dz;
    // A RoofMove that is used again must not keep the skylights of its earlier plan.
    move.skylights.clear ();
    for (const API_Guid& owned : Project ().OwnedBy (guid)) {
        ProjectElement s = *Project ().Find (owned);
        if (s.type != API_SkylightID)
            continue;
        // Only x and y follow the drag; dz is not added to the anchor.
        s.skylight.anchor.x += dx;
        s.skylight.anchor.y += dy;
        move.skylights.push_back (s);
    }
    return true;
}

bool MoveRoof (const RoofMove& move, std::string& error)
{
    // Asked again because the roof may have been locked or deleted since the plan was made.
    if (EditableRoof (move.roof.guid, error) == nullptr)
        return false;
    return ReplaceAsUser ("Move", move.roof, move.skylights, APINotifyElement_Edit, error);
}

bool MoveRoof (const API_Guid& guid, double dx, double dy, double dz, std::string& error)
{
    RoofMove move;
    // A failed plan ends here with its reason in error, and nothing is replaced.
    return PlanRoofMove (guid, dx, dy, dz, move, error) && MoveRoof (move, error);
}

bool ReshapeRoof (const ProjectElement& reshaped, std::string& error)
{
    if (EditableRoof (reshaped.guid, error) == nullptr)
        return false;
    // No skylights are passed along, so the roof is the only element replaced and the only one in
    // the events.
    return ReplaceAsUser ("Reshape", reshaped, {}, APINotifyElement_Edit, error);
}

bool ChangeRoof (const ProjectElement& changed, std::string& error)
{
    if (EditableRoof (changed.guid, error) == nullptr)
        return false;
    // Differs from a reshape in the step name and in the event kind, Change instead of Edit.
    return ReplaceAsUser ("Change Roof Settings", changed, {}, APINotifyElement_Change, error);
}

// The add-on hears of the deletion while the elements still exist (it may read them and
// their links); they are gone when it hears the end of the series.
bool DeleteRoof (const API_Guid& guid, std::string& error)
{
    const ProjectElement* roof = EditableRoof (guid, error);
    if (roof == nullptr)
        return false;
    // Copied because the roof is deleted during the event call that takes it as its subject.
    ProjectElement subject = *roof;
    std::vector<API_Guid> doomed = Project ().WithWholeGroups ({guid});
    for (const API_Guid& owned : Project ().OwnedBy (guid))
        if (Project ().Find (owned)->type == API_SkylightID)
            doomed.push_back (owned);
    std::vector<ElementEvent> events;
    // Every element is asked before the step opens, so one locked member of the group stops the
    // whole deletion. The events take copies here, while all the elements can still be found.
    for (const API_Guid& g : doomed) {
        const ProjectElement* e = Project ().Find (g);
        std::string refusal = Refusal (*e);
        if (!refusal.empty ()) {
            error = refusal;
            return false;
        }
        events.push_back ({APINotifyElement_Delete, *e});
    }
    Project ().BeginStep ("Delete");
    DbError err = DbError::None;
    Notifications ().FireElementEvents (subject, events, [&] () {
        // The handler may have deleted some of them already.
        std::vector<API_Guid> left;
        // If the roof and two skylights were doomed and a handler deleted one skylight, only the
        // other two are passed on. With none left, err stays None and the step counts as done.
        for (const API_Guid& g : doomed)
            if (Project ().Find (g) != nullptr)
                left.push_back (g);
        if (!left.empty ())
            err = Project ().DeleteElements (left);
    });
    if (err != DbError::None) {
        Project ().EndStep (false);
        error = Failure (err);
        return false;
    }
    Project ().EndStep (true);
    return true;
}

// The owner must already name an editable roof; the type is set here, whatever the caller put in
// it.
bool PlaceSkylight (ProjectElement& skylight, std::string& error)
{
    const ProjectElement* roof = EditableRoof (skylight.skylight.owner, error);
    if (roof == nullptr)
        return false;
    skylight.type = API_SkylightID;
    Project ().BeginStep ("Place Skylight");
    DbError err = Project ().CreateElement (skylight);
    if (err != DbError::None) {
        Project ().EndStep (false);
        error = Failure (err);
        return false;
    }
    // The new opening changes the roof's model too.
    std::vector<ElementEvent> events {{APINotifyElement_New, *Project ().Find (skylight.guid)},
                                      {APINotifyElement_Edit, *Project ().Find (skylight.skylight.owner)}};
    // The skylight is the subject of the notification; its roof appears only as the second event.
    Notifications ().FireElementEvents (*Project ().Find (skylight.guid), events);
    Project ().EndStep (true);
    return true;
}

bool PlaceObject (ProjectElement& object, std::string& error)
{
    object.type = API_ObjectID;
    Project ().BeginStep ("Place Object");
    DbError err = Project ().CreateElement (object);
    if (err != DbError::None) {
        Project ().EndStep (false);
        // A new object is not put to Refusal beforehand, so a locked layer shows up only as the
        // answer of CreateElement and gets its own wording here.
        error = err == DbError::LockedLayer ? "the layer of the object is locked" : Failure (err);
        return false;
    }
    const ProjectElement placed = *Project ().Find (object.guid);
    Notifications ().FireElementEvents (placed, {{APINotifyElement_New, placed}});
    Project ().EndStep (true);
    return true;
}

bool ChangeObject (const ProjectElement& changed, std::string& error)
{
    const ProjectElement* e = Project ().Find (changed.guid);
    if (e == nullptr || e->type != API_ObjectID) {
        // The null case is decided first, as Named reads the element.
        error = e == nullptr ? "no such element" : Named (*e) + " is not an object";
        return false;
    }
    error = Refusal (*e);
    if (!error.empty ())
        return false;
    Project ().BeginStep ("Change Object Settings");
    DbError err = Project ().ReplaceElement (changed);
    if (err != DbError::None) {
        Project ().EndStep (false);
        error = Failure (err);
        return false;
    }
    // Read back after the replacement, so the event shows the object as the project now holds it.
    const ProjectElement now = *Project ().Find (changed.guid);
    Notifications ().FireElementEvents (now, {{APINotifyElement_Change, now}});
    Project ().EndStep (true);
    return true;
}

// Opens no step and fires no events itself. On success error is left as it was, so callers must go
// by the result.
bool UndoStep (std::string& error)
{
    if (!Project ().Undo ()) {
        error = "there is nothing to undo";
        return false;
    }
    return true;
}

bool RedoStep (std::string& error)
{
    if (!Project ().Redo ()) {
        error = "there is nothing to redo";
        return false;
    }
    return true;
}

} // namespace host

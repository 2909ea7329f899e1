// What a person does to the project with the host's own tools: move, reshape, change
// or delete a roof, place a skylight or an object, change an object's parameters, undo, redo. Each is one undo step and sends the
// add-on its element events; each refuses what a person could not do (a locked roof).
#pragma once

#include <string>
#include <vector>

#include "project/Project.hpp"

namespace host {

// A move worked out before anything changes: the roof and its skylights where the drag
// puts them.
struct RoofMove {
    ProjectElement roof;
    std::vector<ProjectElement> skylights;
};
// False (with the reason) when a person could not drag the roof.
// "element 'R1'", as messages name an element.
std::string Named (const ProjectElement& e);
// Why a person could not touch the element (locked, on a locked or hidden layer), or empty.
std::string Refusal (const ProjectElement& e);

bool PlanRoofMove (const API_Guid& roof, double dx, double dy, double dz, RoofMove& move, std::string& error);
bool MoveRoof (const RoofMove& move, std::string& error);
bool MoveRoof (const API_Guid& roof, double dx, double dy, double dz, std::string& error);
// The roof as the user left it after dragging its corners (an edit) or after its
// settings dialog (a change).
bool ReshapeRoof (const ProjectElement& reshaped, std::string& error);
bool ChangeRoof (const ProjectElement& changed, std::string& error);
bool DeleteRoof (const API_Guid& roof, std::string& error);
// Places the skylight (its owner set to its roof); the GUID it got comes back in it.
bool PlaceSkylight (ProjectElement& skylight, std::string& error);
// Places an object with the object tool (its parameters as the settings gave them); the
// GUID it got comes back in it.
bool PlaceObject (ProjectElement& object, std::string& error);
// The object as the user left it in its settings dialog.
bool ChangeObject (const ProjectElement& changed, std::string& error);
bool UndoStep (std::string& error);
bool RedoStep (std::string& error);

} // namespace host

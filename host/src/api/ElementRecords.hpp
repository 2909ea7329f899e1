// Translation between the project's elements and the interface's element records,
// memos and parameter lists; and the bridge to the host's libraries for objects.
#pragma once

#include "ACAPinc.h"
#include "project/Project.hpp"

namespace host {

GSErrCode ToApiError (DbError error);

// The element as the interface's record. The record is cleared first.
void ToRecord (const ProjectElement& element, API_Element& record);
// The record's fields into the element; type, GUID, lock state, draw order and the
// polygons (they come with the memo) are not taken.
void FromRecord (const API_Element& record, ProjectElement& element);
// Applies a change mask: every byte of the record whose mask byte is non-zero.
void ApplyMask (const API_Element& values, const API_Element& mask, API_Element& target);

// Fills the memo's handles that the mask asks for; the caller frees them.
GSErrCode ToMemo (const ProjectElement& element, API_ElementMemo& memo, UInt64 mask);
// Takes the memo's parts that the mask names into the element.
GSErrCode FromMemo (const API_ElementMemo& memo, UInt64 mask, ProjectElement& element);
void DisposeMemo (API_ElementMemo& memo);

// Parameter lists: a handle of records, deep (array handles are duplicated); a record's
// value is an array handle as HoldsArrayHandle says. FreeParamHandle frees the handle.
API_AddParType** ParamsToHandle (const std::vector<ObjectParam>& params);
void HandleToParams (API_AddParType** handle, std::vector<ObjectParam>& params);

// Polygons of memos: coordinates counted from 1, contour ends in pends (pends[0] = 0).
GSErrCode PolygonFromHandles (API_Coord** coords, Int32** pends, API_PolyArc** parcs, Polygon& polygon);

// The library part of an object or skylight: its unique id and name for a library index,
// and the index for a unique id or name (0 when the host's libraries do not hold it).
bool LibraryPartOfIndex (Int32 libInd, std::string& unId, std::u16string& name);
Int32 LibraryIndexOf (const std::string& unId, const std::u16string& name);
// Binds an object or skylight loaded from a file to its library part once the part is
// loaded: sets its library index and, for an object whose file gave its parameters in
// short form or gave none, completes them from the part's defaults.
void BindLibraryPart (const API_Guid& guid);
// Binds every object and skylight that waits for its part; runs whenever the host's
// libraries load parts.
void BindWaitingObjects ();
// Whether an object still lacks its part's parameters (its part is not loaded).
bool AwaitsLibraryPart (const ObjectData& object);

// The default parameters of a loaded library part, as an object placed from it gets them.
bool DefaultParams (Int32 libInd, std::vector<ObjectParam>& params);
// Puts values given by name (as a file's short form reads them) into the parameters, each
// taking the type of the parameter of that name. False, with the name and the reason, when
// there is no such parameter or the value does not fit it; the list may then be half done.
bool SetParamValues (std::vector<ObjectParam>& params, const std::vector<ObjectParam>& given, std::string& name, std::string& reason);

// The neig kind of an element type and back.
API_NeigID NeigOfType (API_ElemTypeID type);
API_ElemTypeID TypeOfNeig (API_NeigID neig);

} // namespace host

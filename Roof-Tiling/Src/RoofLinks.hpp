// The links between a roof and the tile and ridge objects placed on it, and deleting
// one such object whatever its layer, lock and group.
#pragma once

#include "ACAPinc.h"

// The flag stored on a link between a roof and one of its objects: the object's kind.
enum LinkFlag : GSFlags {
    TileObjectLink  = 1,
    RidgeObjectLink = 2
};

// True, with the roof, when a roof is linked from the object with link kind 1 or 2.
bool GetLinkedRoof (API_Guid object, API_Guid& roof);

// Appends the roof's objects of that kind (linked both ways, the roof's link carrying the
// kind) to `objects`, which is not emptied first. True when `objects` is not empty.
bool GetLinkedRoofObjects (API_Guid roof, LinkFlag kind, GS::Array<API_Guid>& objects);

// Deletes the element alone: its locked or hidden layer is opened for the deletion and
// closed again, a locked element is unlocked, and groups are suspended meanwhile. The
// layer, the lock and the suspension are as they were when the deletion fails. True when
// the host deleted it.
bool DeleteElem (const API_Elem_Head* head);

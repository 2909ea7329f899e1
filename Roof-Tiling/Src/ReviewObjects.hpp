// The edge-review objects of a tiling run and the review-in-progress flag.
//
// One review object per joint group carries every edge of the group with its review
// code. It stands on the story that was active when it was placed (its home story); its
// level and the stored z of its edges count from that story's level, so that switching
// stories between placing and confirming changes nothing.
#pragma once

#include "ACAPinc.h"

// One placed review object: its joint group, where it stands and how many edges it carries.
struct DummyRecord {
    Int64     group;
    API_Coord origin;       // smallest x and y of the group's edge starts
    double    level;        // smallest z of those points less the home story's level
    Int64     edgeCount;
    API_Guid  guid;
    short     story;        // home story: the active one at placement
};

// The review objects of the current run: a count and a host handle of records.
struct Dummies_T {
    Int64    count;
    GSHandle records;
};

extern Dummies_T dummies;

// Set while the review palette is open: every menu command is refused meanwhile.
extern bool dummy_veglegesites_folyamatban;

// Frees the review records and forgets the roofs under review; the list is empty afterwards.
void FreeDummies ();

// Places one review object per joint group of `roofs` (a group without edges gets none)
// on the active story, records them in `dummies` and selects them. A failure is reported,
// deletes the review objects already placed, frees the records and gives false.
bool PlaceDummies ();

// Reads the review codes the person changed back into the planes' edge codes and deletes
// the review objects. False when a review object cannot be read, lost its placement
// (moved, turned, mirrored, put on another story), carries fewer rows than its edge
// count, matches no record or a record twice, or when a record has no object any more;
// false as well when the project holds no object at all. Without records, a project
// whose objects hold no review object gives true.
bool FinalizeDummies ();

// Deletes every review object of the project. False, reported, when an object cannot be
// read or the review objects cannot be deleted.
bool DeleteDummies ();

// The same, where no review is open, before a run or re-fit places its own: review objects
// found then belong to no open review (an undone confirmation or close brings them back
// without the palette), and the report window says that they were removed.
bool DeleteLeftoverDummies ();

// The edge-review objects of a tiling run and the review-in-progress flag.
#pragma once

#include "ACAPinc.h"

// One placed review object: its joint group, where it stands and how many edges it carries.
struct DummyRecord {
    Int64     group;
    API_Coord origin;       // smallest x and y of the group's edge starts
    double    level;        // smallest z of those points less the active story's level
    Int64     edgeCount;
    API_Guid  guid;
};

// The review objects of the current run: a count and a host handle of records.
struct Dummies_T {
    Int64    count;
    GSHandle records;
};

extern Dummies_T dummies;

// Set while the review palette is open: every menu command is refused meanwhile.
extern bool dummy_veglegesites_folyamatban;

// Frees the review records; the list is empty afterwards.
void FreeDummies ();

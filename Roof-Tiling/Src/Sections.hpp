// Wall and fill sections: every selected wall and fill becomes vertical sections,
// one per edge of its outline. After the edge classification the free and opening
// edges of the planes are split where section ends lie on them and re-coded where
// they lie along a section: against a wall (within its height) or along a fill.
#pragma once

#include "ACAPinc.h"

// One vertical section: a plan segment between two heights.
struct MySection {
    API_Coord begin;
    API_Coord end;
    double    bottom;
    double    top;
};
static_assert (sizeof (MySection) == 48, "a section record is 48 bytes");

// A list of sections in a host memory handle. Empty: count 0, no handle.
struct MySections {
    unsigned long count;
    GSHandle      sections;
};

// Sections of the selected walls (base level to base plus height) and of the
// selected fills (unbounded in height), filled by the run driver.
extern MySections wallSections;
extern MySections hatchSections;

// Height range of a fill section.
constexpr double HatchSectionBottom = -1e11;
constexpr double HatchSectionTop = 1e11;

void SectionConstruct (MySections* list);
void SectionDestruct (MySections* list);

// Appends one section; APIERR_MEMFULL leaves the list as it was.
GSErrCode SectionAppend (MySections* list, API_Coord begin, API_Coord end, double bottom, double top);

// Section k of the list (no check of k).
const MySection& SectionAt (const MySections& list, unsigned long k);

// A section adds at most this many vertices to one edge in one step of a pass:
// its two ends where they lie on the edge, or the edge's crossings of its bottom
// and top heights.
constexpr unsigned long MaxSplitsPerSection = 2;

// What a pass returns when an edge took more splits than its sections can give
// (the plan arithmetic failed, as with coordinates far beyond a building's
// extent): the planes are then unfit for use and the analysis has failed.
constexpr unsigned long SectionPassAborted = static_cast<unsigned long> (-1);

// The wall pass and the fill pass over every plane (walls first); both return
// the plane count, or SectionPassAborted.
unsigned long WallStatusAll ();
unsigned long HatchStatusAll ();

// One edge against every section of its list.
void WallFindJoint (unsigned int plane, unsigned int edge);
void HatchFindJoint (unsigned int plane, unsigned int edge);
void WallStatusOne (unsigned int plane, unsigned int edge);
void HatchStatusOne (unsigned int plane, unsigned int edge);

// Which side of the edge the section lies on: true when, seen from the edge's
// contour, the section's line lies down the fall of the plane. Every degenerate
// case (no third vertex, a flat plane, parallel lines, the crossing at the base
// point) fails.
bool SectionSideTest (unsigned int plane, unsigned int edge, const MySection& section);

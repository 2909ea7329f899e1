// The edge analysis of a tiling run, up to the review: the selected roofs become
// roof planes, the selected walls and fills become sections, every plane edge is
// classified and then passed against the walls and the fills.
#pragma once

#include <string>

#include "ACAPinc.h"

// Reads the selected roofs into planes and the selected walls and fills into
// sections, reporting failures as a tiling run does; false leaves both empty.
bool ReadSelectionForAnalysis ();

// Appends the sections of a wall's outline (each contour on its own) to wallSections,
// from its home story's level plus its bottom offset up by its height. A curved wall, or
// one whose story the story table does not hold, gives none.
GSErrCode AppendWallSections (const API_Element& wall);

// Reads the selection and classifies, reporting failures as a tiling run does.
// True when the planes are classified; planes and sections then stay for the
// caller, who empties them with EdgeAnalysisCleanUp. On failure they are empty.
bool RunEdgeAnalysis ();

// Empties the plane list and both section lists.
void EdgeAnalysisCleanUp ();

// The classified planes as text: per plane a line with its index, its roof and
// its joint group, then per vertex the edge that starts there with its end
// points (metres, 3 decimals) and its edge code; a closing vertex shows "closing".
std::string DescribeClassifiedPlanes ();

// Debug entry for a host without the tiling run: analyses the selection in one
// undo step, hands every line of the description (or nothing when the analysis
// failed) to writeLine, and empties the planes and sections again. True on success.
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_ClassifySelection (
    void (*writeLine) (const char* line, void* context), void* context);

// Debug entry for a host without the tiling run: reads the selected roofs into
// planes and hands over the description of every plane (see DescribePlanes).
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_ReadSelection (
    void (*writeLine) (const char* line, void* context), void* context);

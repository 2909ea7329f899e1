// The point input of an accessory: one clicked point for a single piece or a run of a
// given length, two for a run between them, each with a rectangle following the cursor
// on the remembered tile object's axis.
#pragma once

#include "ACAPinc.h"

// The input's points: the first click, the second projected on the tile object's axis,
// and the side of the second along the axis (+1.0 ahead, -1.0 behind).
extern API_Coord orig;
extern API_Coord orig2;
extern double direction;
extern API_RubberLineType rubberLine;

// One point; `orig` is set on success. The host's code of the input.
GSErrCode GetKiegPoint_Numerical ();
// Two points; `orig` is the first, and `orig2` and `direction` follow from the second
// one clicked. The code of the second input, or of the first when that failed.
GSErrCode GetKiegPoint_Graphical ();

// Feedback rectangles drawn while the cursor moves.
void RubberLine_FixRect (const API_RubberLineInfo* info);
void RubberLine_GraphicRect_1 (const API_RubberLineInfo* info);
void RubberLine_GraphicRect_2 (const API_RubberLineInfo* info);

// The end of a run from `start` towards `cursor` on an axis of direction `beta`: the
// cursor projected on the axis, and the signed length from the start to it (negative
// behind the start). `side` gets -1.0 behind, +1.0 otherwise.
double ProjectOnAxis (const API_Coord& start, const API_Coord& cursor, double beta, API_Coord& end, double& side);

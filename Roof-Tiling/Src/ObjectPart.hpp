// What the tile and ridge records share on the host side: finding their library part
// (loading the add-on's object library once when it is missing), recognising objects of
// that part, and reading, moving, creating and rewriting one object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ACAPinc.h"

namespace ObjectPart {

// Where an object stands: the fields a record keeps of the host's object element.
struct Placement {
    Int32     layer = 0;
    short     story = 0;
    double    angle = 0.0;
    double    level = 0.0;
    double    xRatio = 1.0;
    double    yRatio = 1.0;
    API_Coord pos = {0.0, 0.0};
};

// An element memo that is freed on every path.
class Memo {
public:
    Memo ();
    ~Memo ();
    Memo (const Memo&) = delete;
    Memo& operator= (const Memo&) = delete;

    API_ElementMemo memo;
};

// Searches the object part of that full identifier. When it is not among the host's
// libraries, adds the object library that lies beside the add-on and searches again.
// Failures are reported (library not added: alert; part still missing: error alert
// with the host's code) and give false.
bool Find (const char* unId, API_LibPart& libPart);

// Reads the element of that GUID. 0 when it is an object of the part with that short
// identifier; APIERR_BADID when it is not; the host's code when the element or its part
// cannot be read.
GSErrCode GetObjectOfPart (const API_Guid& guid, const char* shortGuid, API_Element& element);

// An object of the part, read whole: its element, its memo with every part, and how many
// of the memo's parameter records a look-up searches: the part's own count, never more
// than the memo holds.
GSErrCode ReadObject (const API_Guid& guid, const char* shortGuid, API_Element& element, Memo& memo, int& count);

Placement PlacementOfElement (const API_Element& element);

// The placement fields of a tile or ridge record, both ways.
template <class Record>
Placement PlacementOf (const Record& record)
{
    Placement placement;
    placement.layer = record.layer;
    placement.story = record.story;
    placement.angle = record.angle;
    placement.level = record.level;
    placement.xRatio = record.xRatio;
    placement.yRatio = record.yRatio;
    placement.pos = record.pos;
    return placement;
}

template <class Record>
void TakePlacement (const Placement& placement, Record& record)
{
    record.layer = placement.layer;
    record.story = placement.story;
    record.angle = placement.angle;
    record.level = placement.level;
    record.xRatio = placement.xRatio;
    record.yRatio = placement.yRatio;
    record.pos = placement.pos;
}

// The change mask of what a move writes: story, angle, level, sizes and position.
API_Element PlacementMask ();

// Moves the object (story, angle, level, sizes, position); no parameter is written.
GSErrCode Move (const API_Guid& guid, const char* shortGuid, const Placement& placement);

// Writes a record's parameters among the memo's first `count` records.
using ParamWriter = std::function<void (API_ElementMemo& memo, int count)>;

// Creates an object of the part from the object tool's defaults, the placement and the
// part's default parameters as the writer leaves them. `guid` gets the new object, or
// the null GUID when creating fails.
GSErrCode Create (const API_LibPart& part, const Placement& placement, const ParamWriter& write, bool undoable,
                  API_Guid& guid);

// Rewrites the parameters of an object of the part as the writer leaves them.
GSErrCode Rewrite (const API_Guid& guid, const char* shortGuid, const ParamWriter& write, bool undoable);

// Sets the memo's element ID text.
void SetIdText (API_ElementMemo& memo, const GS::UniString& id);

// The nearest int, halves away from zero; NaN gives 0, values beyond int are clamped.
int NearestInt (double value);

// Readers of one parameter among the memo's first `count` records.
// A missing number, flag or text leaves the value as it was.
void ReadNumber (const API_ElementMemo& memo, const char* name, int count, double& value);
void ReadFlag (const API_ElementMemo& memo, const char* name, int count, bool& value);
void ReadText (const API_ElementMemo& memo, const char* name, int count, std::string& value);
// A number taken to the nearest int; 0 when missing.
int ReadInteger (const API_ElementMemo& memo, const char* name, int count);
// Rows of a number or text array; empty when missing.
std::vector<std::vector<double>> ReadNumberRows (const API_ElementMemo& memo, const char* name, int count);
std::vector<std::vector<std::string>> ReadTextRows (const API_ElementMemo& memo, const char* name, int count);

} // namespace ObjectPart

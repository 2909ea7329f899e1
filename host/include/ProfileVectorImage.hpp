// The drawing of a complex profile: a list of records, of which hatches (record
// type 6) are the profile's parts. Coordinates are metres, y up, numbered from 1
// as the host's polygons are (entry 0 is unused).
#pragma once

#include "APIdefs_Base.h"

// Record types of a vector image.
enum VectorImageRecordType : Int32 {
    SyHatch = 6
};

// One part of a profile: a polygon filled with its building material's cut fill.
class HatchObject {
public:
    API_AttributeIndex     buildMatIdx;        // building material of the part
    Int16                  contPen = 1;        // pen of the outline
    bool                   core = false;       // the part belongs to the profile's core
    GS::Array<API_Coord>   coords;             // entry 0 unused; contours closed (last = first)
    GS::Array<Int32>       contourEnds;        // entry 0 is 0; one index per contour, the last coordinate of it
    GS::Array<API_PolyArc> arcs;               // arcs between vertices begIndex and endIndex

    HatchObject () : buildMatIdx (0) {}

    Int32 GetCoordCount () const { return static_cast<Int32> (coords.GetSize ()) - 1; }
};

class ProfileVectorImage {
public:
    struct Record {
        VectorImageRecordType type;
        HatchObject           hatch;
    };

    // Appends a hatch record.
    void AddHatch (const HatchObject& hatch) { records.Push ({SyHatch, hatch}); }
    UInt32 GetRecordCount () const { return records.GetSize (); }
    const Record& GetRecord (UInt32 i) const { return records[i]; }
    bool IsEmpty () const { return records.IsEmpty (); }

private:
    GS::Array<Record> records;
};

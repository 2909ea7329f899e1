// The project's working units as a page sees them: for lengths, areas, volumes and
// angles the host's unit type and the precision it shows them with.
#pragma once

#include <string>

#include "ACAPinc.h"

namespace vemrox {

struct WorkingUnit {
    Int32 type = -1;        // the host's unit type id
    Int16 precision = 0;    // the host's display precision for that unit

    WorkingUnit () = default;
    explicit WorkingUnit (Int32 type) : type (type) {}
    WorkingUnit (Int32 type, Int16 precision) : type (type), precision (precision) {}

    // {"type": int, "precision": int}
    template <typename Writer>
    void Serialize (Writer& writer) const
    {
        writer.StartObject ();
        writer.Key ("type");
        writer.Int (type);
        writer.Key ("precision");
        writer.Int (precision);
        writer.EndObject ();
    }
};

struct WorkingUnits {
    WorkingUnit length;
    WorkingUnit area;
    WorkingUnit volume;
    WorkingUnit angle;
    WorkingUnit generic {0, 2};

    WorkingUnits () = default;
    // Lengths in fractions of an inch take roundInch, other lengths their decimals;
    // angles shown to an accuracy take angleAccuracy, others their decimals. "generic"
    // is always type 0 with 2 decimals.
    explicit WorkingUnits (const API_WorkingUnitPrefs& prefs);

    // {"length": ..., "area": ..., "volume": ..., "angle": ..., "generic": ...}
    template <typename Writer>
    void Serialize (Writer& writer) const
    {
        writer.StartObject ();
        writer.Key ("length");
        length.Serialize (writer);
        writer.Key ("area");
        area.Serialize (writer);
        writer.Key ("volume");
        volume.Serialize (writer);
        writer.Key ("angle");
        angle.Serialize (writer);
        writer.Key ("generic");
        generic.Serialize (writer);
        writer.EndObject ();
    }
};

// The project's working units as the host's preferences give them; the host's code.
GSErrCode GetWorkingUnits (WorkingUnits& units);

// The indented JSON text of the units, as a page asking for them is answered.
std::string ToString (const WorkingUnits& units);

} // namespace vemrox

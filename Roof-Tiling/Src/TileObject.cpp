// Roof_GDL: one tile object in memory.
#include "TileObjects.hpp"

#include <cstring>
#include <vector>

#include "ObjectPart.hpp"
#include "libpart/MemoParams.hpp"

namespace {

namespace MP = vemrox::MP;
using namespace ObjectPart;

// One kind, four values and one second integer: 1 + 4 + 1 = 6 numbers per "acces" row, the layout
// SetAllMemoParam writes.
constexpr size_t AccessoryColumns = 6;

// The count a record keeps for "num" and "num_acc": negative counts are none.
size_t RowCount (int count)
{
    // Without the test a count of -1 would turn into the largest size_t in the cast.
    return count > 0 ? static_cast<size_t> (count) : 0;
}

// "nodes" and "stat": taken only when "num" agrees with the row count of both; a row of
// the wrong width is passed over.
GS::Array<TileNode> ReadNodes (const API_ElementMemo& memo, int count)
{
    GS::Array<TileNode> nodes;
    const size_t n = RowCount (ReadInteger (memo, "num", count));
    const std::vector<std::vector<double>> points = ReadNumberRows (memo, "nodes", count);
    const std::vector<std::vector<double>> codes = ReadNumberRows (memo, "stat", count);
    // All or nothing: "num" 4 with 4 points but 3 codes gives no nodes, since points and codes are
    // paired by row index and a missing row could shift every later pair. A count of 0 ends here
    // whatever the arrays hold.
    if (n == 0 || points.size () != n || codes.size () != n)
        return nodes;
    for (size_t i = 0; i < n; ++i) {
        // Passing over a row makes the result shorter than "num"; a later write stores the shorter
        // count, so the object agrees with itself again.
        if (points[i].size () != 2 || codes[i].size () != 1)
            continue;
        TileNode node;
        node.point = {points[i][0], points[i][1]};
        // Codes are kept in the object as floating-point numbers, hence the conversion back to an
        // integer.
        node.code = NearestInt (codes[i][0]);
        nodes.Push (node);
    }
    return nodes;
}

// "acces", "cod_acc" and "mat_acc": taken only when "num_acc" agrees with the row count
// of all three; a row of the wrong width is passed over.
GS::Array<Accessary> ReadAccessories (const API_ElementMemo& memo, int count)
{
    GS::Array<Accessary> accessories;
    const size_t n = RowCount (ReadInteger (memo, "num_acc", count));
    const std::vector<std::vector<double>> rows = ReadNumberRows (memo, "acces", count);
    const std::vector<std::vector<std::string>> codes = ReadTextRows (memo, "cod_acc", count);
    const std::vector<std::vector<std::string>> colours = ReadTextRows (memo, "mat_acc", count);
    if (n == 0 || rows.size () != n || codes.size () != n || colours.size () != n)
        return accessories;
    for (size_t i = 0; i < n; ++i) {
        // The widths are checked before any indexing: the code below reads columns 0 to 5 of the
        // row and the first text of the other two.
        if (rows[i].size () != AccessoryColumns || codes[i].size () != 1 || colours[i].size () != 1)
            continue;
        Accessary accessory;
        accessory.kind = NearestInt (rows[i][0]);
        // Column 0 is the kind, so values[0] to values[3] come from columns 1 to 4, and column 5
        // is left for the second integer.
        for (size_t k = 0; k < 4; ++k)
            accessory.values[k] = rows[i][k + 1];
        accessory.second = NearestInt (rows[i][5]);
        accessory.code = codes[i][0];
        accessory.colour = colours[i][0];
        accessories.Push (accessory);
    }
    return accessories;
}

} // namespace

Roof_GDL::Roof_GDL ()
{
    // API_LibPart is a plain host structure without a default value in the class, so it is zeroed
    // before the search fills it.
    std::memset (static_cast<void*> (&libPart), 0, sizeof libPart);
    found = ObjectPart::Find (tile_guid, libPart);
}

Roof_GDL::~Roof_GDL () = default;

// Nothing in the record changes until the object has been read without error, so after a failure
// it still holds its earlier values.
int Roof_GDL::SetDataByGuid (const API_Guid& guid)
{
    if (!found)
        return APIERR_NOLIB;
    API_Element element;
    Memo memo;
    int count = 0;
    const GSErrCode err = ObjectPart::ReadObject (guid, tile_guid_short, element, memo, count);
    if (err != NoError)
        return err;
    TakePlacement (PlacementOfElement (element), *this);

    const API_ElementMemo& m = memo.memo;
    ReadNumber (m, "alpha", count, alpha);
    ReadNumber (m, "surf", count, surf);
    ReadNumber (m, "ratart", count, ratart);
    ReadNumber (m, "vveszt", count, vveszt);
    ReadNumber (m, "pen1", count, pen1);
    ReadNumber (m, "tile_x", count, tile_x);
    ReadNumber (m, "tile_y", count, tile_y);
    ReadFlag (m, "vveszt_auto", count, vveszt_auto);
    ReadFlag (m, "modByAPI", count, modByAPI);
    ReadFlag (m, "bSolarTile", count, bSolarTile);
    ReadFlag (m, "illegal_foil", count, illegal_foil);
    ReadFlag (m, "pan", count, pan);
    ReadText (m, "hofogastip", count, hofogastip);
    ReadText (m, "foliatip", count, foliatip);
    ReadText (m, "fam", count, fam);
    ReadText (m, "typ", count, typ);
    ReadText (m, "color", count, color);
    ReadText (m, "fhf_col", count, fhf_col);
    ReadText (m, "mat_pan", count, mat_pan);
    ReadText (m, "mat_pan2", count, mat_pan2);
    ReadText (m, "mat_kfsz", count, mat_kfsz);
    ReadText (m, "coating", count, coating);
    tilerowid = ReadInteger (m, "tilerowid", count);
    // Both lists are replaced whole: when their counts disagree the record ends up with an empty
    // list, not with the nodes or accessories it held before.
    nodes = ReadNodes (m, count);
    accessories = ReadAccessories (m, count);
    // An element without an info string leaves the record's ID text as it was.
    if (m.elemInfoString != nullptr)
        id = *m.elemInfoString;
    return NoError;
}

// Works without the library part, so `found` is not tested here, unlike in the other operations.
int Roof_GDL::ChangeGDL (API_Guid& guid)
{
    return ObjectPart::Move (guid, tile_guid_short, PlacementOf (*this));
}

int Roof_GDL::CreateGDL (API_Guid& guid, bool undoable)
{
    // Cleared before the first return, so a missing part also leaves the caller with the null
    // GUID.
    guid = APINULLGuid;
    if (!found)
        return APIERR_NOLIB;
    // The lambda holds a bare pointer to this record, which must therefore stay alive until the
    // callback has run.
    return ObjectPart::Create (libPart, PlacementOf (*this), [this] (API_ElementMemo& memo, int count) { SetAllMemoParam (memo, count); },
                   undoable, guid);
}

// Every parameter is written, not only the changed ones. Load the record with SetDataByGuid first;
// otherwise its defaults, such as empty node and accessory lists, go over the object's own values.
int Roof_GDL::ModifyMemoParam (const API_Guid& guid, bool undoable)
{
    if (!found)
        return APIERR_NOLIB;
    return ObjectPart::Rewrite (guid, tile_guid_short, [this] (API_ElementMemo& memo, int count) { SetAllMemoParam (memo, count); },
                    undoable);
}

// Counterpart of SetDataByGuid: parameter names, row widths and column order must match on both
// sides, or the readers drop the rows.
void Roof_GDL::SetAllMemoParam (API_ElementMemo& memo, int count)
{
    // Each node adds one row to both lists, which keeps their lengths equal: 3 nodes give 3 rows
    // of two numbers, 3 rows of one code and "num" 3, just what ReadNodes demands.
    std::vector<std::vector<double>> points, codes;
    for (const TileNode& node : nodes) {
        points.push_back ({node.point.x, node.point.y});
        codes.push_back ({static_cast<double> (node.code)});
    }
    std::vector<std::vector<double>> rows;
    std::vector<std::vector<std::string>> accCodes, accColours;
    for (const Accessary& accessory : accessories) {
        // Same column order as ReadAccessories takes apart: kind, the four values, then the second
        // integer.
        rows.push_back ({static_cast<double> (accessory.kind), accessory.values[0], accessory.values[1], accessory.values[2],
                         accessory.values[3], static_cast<double> (accessory.second)});
        accCodes.push_back ({accessory.code});
        accColours.push_back ({accessory.colour});
    }

    MP::SetDoubleParamArray (memo, "nodes", count, points);
    MP::SetDoubleParamArray (memo, "stat", count, codes);
    MP::SetDoubleParam (memo, "alpha", count, alpha);
    // Taken from the list itself, so the count can't drift from the rows written above.
    MP::SetDoubleParam (memo, "num", count, static_cast<double> (nodes.GetSize ()));
    MP::SetDoubleParam (memo, "surf", count, surf);
    MP::SetDoubleParam (memo, "ratart", count, ratart);
    MP::SetDoubleParam (memo, "vveszt", count, vveszt);
    MP::SetBooleanParam (memo, "vveszt_auto", count, vveszt_auto);
    MP::SetDoubleParam (memo, "num_acc", count, static_cast<double> (accessories.GetSize ()));
    MP::SetDoubleParamArray (memo, "acces", count, rows);
    MP::SetStringParamArray (memo, "cod_acc", count, accCodes);
    MP::SetStringParamArray (memo, "mat_acc", count, accColours);
    MP::SetDoubleParam (memo, "pen1", count, pen1);
    MP::SetBooleanParam (memo, "modByAPI", count, modByAPI);
    MP::SetBooleanParam (memo, "bSolarTile", count, bSolarTile);
    MP::SetStringParam (memo, "hofogastip", count, hofogastip);
    MP::SetStringParam (memo, "foliatip", count, foliatip);
    MP::SetStringParam (memo, "fam", count, fam);
    MP::SetStringParam (memo, "typ", count, typ);
    MP::SetStringParam (memo, "color", count, color);
    MP::SetStringParam (memo, "fhf_col", count, fhf_col);
    MP::SetStringParam (memo, "mat_pan", count, mat_pan);
    MP::SetStringParam (memo, "mat_pan2", count, mat_pan2);
    MP::SetStringParam (memo, "mat_kfsz", count, mat_kfsz);
    MP::SetDoubleParam (memo, "tile_x", count, tile_x);
    MP::SetDoubleParam (memo, "tile_y", count, tile_y);
    MP::SetStringParam (memo, "coating", count, coating);
    MP::SetBooleanParam (memo, "illegal_foil", count, illegal_foil);
    MP::SetBooleanParam (memo, "pan", count, pan);
    MP::SetDoubleParam (memo, "tilerowid", count, static_cast<double> (tilerowid));
    SetIdText (memo, id);
}

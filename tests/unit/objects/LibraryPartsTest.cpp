// The object library beside the add-on holds the tile and ridge parts with every
// parameter the records and the placement read and write, each of the kind they expect.
#include "ObjectsFixture.hpp"

#include "libpart/LibraryPart.hpp"
#include "libpart/MemoParams.hpp"

namespace {

using namespace objtest;
namespace MP = vemrox::MP;

// Compares the parameters of the tile and ridge library parts with tables of names and kinds. Each
// test constructs a record, which finds its part, and hands the part's index with its table to
// ExpectParameters. That helper fetches the part's parameter list, looks up each name and lets
// HasKind judge the type and, for arrays, the column count. Parameters of the part that no table
// names are not looked at, so a part may hold more than is listed.
enum class Kind { Number, Flag, Text, NumberArray, TextArray };

struct Expected {
    const char* name;
    Kind kind;
    int columns;    // arrays only
};

const char* KindName (Kind kind)
{
    switch (kind) {
        case Kind::Number: return "number";
        case Kind::Flag: return "flag";
        case Kind::Text: return "text";
        case Kind::NumberArray: return "number array";
        case Kind::TextArray: return "text array";
    }
    return "?";
}

// Array and element type are tested together, so a number array does not pass as a plain number.
// Columns are compared with dim2; the row count is left open because it varies with the object.
// For single values columns is ignored, and the tables give 0.
bool HasKind (const API_AddParType& param, Kind kind, int columns)
{
    const bool array = MP::IsArrayParam (param);
    switch (kind) {
        case Kind::Number: return !array && MP::IsNumericParam (param);
        case Kind::Flag: return !array && MP::IsBooleanParam (param);
        case Kind::Text: return !array && MP::IsStringParam (param);
        case Kind::NumberArray: return array && MP::IsNumericParam (param) && param.dim2 == columns;
        case Kind::TextArray: return array && MP::IsStringParam (param) && param.dim2 == columns;
    }
    return false;
}

// Returns void because ASSERT_EQ needs that. A failed assertion leaves this helper but not the
// test that called it.
void ExpectParameters (Int32 libInd, const std::vector<Expected>& expected)
{
    double a = 0.0, b = 0.0;
    int count = 0;
    API_AddParType** params = nullptr;
    ASSERT_EQ (vemrox::LibraryPart::GetParameters (libInd, a, b, count, params), NoError);
    for (const Expected& e : expected) {
        const API_AddParType* found = nullptr;
        for (int i = 0; i < count; ++i) {
            if (std::strcmp ((*params)[i].name, e.name) == 0) {
                found = &(*params)[i];
                break;
            }
        }
        // Not an ASSERT, so one missing name does not hide the ones after it and the handle below
        // is still released. As the loop carries on, the null check that follows is needed before
        // found is read.
        EXPECT_NE (found, nullptr) << e.name;
        if (found != nullptr) {
            EXPECT_TRUE (HasKind (*found, e.kind, e.columns)) << e.name << " is no " << KindName (e.kind);
        }
    }
    // The handle filled by GetParameters belongs to this function. Entries found above point into
    // it, so it is released after the last of them is used.
    ACAPI_DisposeAddParHdl (&params);
}

TEST_F (ObjectRecords, TilePartHoldsEveryParameterOfItsKind)
{
    Roof_GDL tile;
    ASSERT_TRUE (tile.found);
    // Column counts follow how rows are read: nodes holds x and y, stat one code, and acces a
    // kind, four values and a closing number, six in all.
    ExpectParameters (tile.libPart.index, {
        {"nodes", Kind::NumberArray, 2}, {"stat", Kind::NumberArray, 1}, {"num", Kind::Number, 0},
        {"alpha", Kind::Number, 0}, {"surf", Kind::Number, 0}, {"ratart", Kind::Number, 0}, {"tszaru", Kind::Number, 0},
        {"vveszt", Kind::Number, 0}, {"vveszt_auto", Kind::Flag, 0}, {"num_acc", Kind::Number, 0},
        {"acces", Kind::NumberArray, 6}, {"cod_acc", Kind::TextArray, 1}, {"mat_acc", Kind::TextArray, 1},
        {"pen1", Kind::Number, 0}, {"modByAPI", Kind::Flag, 0}, {"illegal_foil", Kind::Flag, 0},
        {"bSolarTile", Kind::Flag, 0}, {"pan", Kind::Flag, 0}, {"auto_acc", Kind::Number, 0},
        {"hofogastip", Kind::Text, 0}, {"foliatip", Kind::Text, 0}, {"fam", Kind::Text, 0}, {"typ", Kind::Text, 0},
        {"color", Kind::Text, 0}, {"fhf_col", Kind::Text, 0}, {"mat_pan", Kind::Text, 0}, {"mat_pan2", Kind::Text, 0},
        {"mat_kfsz", Kind::Text, 0}, {"tile_x", Kind::Number, 0}, {"tile_y", Kind::Number, 0},
        {"coating", Kind::Text, 0}, {"tilerowid", Kind::Number, 0}, {"tond_tile3d", Kind::Text, 0},
    });
}

TEST_F (ObjectRecords, RidgePartHoldsEveryParameterOfItsKind)
{
    Ridge_GDL ridge;
    ASSERT_TRUE (ridge.found);
    ExpectParameters (ridge.libPart.index, {
        {"stat1", Kind::Number, 0}, {"stat2", Kind::Number, 0}, {"alpha", Kind::Number, 0}, {"A", Kind::Number, 0},
        {"ZZYZX", Kind::Number, 0}, {"coating", Kind::Text, 0}, {"ratart", Kind::Number, 0}, {"pen1", Kind::Number, 0},
        {"tile_x", Kind::Number, 0}, {"tile_y", Kind::Number, 0}, {"fam", Kind::Text, 0}, {"typ", Kind::Text, 0},
        {"gcolor", Kind::Text, 0}, {"gzcol", Kind::Text, 0}, {"gcstyp", Kind::Text, 0}, {"folia", Kind::Text, 0},
        {"hofogas", Kind::Text, 0}, {"tond_tile3d", Kind::Text, 0},
    });
}

} // namespace

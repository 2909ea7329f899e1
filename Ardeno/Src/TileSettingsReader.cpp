/*
 * Turns a placed library object back into page settings. RecogniseObject compares the unique ID of
 * the object's library part with those of the ridge and tile parts; ReadObjectSettings relies on
 * that answer, loads the memo and copies parameters by name into a DlgRes. The record is filled in
 * place and not reset first, so when several objects are read into one, a later object overwrites
 * just what it carries. Numbers bound for integer or flag fields go through TruncatedInteger,
 * because they arrive as doubles.
 */
#include "TileSettingsReader.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "ObjectPart.hpp"
#include "TileObjects.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/MemoParams.hpp"

namespace {

namespace MP = vemrox::MP;

constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double AngleDecimals = 1e10;
constexpr int64_t ShortLowest = -32768;
constexpr int64_t ShortHighest = 32767;
constexpr int64_t IntLowest = -2147483647 - 1;
constexpr int64_t IntHighest = 2147483647;

// A parameter missing from the object leaves the field as it was.
template <size_t N>
void ReadText (const API_ElementMemo& memo, const char* name, int count, char (&field)[N])
{
    std::string value;
    if (MP::GetStringParam (memo, name, count, value))
        CopyText (field, value);
}

bool ReadNumber (const API_ElementMemo& memo, const char* name, int count, double& value)
{
    return MP::GetDoubleParam (memo, name, count, value);
}

// "tszaru" is kept in hundredths; the nearest one, so 0.29 stays 29.
void ReadHundredths (const API_ElementMemo& memo, int count, int64_t& field)
{
    double value = 0.0;
    if (!ReadNumber (memo, "tszaru", count, value))
        return;
    // In doubles 0.29 * 100.0 is 28.999999999999996, which truncation alone would turn into 28.
    const double hundredths = std::round (value * 100.0);
    field = TruncatedInteger (hundredths, INT64_MIN / 2, INT64_MAX / 2);
}

// The field is 64 bits wide, but the value is held to the range of a short: 3.9 gives 3 and 40000
// gives 32767.
void ReadPen (const API_ElementMemo& memo, int count, int64_t& pen)
{
    double value = 0.0;
    if (ReadNumber (memo, "pen1", count, value))
        pen = TruncatedInteger (value, ShortLowest, ShortHighest);
}

// Fields that only ReadTile fills, such as the angle and the tile size, keep what was in `res`
// before.
void ReadRidge (const API_ElementMemo& memo, int count, DlgRes& res)
{
    res.mode = 2;
    ReadText (memo, "fam", count, res.familyCode);
    ReadText (memo, "gcolor", count, res.ridgeColor);
    ReadText (memo, "gcstyp", count, res.ridgeTypeCode);
    ReadNumber (memo, "ratart", count, res.ratart);
    ReadHundredths (memo, count, res.tszaru);
    ReadPen (memo, count, res.pen);
    ReadText (memo, "typ", count, res.bondCode);
    ReadText (memo, "coating", count, res.surface);
}

void ReadTile (const API_ElementMemo& memo, int count, DlgRes& res)
{
    res.mode = 1;
    // Shared by several reads below; each use is guarded by ReadNumber's result, so a value left
    // from an earlier parameter is not taken for a missing one.
    double value = 0.0;
    ReadText (memo, "fam", count, res.familyCode);
    ReadText (memo, "color", count, res.colorCode);
    ReadText (memo, "mat_pan", count, res.valleyColor);
    if (ReadNumber (memo, "pan", count, value))
        res.isValley = static_cast<int> (TruncatedInteger (value, IntLowest, IntHighest));
    ReadNumber (memo, "tile_x", count, res.tileWidth);
    ReadNumber (memo, "tile_y", count, res.tileHeight);
    ReadPen (memo, count, res.pen);
    ReadNumber (memo, "ratart", count, res.ratart);
    ReadText (memo, "foliatip", count, res.foilCode);
    // The object holds the plane's slope in radians; the page and limitAngle work in degrees.
    // Rounded to the page's 10 decimals: the page's writer cuts, and 45 degrees converted
    // back is 44.99999999999999, which it would show as 44.9999999999.
    if (ReadNumber (memo, "alpha", count, value))
        res.angle = std::round (value * DegreesPerRadian * AngleDecimals) / AngleDecimals;
    ReadHundredths (memo, count, res.tszaru);
    if (ReadNumber (memo, "auto_acc", count, value))
        res.autoAccessories = static_cast<int> (TruncatedInteger (value, IntLowest, IntHighest));
    ReadText (memo, "typ", count, res.bondCode);
    // Truncation comes before the test, so 1 sets the flag while 0.9 and negative numbers clear
    // it.
    if (ReadNumber (memo, "bSolarTile", count, value))
        res.isVistal = TruncatedInteger (value, ShortLowest, ShortHighest) > 0;
    ReadText (memo, "hofogastip", count, res.snowProtectionCode);
    ReadText (memo, "coating", count, res.surface);
}

} // namespace

// NaN has to be caught first: it fails both comparisons and would reach the cast, where its
// conversion is undefined. The bounds are tested before the cast for the same reason. With the
// bounds of a short, -3.7 gives -3 and 40000 gives 32767.
int64_t TruncatedInteger (double value, int64_t lowest, int64_t highest)
{
    if (std::isnan (value))
        return 0;
    if (value <= static_cast<double> (lowest))
        return lowest;
    if (value >= static_cast<double> (highest))
        return highest;
    return static_cast<int64_t> (value);
}

SettingsObject RecogniseObject (const API_Element& element)
{
    if (element.header.type.typeID != API_ObjectID)
        return SettingsObject::Other;
    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof part);
    part.index = element.object.libInd;
    const GSErrCode err = vemrox::LibraryManager::GetLibraryPart (part, false);
    // Freed before the error is tested, so that both outcomes release it; the memset above makes
    // it null if the call never set it, and deleting null does nothing.
    delete part.location;
    if (err != NoError)
        return SettingsObject::Other;
    if (IsPartOf (part.ownUnID, ridge_guid_short))
        return SettingsObject::Ridge;
    if (IsPartOf (part.ownUnID, tile_guid_short))
        return SettingsObject::Tile;
    return SettingsObject::Other;
}

// `kind` must come from RecogniseObject for the same object, as it is not checked again here. For
// Other, `res` stays untouched, its mode included.
void ReadObjectSettings (const API_Guid& guid, SettingsObject kind, DlgRes& res)
{
    if (kind == SettingsObject::Other)
        return;
    ObjectPart::Memo memo;
    // An unreadable memo holds no parameters: the fields keep their values.
    ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_All);
    const int count = MP::GetParamsCount (memo.memo.params);
    if (kind == SettingsObject::Ridge)
        ReadRidge (memo.memo, count, res);
    else
        ReadTile (memo.memo, count, res);
}

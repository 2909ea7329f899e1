// The attribute records copy what they keep out of the host's records: names, flag bits,
// counted items limited by what the host's blocks hold, and pens read by index.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AttributeHeads.hpp"
#include "TestHost.hpp"
#include "attributes/AttributeRecords.hpp"
#include "support/HostTablePatch.hpp"

namespace {

using namespace vemrox::Attribute;

// ResetHost runs on both sides of each test. gtest calls TearDown even after a fatal assertion, so
// host state changed by one test is reset before the next one starts.
class AttributeRecords : public ::testing::Test {
protected:
    void SetUp () override { testhost::ResetHost (); }
    void TearDown () override { testhost::ResetHost (); }
};

API_Attr_Head Head (API_AttrTypeID type, Int32 index, const char* name, UInt32 flags = 0)
{
    return attributetest::MakeHead (type, index, name, flags);
}

// Pens 1 to 10 are read; every other index fails.
GSErrCode TenPens (API_Pen* pen)
{
    // The early return leaves the pen as the caller filled it, so a record built on an unreadable
    // index has to supply its own fallback colour.
    if (pen->index < 1 || pen->index > 10)
        return APIERR_BADINDEX;
    // Red encodes the index, so a test can tell which pen was read: pen 5 gives 0.5 and pen 10
    // gives 1.0.
    pen->rgb = {pen->index / 10.0, 0.0, 0.0};
    pen->width = 0.1 * pen->index;
    return NoError;
}

TEST_F (AttributeRecords, HeadNamesFollowLayerOneAndTheUnicodeName)
{
    // For layer 1 the name in the head is ignored and a fixed name comes back.
    EXPECT_EQ (NameFromHead (Head (API_LayerID, 1, "Bottom")).ToCStr ().Get (), std::string ("ArchiCAD"));
    EXPECT_EQ (NameFromHead (Head (API_LayerID, 2, "Dach")).ToCStr ().Get (), std::string ("Dach"));
    // The same index on a fill keeps its own name, so the substitution depends on type and index
    // together.
    EXPECT_EQ (NameFromHead (Head (API_FilltypeID, 1, "Solid")).ToCStr ().Get (), std::string ("Solid"));
    GS::UniString full = GS::UniString::FromUTF8 ("Dach \xE5\xB1\x8B\xE6\xA0\xB9");
    API_Attr_Head withUnicode = Head (API_LayerID, 1, "cut");
    // The head only points at the string, so the local must outlive the call. The index is 1
    // again, which shows that the Unicode name wins over both the fixed layer name and the plain
    // "cut".
    withUnicode.uniStringNamePtr = &full;
    EXPECT_EQ (NameFromHead (withUnicode), full);

    // Built from a GUID alone, a head has no host record to copy from and takes the defaults
    // checked below.
    const AttributeHead fromGuid (APIGuidFromString ("6A1B0C2D-0000-4000-8000-000000000001"));
    EXPECT_EQ (fromGuid.index.ToInt32_Deprecated (), 0);
    EXPECT_EQ (fromGuid.typeID, API_ZombieAttrID);
    EXPECT_TRUE (fromGuid.name.IsEmpty ());
}

TEST_F (AttributeRecords, LayerFlagsAreReadBitByBit)
{
    API_LayerType layer;
    // Zeroing has to come before the head is assigned, or it would wipe the head again.
    std::memset (static_cast<void*> (&layer), 0, sizeof (layer));
    layer.head = Head (API_LayerID, 2, "Roof", APILay_Locked | APILay_ForceToWire);
    layer.conClassId = 7;
    const Layer record (layer);
    // Neither flag set above mentions visibility, so visible must come from the absence of a bit.
    EXPECT_TRUE (record.visible);
    EXPECT_TRUE (record.locked);
    EXPECT_TRUE (record.forceWired);
    EXPECT_EQ (record.conClassId, 7);
    // The raw word is kept beside the decoded booleans: 0x02 for locked and 0x10 for wire give
    // 0x12.
    EXPECT_EQ (record.flags, 0x12);
}

TEST_F (AttributeRecords, PenDescriptionsAreCutOnACharacterBoundary)
{
    API_Pen pen;
    std::memset (static_cast<void*> (&pen), 0, sizeof (pen));
    pen.index = 5;
    // 126 ASCII bytes, then a two-byte character that straddles the 127-byte limit.
    std::memset (pen.description, 'a', 126);
    pen.description[126] = '\xC3';
    // A plain cut after 127 bytes would keep 0xC3 without its second byte, which is invalid UTF-8.
    // The whole character goes instead, leaving 126 bytes.
    pen.description[127] = '\xA4';
    const Pen cut (pen);
    EXPECT_EQ (std::strlen (cut.description), 126u);

    // All 128 bytes are now set and none is a terminator. A length of 127 shows that the record
    // limits the copy and ends the string itself.
    std::memset (pen.description, 'b', 128);
    const Pen full (pen);
    EXPECT_EQ (std::strlen (full.description), 127u);
}

TEST_F (AttributeRecords, LineTypeItemsStopAtTheCountAndAtTheBlock)
{
    API_LinetypeType linetype;
    std::memset (static_cast<void*> (&linetype), 0, sizeof (linetype));
    linetype.head = Head (API_LinetypeID, 3, "Dashed");
    linetype.type = APILine_DashedLine;
    API_AttributeDef definition;
    std::memset (static_cast<void*> (&definition), 0, sizeof (definition));
    // The block holds four items, while nItems below claims other counts. It is freed at the end
    // of the test, after the last record that reads it.
    definition.ltype_dashItems = attributetest::MakeHandle<API_DashItems> ({{1, 1}, {2, 2}, {3, 3}, {4, 4}});

    struct Case { Int32 count; size_t kept; };
    // The kept number is the smaller of count and block size, and never below zero: 9 asked of 4
    // gives 4, and -2 gives 0.
    for (const Case c : {Case {3, 3}, Case {9, 4}, Case {0, 0}, Case {-2, 0}}) {
        linetype.nItems = c.count;
        const Linetype record (linetype, definition, nullptr);
        // A definition counts as present even when no item is kept from it.
        EXPECT_TRUE (record.hasDefinition);
        EXPECT_EQ (record.dashItems.GetSize (), c.kept) << c.count;
        EXPECT_TRUE (record.lineItems.IsEmpty ());
    }
    // A solid line keeps no items; a symbol line with no block keeps none.
    linetype.nItems = 3;
    // The dash block and a count of 3 are still there, so the empty result comes from the line
    // type alone.
    linetype.type = APILine_SolidLine;
    EXPECT_TRUE (Linetype (linetype, definition, nullptr).dashItems.IsEmpty ());
    // The zeroed definition has no block for symbol items, so a count of 3 must not lead to a read
    // through a null handle.
    linetype.type = APILine_SymbolLine;
    EXPECT_TRUE (Linetype (linetype, definition, nullptr).lineItems.IsEmpty ());
    attributetest::KillHandle (definition.ltype_dashItems);
}

TEST_F (AttributeRecords, CompositesKeepTheirSkinsAndOneLineMore)
{
    testhost::HostTablePatch patch;
    // Composite records read their pens through the host table, so the replacement must be applied
    // before the first record is built.
    patch.Table ().ACAPI_Attribute_GetPen = TenPens;
    patch.Apply ();

    API_CompWallType composite;
    std::memset (static_cast<void*> (&composite), 0, sizeof (composite));
    composite.head = Head (API_CompWallID, 4, "Wall", APICWall_ForWall | APICWall_ForRoof);
    composite.totalThick = 0.6;
    API_AttributeDefExt definition;
    std::memset (static_cast<void*> (&definition), 0, sizeof (definition));
    // Only the flag word exactly 2 is a core skin: 2 | 0x20 is not.
    definition.cwall_compItems = attributetest::MakeHandle<API_CWallComponent> ({
        {API_AttributeIndex (1), 0.1, 3, 0x0002},
        {API_AttributeIndex (1), 0.2, 4, 0x0022},
        {API_AttributeIndex (1), 0.3, 99, 0x0020}});
    // Three skins have four boundary lines. Each line carries its own pen number, so lines[3] can
    // be recognised by pen 4.
    definition.cwall_compLItems = attributetest::MakeHandle<API_CWallLineComponent> ({
        {API_AttributeIndex (1), 1}, {API_AttributeIndex (1), 2}, {API_AttributeIndex (1), 3}, {API_AttributeIndex (1), 4}});

    struct Case { Int16 nComps; size_t skins; size_t lines; double core; };
    // Lines are limited to nComps + 1 and to the block: 3 gives 4, 0 gives 1, and 7 asks for 8 but
    // gets 4. A count of -1 gives none.
    for (const Case c : {Case {3, 3, 4, 0.1}, Case {0, 0, 1, 0.0}, Case {7, 3, 4, 0.1}, Case {-1, 0, 0, 0.0}}) {
        composite.nComps = c.nComps;
        const Composite record (composite, definition, nullptr);
        EXPECT_EQ (record.skins.GetSize (), c.skins) << c.nComps;
        EXPECT_EQ (record.lines.GetSize (), c.lines) << c.nComps;
        // With three skins the core is 0.1 and not 0.3, because the 0.2 skin flagged 0x0022 is not
        // counted.
        EXPECT_DOUBLE_EQ (record.coreThick, c.core) << c.nComps;
    }
    composite.nComps = 3;
    const Composite record (composite, definition, nullptr);
    EXPECT_TRUE (record.forWall && record.forRoof && !record.forSlab && !record.forShell);
    EXPECT_EQ (record.skins[0].kind, SkinCore);
    EXPECT_EQ (record.skins[1].kind, SkinOther);
    EXPECT_EQ (record.skins[2].kind, SkinFinish);
    EXPECT_EQ (record.skins[1].framePen.index, 4);
    EXPECT_EQ (record.skins[2].framePen.index, 0);    // pen 99 cannot be read: the default pen
    EXPECT_EQ (record.lines[3].pen.index, 4);

    // The header still says three skins, but without a definition there is nothing to read them
    // from, so the lists stay empty.
    const Composite bare (composite);
    EXPECT_FALSE (bare.hasDefinition);
    EXPECT_TRUE (bare.skins.IsEmpty () && bare.lines.IsEmpty ());
    EXPECT_EQ (bare.coreThick, 0.0);
    attributetest::KillHandle (definition.cwall_compItems);
    attributetest::KillHandle (definition.cwall_compLItems);
}

TEST_F (AttributeRecords, UnreadablePensOfACutFillDrawBlackOnWhite)
{
    testhost::HostTablePatch patch;
    patch.Table ().ACAPI_Attribute_GetPen = TenPens;
    patch.Apply ();

    // The foreground pen comes before the background pen: 5 / 10 is 0.5 and 10 / 10 is 1.0.
    const FillItemWithColor readable (API_AttributeIndex (1), 5, 10, nullptr);
    EXPECT_DOUBLE_EQ (readable.colors.foregroundPen.rgb.f_red, 0.5);
    EXPECT_DOUBLE_EQ (readable.colors.backgroundPen.rgb.f_red, 1.0);

    const FillItemWithColor unreadable (API_AttributeIndex (1), 50, 60, nullptr);
    // The requested index survives although the pen could not be read, unlike a composite skin's
    // pen, which falls back to index 0.
    EXPECT_EQ (unreadable.colors.foregroundPen.index, 50);
    EXPECT_DOUBLE_EQ (unreadable.colors.foregroundPen.rgb.f_red, 0.0);
    EXPECT_DOUBLE_EQ (unreadable.colors.backgroundPen.rgb.f_red, 1.0);
    // Green tells white apart from pen 10, whose red is 1.0 as well but whose green is 0.
    EXPECT_DOUBLE_EQ (unreadable.colors.backgroundPen.rgb.f_green, 1.0);
}

TEST_F (AttributeRecords, ProfilesWithoutADrawingStayBare)
{
    API_ProfileAttrType profile;
    std::memset (static_cast<void*> (&profile), 0, sizeof (profile));
    profile.head = Head (API_ProfileID, 1, "Post");
    API_AttributeDefExt definition;
    // Zeroing also leaves the vector image pointer null, which is the case of a profile without a
    // drawing.
    std::memset (static_cast<void*> (&definition), 0, sizeof (definition));
    const Profile bare (profile, definition, nullptr);
    EXPECT_FALSE (bare.hasDefinition);
    EXPECT_EQ (bare.width, 0.0);
    EXPECT_EQ (bare.height, 0.0);

    // An arch: a 0.2 wide base and a half circle on top of a 0.1 high box.
    ProfileVectorImage image;
    HatchObject hatch;
    hatch.core = true;
    // Entry 0 is a placeholder, so the contour runs from 1 to 5 and its last point repeats the
    // first. contourEnds follows the same numbering, with 0 before the first contour.
    hatch.coords = {{0, 0}, {-0.1, 0}, {0.1, 0}, {0.1, 0.1}, {-0.1, 0.1}, {-0.1, 0}};
    hatch.contourEnds = {0, 5};
    // The arc runs from point 3 at (0.1, 0.1) to point 4 at (-0.1, 0.1), a half turn of radius 0.1
    // around (0, 0.1). Its top is at 0.2, while the points alone would give a height of 0.1.
    hatch.arcs = {{3, 4, 3.14159265358979323846}};
    image.AddHatch (hatch);
    // The definition borrows the local image, so the image must stay alive while the record is
    // built.
    definition.profile_vectorImageItems = &image;
    const Profile arch (profile, definition, nullptr);
    EXPECT_TRUE (arch.hasDefinition);
    EXPECT_TRUE (arch.hasCore);
    EXPECT_NEAR (arch.width, 0.2, 1e-12);
    EXPECT_NEAR (arch.height, 0.2, 1e-12);
}

} // namespace

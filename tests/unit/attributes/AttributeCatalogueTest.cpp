// Reading the attribute catalogue against the real host: type numbers, the pen table, line
// types whose definition cannot be read, kept icon requests, and the folder walk over
// host folder functions swapped for trees the host could not hold (cycles, deep chains,
// failing reads).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Location.hpp"
#include "TestHost.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"
#include "support/HostTablePatch.hpp"

namespace {

using namespace vemrox::Attribute;

// Three line types and two surface materials. The tests count on these numbers and this order:
// "Dashed B" has to keep index 2, because SecondDefinitionUnreadable picks its line type by that
// index, and "Clay" has to come before "Glass".
const char* const catalogueProject = R"({
    "format": "ardeno-project", "version": 1,
    "lineTypes": [ { "name": "Solid A", "index": 1 }, { "name": "Dashed B", "index": 2 },
                   { "name": "Solid C", "index": 3 } ],
    "surfaceMaterials": [ { "name": "Clay", "texture": "clay.jpg" }, { "name": "Glass" } ]
})";

// Loads the same small project before each test. The ASSERT_TRUE in SetUp is fatal, so a project
// text that does not load stops the test there with the loader's message instead of failing later
// on wrong counts.
class Catalogue : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        testhost::BindHost ();
        std::string error;
        ASSERT_TRUE (host::LoadProjectText (catalogueProject, "catalogue.json", error)) << error;
    }
    void TearDown () override
    {
        // The loaded project is shared host state, so it is cleared here to keep its line types
        // and materials out of the tests that follow.
        testhost::ResetHost ();
        host::Project ().Clear ();
    }
};

// Builds a list of one request whose three images differ in size. The readers take the list by
// pointer, so callers keep the result in a local variable for as long as they read.
IconRequests OneRequest (AttributeSize size)
{
    AttributeIconProp prop;
    prop.size = size;
    prop.button = AttributeIconSize (16, 16);
    prop.list = AttributeIconSize (24, 12);
    prop.tooltip = AttributeIconSize (32, 32);
    return IconRequests {prop};
}

// ---------------------------------------------------------------- type numbers

TEST (AttributeType, KeepsTheCatalogueKindsAndZeroesTheRest)
{
    // Host number on the left, catalogue number on the right. 1 to 5, 8, 9 and 12 keep their
    // number; the gaps between them, and numbers outside the range such as -1 and 1000, become 0.
    const std::map<Int32, int32_t> expected = {
        {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 0}, {7, 0}, {8, 8},
        {9, 9}, {10, 0}, {11, 0}, {12, 12}, {13, 0}, {14, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : expected)
        EXPECT_EQ (ToAttributeType (static_cast<API_AttrTypeID> (c.first)), c.second) << "host id " << c.first;
}

// ---------------------------------------------------------------- pens

GSErrCode (*realGetPen) (API_Pen*) = nullptr;

// Fails for pen 17 without touching the record and passes other pens on. realGetPen must be set
// before this function is put in the table.
GSErrCode Pen17Unreadable (API_Pen* pen)
{
    if (pen->index == 17)
        return APIERR_BADINDEX;
    return realGetPen (pen);
}

TEST_F (Catalogue, AnUnreadablePenIsLeftOutAndTheOthersKeepTheirOrder)
{
    testhost::HostTablePatch patch;
    // The host's own function is saved before its entry is overwritten. In the other order
    // realGetPen would point at Pen17Unreadable, which would then call itself without end.
    realGetPen = patch.Table ().ACAPI_Attribute_GetPen;
    patch.Table ().ACAPI_Attribute_GetPen = &Pen17Unreadable;
    patch.Apply ();

    GS::Array<Pen> pens;
    pens.Push (Pen ());    // emptied first
    ASSERT_EQ (GetPens (pens), NoError);
    // Pens 1 to 255 less the unreadable one. The failed pen does not turn the result of the whole
    // list into an error.
    ASSERT_EQ (pens.GetSize (), 254u);
    int16_t expected = 1;
    for (const Pen& pen : pens) {
        // Steps over the missing pen: positions 0 to 15 hold pens 1 to 16, and position 16 holds
        // pen 18, so no empty record stands in for 17.
        if (expected == 17)
            ++expected;
        EXPECT_EQ (pen.index, expected);
        ++expected;
    }
    EXPECT_EQ (pens.GetLast ().index, 255);

    Pen kept;
    // A marker value: a single read that fails must hand back the host's error and leave the width
    // alone, and the index must not become 17.
    kept.width = 7.0;
    EXPECT_EQ (GetPen (kept, 17), APIERR_BADINDEX);
    EXPECT_EQ (kept.index, 0);
    EXPECT_EQ (kept.width, 7.0);
}

// ---------------------------------------------------------------- line types

GSErrCode (*realGetDef) (API_AttrTypeID, API_AttributeIndex, API_AttributeDef*) = nullptr;

// Fails for the line type with index 2 only; other types and indexes go to the host. As with the
// pens, realGetDef has to be set before the table entry is replaced.
GSErrCode SecondDefinitionUnreadable (API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs)
{
    if (typeID == API_LinetypeID && index.ToInt32_Deprecated () == 2) {
        // The block is zeroed before the error is returned, so the caller finds null pointers in
        // it and not leftovers. The cast to void* tells the compiler that clearing the raw bytes
        // is intended.
        std::memset (static_cast<void*> (defs), 0, sizeof (*defs));
        return APIERR_GENERAL;
    }
    return realGetDef (typeID, index, defs);
}

TEST_F (Catalogue, ALineTypeWithoutDefinitionIsListedWithoutIcons)
{
    testhost::HostTablePatch patch;
    realGetDef = patch.Table ().ACAPI_Attribute_GetDef;
    patch.Table ().ACAPI_Attribute_GetDef = &SecondDefinitionUnreadable;
    patch.Apply ();

    const IconRequests requests = OneRequest (SizeSmall);
    GS::Array<Linetype> linetypes;
    // The list read answers NoError although one definition fails; the failure shows only in that
    // record's hasDefinition and its empty icons.
    ASSERT_EQ (GetLinetypes (linetypes, &requests), NoError);
    ASSERT_EQ (linetypes.GetSize (), 3u);
    const char* const names[] = {"Solid A", "Dashed B", "Solid C"};
    for (GS::UIndex i = 0; i < 3; ++i) {
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (linetypes[i].name.ToUTF8 (), names[i]);
        EXPECT_EQ (linetypes[i].typeID, API_LinetypeID);
        // Only "Dashed B", at position 1, loses its definition. Its name and type come from the
        // header and are still expected.
        const bool readable = i != 1;
        EXPECT_EQ (linetypes[i].hasDefinition, readable);
        EXPECT_EQ (linetypes[i].icons.IsEmpty (), !readable);
    }
    // Read by GUID, the same line type answers the definition's error from a filled record.
    Linetype single (linetypes[0]);
    // single starts as a copy of "Solid A", which has a definition and icons. The checks below
    // therefore show that the failed read replaced the name and also dropped the old definition
    // flag and icons.
    EXPECT_EQ (GetLinetype (linetypes[1].guid, single, &requests), APIERR_GENERAL);
    EXPECT_EQ (single.name.ToUTF8 (), "Dashed B");
    EXPECT_FALSE (single.hasDefinition);
    EXPECT_TRUE (single.icons.IsEmpty ());
}

TEST_F (Catalogue, AnUnknownGuidLeavesTheRecordAsItWas)
{
    GS::Array<Linetype> linetypes;
    ASSERT_EQ (GetLinetypes (linetypes, nullptr), NoError);
    ASSERT_FALSE (linetypes.IsEmpty ());
    // Starts from a filled record, so that a reader which clears or half fills it before finding
    // the GUID unknown would be noticed.
    Linetype record (linetypes[0]);
    const API_Guid unknown = APIGuidFromString ("0badf00d-0000-4000-8000-000000000001");
    // Any error will do here; the test does not fix which code the host gives for an unknown GUID.
    EXPECT_NE (GetLinetype (unknown, record, nullptr), NoError);
    EXPECT_EQ (record.name.ToUTF8 (), "Solid A");
    EXPECT_TRUE (record.guid == linetypes[0].guid);
}

// ---------------------------------------------------------------- folder walk

// A folder tree the host function answers from: GUID -> subfolders.
struct FakeTree {
    std::map<std::string, std::vector<std::string>> children;    // by GUID text; "" is the root
    // The default is not the key of any folder, so no read fails until a test sets one.
    std::string failing = "none";                                // content read that fails
    // Keys in the order of the reads, including a read that then fails.
    std::vector<std::string> asked;
    bool recordAsked = true;
};
// The host table holds plain function pointers, which carry no context, so the fake function finds
// its tree here. It has to be set before a folder read and points at an object owned by the
// running test.
FakeTree* tree = nullptr;

// Turns a GUID into the text used as key in FakeTree. Keys are compared as text, so they should be
// made here, which gives them the host's own spelling.
std::string Key (const API_Guid& guid)
{
    return guid == APINULLGuid ? std::string () : APIGuidToString (guid).ToUTF8 ();
}

// Makes a distinct GUID for each number: 10 gives one ending in 00000000000a. The text is 36
// characters and a terminator, which fits the 40 bytes. Even 0 gives a GUID other than the null
// one, so no number stands for the root.
API_Guid GuidOf (unsigned n)
{
    char text[40];
    std::snprintf (text, sizeof (text), "00000000-0000-4000-8000-%012x", n);
    return APIGuidFromString (text);
}

// Answers a folder read from the tree. The read is recorded first, then the failure is decided, so
// a failing folder still appears in asked while content stays untouched.
GSErrCode FakeFolderContent (const API_AttributeFolder& folder, API_AttributeFolderContent& content)
{
    const std::string key = Key (folder.guid);
    if (tree->recordAsked)
        tree->asked.push_back (key);
    if (key == tree->failing)
        return APIERR_BADID;
    content.subFolders.Clear ();
    content.attributeIds.Clear ();
    const auto it = tree->children.find (key);
    // A folder without an entry is a leaf: the read succeeds with empty content, so tests need to
    // list only folders that have subfolders.
    if (it == tree->children.end ())
        return NoError;
    for (const std::string& child : it->second) {
        API_AttributeFolder sub;
        sub.typeID = folder.typeID;
        sub.path = {GS::UniString (child.c_str ())};    // short paths: a deep chain stays small
        // The walk hands this GUID back in its next read, where Key turns it into the text that
        // finds the child's own entry.
        sub.guid = APIGuidFromString (child.c_str ());
        content.subFolders.Push (sub);
    }
    content.attributeIds.Push (folder.guid);
    return NoError;
}

TEST_F (Catalogue, WithoutRequestsTheEarlierRequestsAreKept)
{
    FakeTree fake;
    tree = &fake;
    testhost::HostTablePatch patch;
    patch.Table ().ACAPI_Attribute_GetFolderContent = &FakeFolderContent;
    patch.Apply ();

    LinetypeData data;
    const IconRequests requests = OneRequest (SizeLarge);
    // The fake tree is empty, so the folder walk ends at the root and the test is about the
    // requests alone.
    ASSERT_EQ (GetLinetypesWithFolders (data, &requests), NoError) ;
    ASSERT_EQ (data.iconProps.GetSize (), 1u);
    EXPECT_FALSE (data.attributes.GetFirst ().icons.IsEmpty ());

    // The same data object is read again with no requests. The stored requests stay for the
    // caller, but the line types are read afresh without icons.
    ASSERT_EQ (GetLinetypesWithFolders (data, nullptr), NoError);
    ASSERT_EQ (data.iconProps.GetSize (), 1u);
    EXPECT_EQ (data.iconProps[0].size, SizeLarge);
    EXPECT_TRUE (data.iconProps[0] == requests[0]);
    EXPECT_TRUE (data.attributes.GetFirst ().icons.IsEmpty ());
    tree = nullptr;
}

// ---------------------------------------------------------------- texture locations

// The host allocates a texture location in every surface material record it hands out;
// the reader owns it. A reader that forgets one leaks it, which the leak checker of the
// sanitized build reports.
struct TextureHost {
    GSErrCode (*get) (API_Attribute*) = nullptr;
    GSErrCode (*list) (API_AttrTypeID, GS::Array<API_Attribute>&) = nullptr;
    // Locations handed out so far, which tells how many material records the readers received.
    int  allocated = 0;
    bool listFails = false;
};
TextureHost* textureHost = nullptr;

// Gives a material record a new location, whether or not its material has a texture, so "Glass"
// carries one too. Other attribute types are left alone, as the material member does not apply to
// them.
void GiveTexture (API_Attribute& attribute)
{
    if (attribute.header.typeID != API_MaterialID)
        return;
    delete attribute.material.textureLocation;    // the host's own, for a textured material
    attribute.material.textureLocation = new IO::Location ("/textures/clay.jpg");
    ++textureHost->allocated;
}

GSErrCode GetWithTexture (API_Attribute* attribute)
{
    const GSErrCode err = textureHost->get (attribute);
    GiveTexture (*attribute);    // even when the read failed
    return err;
}

// Replaces the result only after the records are filled, so a failing list still carries locations
// that the reader has to release.
GSErrCode ListWithTextures (API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes)
{
    const GSErrCode err = textureHost->list (typeID, attributes);
    for (API_Attribute& attribute : attributes)
        GiveTexture (attribute);
    return textureHost->listFails ? APIERR_MEMFULL : err;
}

TEST_F (Catalogue, EverySurfaceMaterialReadReleasesItsTextureLocation)
{
    FakeTree fake;
    tree = &fake;
    TextureHost textures;
    textureHost = &textures;
    testhost::HostTablePatch patch;
    // Both originals are saved before their entries are replaced, since the two wrappers call
    // them.
    textures.get = patch.Table ().ACAPI_Attribute_Get;
    textures.list = patch.Table ().ACAPI_Attribute_GetAttributesByType;
    patch.Table ().ACAPI_Attribute_Get = &GetWithTexture;
    patch.Table ().ACAPI_Attribute_GetAttributesByType = &ListWithTextures;
    patch.Table ().ACAPI_Attribute_GetFolderContent = &FakeFolderContent;
    patch.Apply ();

    GS::Array<Material> materials;
    ASSERT_EQ (GetMaterials (materials, nullptr), NoError);
    ASSERT_EQ (materials.GetSize (), 2u);
    EXPECT_EQ (materials[0].name.ToUTF8 (), "Clay");
    // One location for each of the two records in the list.
    EXPECT_EQ (textures.allocated, 2);

    Material one (materials[1]);
    ASSERT_EQ (GetMaterial (materials[0].guid, one, nullptr), NoError);
    EXPECT_EQ (one.name.ToUTF8 (), "Clay");
    EXPECT_NE (GetMaterial (APIGuidFromString ("0badf00d-0000-4000-8000-000000000002"), one, nullptr), NoError);
    // Two from the list, one from the read that worked and one from the read of the unknown GUID,
    // which failed but still handed out a location.
    EXPECT_EQ (textures.allocated, 4);

    MaterialData data;
    ASSERT_EQ (GetMaterialsWithFolders (data, nullptr), NoError);
    EXPECT_EQ (data.attributes.GetSize (), 2u);

    // A list read that fails still hands out its records.
    textures.listFails = true;
    EXPECT_EQ (GetMaterials (materials, nullptr), APIERR_MEMFULL);
    EXPECT_EQ (materials.GetSize (), 2u);
    // Four so far, two more from the read with folders and two from the failing list.
    EXPECT_EQ (textures.allocated, 8);

    textureHost = nullptr;
    tree = nullptr;
}

// Walks trees held in fake, with no project loaded. The patch is a member so that it lasts for the
// whole test, and each test gets a new, empty tree.
class FolderWalk : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::BindHost ();
        tree = &fake;
        patch.Table ().ACAPI_Attribute_GetFolderContent = &FakeFolderContent;
        patch.Apply ();
    }
    void TearDown () override { tree = nullptr; }

    // GUID text as Key gives it, so that it matches both the keys the fake function looks up and
    // the result of Walked.
    std::string G (unsigned n) { return Key (GuidOf (n)); }
    static std::vector<std::string> Walked (const FolderList& folders)
    {
        std::vector<std::string> keys;
        for (const AttributeFolderWithContent& f : folders)
            keys.push_back (Key (f.folder.guid));
        return keys;
    }

    FakeTree fake;
    testhost::HostTablePatch patch;
};

TEST_F (FolderWalk, ATypeWithoutFoldersGivesTheRootAlone)
{
    FolderList folders;
    ASSERT_EQ (GetAttributeFoldersWithContent (API_FilltypeID, folders), NoError);
    ASSERT_EQ (folders.GetSize (), 1u);
    EXPECT_EQ (folders[0].folder.typeID, API_FilltypeID);
    EXPECT_TRUE (folders[0].folder.path.IsEmpty ());
    EXPECT_TRUE (folders[0].folder.guid == APINULLGuid);
    EXPECT_TRUE (folders[0].content.subFolders.IsEmpty ());
}

TEST_F (FolderWalk, DepthFirstEachFolderBeforeItsSubfolders)
{
    // The root holds 1 and 4, folder 1 holds 2 and 3, and folder 4 holds 5. A walk by levels would
    // give 1, 4, 2, 3, 5 after the root.
    fake.children = {{"", {G (1), G (4)}}, {G (1), {G (2), G (3)}}, {G (4), {G (5)}}};
    FolderList folders;
    ASSERT_EQ (GetAttributeFoldersWithContent (API_LayerID, folders), NoError);
    const std::vector<std::string> order = {"", G (1), G (2), G (3), G (4), G (5)};
    EXPECT_EQ (Walked (folders), order);
    // Position 0 is the root, so position 1 is folder 1, whose content keeps its subfolders as
    // GUIDs.
    ASSERT_EQ (folders[1].content.subFolders.GetSize (), 2u);
    EXPECT_TRUE (folders[1].content.subFolders[1] == GuidOf (3));

    GS::Array<AttributeFolder> plain;
    ASSERT_EQ (GetAttributeFolders (API_LayerID, plain), NoError);
    ASSERT_EQ (plain.GetSize (), order.size ());
    for (GS::UIndex i = 0; i < plain.GetSize (); ++i)
        EXPECT_EQ (Key (plain[i].guid), order[i]);
}

TEST_F (FolderWalk, ACycleEndsAtTheFolderMetAgain)
{
    // A holds B, B holds A; B also lists A's sibling C, which comes once.
    fake.children = {{"", {G (1), G (3)}}, {G (1), {G (2)}}, {G (2), {G (1), G (3)}}};
    FolderList folders;
    ASSERT_EQ (GetAttributeFoldersWithContent (API_FilltypeID, folders), NoError);
    // Folder 2 lists 1, which was already met and is skipped, and 3, which is also a child of the
    // root but is listed once.
    EXPECT_EQ (Walked (folders), (std::vector<std::string> {"", G (1), G (2), G (3)}));
    // Each folder's content was read once.
    EXPECT_EQ (fake.asked, Walked (folders));
}

TEST_F (FolderWalk, ADeepChainCostsNoCallDepth)
{
    constexpr unsigned depth = 10000;
    fake.children[""] = {G (1)};
    // Links 1 to 2, 2 to 3 and so on up to 9999 to 10000, which is the leaf. A walk that called
    // itself for each level would nest 10000 calls.
    for (unsigned n = 1; n < depth; ++n)
        fake.children[G (n)] = {G (n + 1)};
    fake.recordAsked = false;
    FolderList folders;
    ASSERT_EQ (GetAttributeFoldersWithContent (API_CompWallID, folders), NoError);
    // The chain and the root, so folder n stands at position n.
    ASSERT_EQ (folders.GetSize (), depth + 1);
    EXPECT_TRUE (folders[depth].folder.guid == GuidOf (depth));
}

TEST_F (FolderWalk, AFailingSecondLevelReadKeepsWhatWasFound)
{
    fake.children = {{"", {G (1), G (4)}}, {G (1), {G (2), G (3)}}, {G (4), {G (5)}}};
    fake.failing = G (3);
    FolderList folders;
    folders.Push (AttributeFolderWithContent (AttributeFolder (), AttributeFolderContent ()));    // emptied first
    EXPECT_EQ (GetAttributeFoldersWithContent (API_FilltypeID, folders), APIERR_BADID);
    // The walk reads the root, 1 and 2 and then fails at 3. The failing folder is not listed, and
    // 4 and 5 are not reached.
    EXPECT_EQ (Walked (folders), (std::vector<std::string> {"", G (1), G (2)}));
    EXPECT_EQ (fake.asked.back (), G (3));    // nothing read after the failure

    // A root that cannot be read gives an empty list.
    fake.failing = Key (APINULLGuid);
    // folders still holds three entries from the call before, so the empty result also shows that
    // old entries are dropped.
    EXPECT_EQ (GetAttributeFoldersWithContent (API_FilltypeID, folders), APIERR_BADID);
    EXPECT_TRUE (folders.IsEmpty ());
}

TEST_F (FolderWalk, AFailingFolderReadFailsTheCatalogueButKeepsItsRecords)
{
    std::string error;
    // This fixture loads no project, so the test loads one itself and clears it at the end.
    ASSERT_TRUE (host::LoadProjectText (catalogueProject, "catalogue.json", error)) << error;
    fake.failing = Key (APINULLGuid);
    LinetypeData data;
    // The error comes from the folder walk alone; the three line types are still handed out with
    // it.
    EXPECT_EQ (GetLinetypesWithFolders (data, nullptr), APIERR_BADID);
    EXPECT_EQ (data.attributes.GetSize (), 3u);
    EXPECT_TRUE (data.folders.IsEmpty ());
    host::Project ().Clear ();
}

} // namespace

// A record finds its part, loading the object library beside the add-on once; a missing
// library or part is reported and every operation answers APIERR_NOLIB.
#include "ObjectsFixture.hpp"

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "dialogs/DialogDriver.hpp"
#include "libpart/LibTestSupport.hpp"

namespace {

using namespace objtest;

// Follows a record's constructor as it searches for its library part: with the library at hand,
// with no library at the add-on's path, and with a library that lacks the part. The tests steer
// the search through AddOnPath, which must be set before the record is constructed, and read the
// outcome from the found flag, the count of libraries added, and the host's reports and alerts.
// These are shared host state, so the counts build up within a test.
std::string Resource (short list, short item)
{
    return strres (list, item);
}

TEST_F (ObjectRecords, FirstRecordLoadsTheLibraryOnceLaterRecordsFindThePartAtOnce)
{
    ASSERT_TRUE (host::Libraries ().LoadedLibraries ().empty ());
    Roof_GDL tile;
    EXPECT_TRUE (tile.found);
    EXPECT_EQ (LibrariesAdded (), 1);
    EXPECT_EQ (host::Libraries ().LoadedLibraries ().size (), 1u);
    EXPECT_STREQ (tile.libPart.ownUnID, tile_guid);
    EXPECT_EQ (tile.libPart.location, nullptr);

    // Even with the add-on moved away, later records need no library of their own.
    AddOnPath () = "/nonexistent/folder/libArdeno.so";
    // With the path leading nowhere, an attempt to load again would fail and be reported; the
    // empty report list below shows that none was made.
    Ridge_GDL ridge;
    Roof_GDL second;
    EXPECT_TRUE (ridge.found);
    EXPECT_TRUE (second.found);
    EXPECT_STREQ (ridge.libPart.ownUnID, ridge_guid);
    EXPECT_EQ (second.libPart.index, tile.libPart.index);
    EXPECT_EQ (LibrariesAdded (), 1);
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (ObjectRecords, MissingLibraryIsReportedWithAnAlertAndEveryOperationAnswersNoLib)
{
    // The element exists, so the APIERR_NOLIB answers come from the missing library and not from
    // an unknown element, which would give APIERR_BADID.
    Load (R"({"id": "T1", "type": "object", "libraryPart": {"unid": ")" + std::string (tile_guid) +
          R"("}, "layer": "Tiles", "position": [0, 0]})");
    AddOnPath () = "/nonexistent/folder/libArdeno.so";
    Roof_GDL tile;
    EXPECT_FALSE (tile.found);
    ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
    EXPECT_EQ (host::Reports ().Entries ()[0].text, Resource (ErrorsStrListId, 9));
    EXPECT_TRUE (host::Reports ().Entries ()[0].alert);

    API_Guid guid = Guid ("T1");
    EXPECT_EQ (tile.SetDataByGuid (guid), APIERR_NOLIB);
    EXPECT_EQ (tile.ModifyMemoParam (guid, true), APIERR_NOLIB);
    // Starts as a valid identifier, so finding APINULLGuid afterwards proves that CreateGDL
    // cleared it.
    API_Guid made = guid;
    EXPECT_EQ (tile.CreateGDL (made, true), APIERR_NOLIB);
    EXPECT_EQ (made, APINULLGuid);

    Ridge_GDL ridge;
    EXPECT_FALSE (ridge.found);
    // The second record fails on its own account and reports again: one entry for the tile, one
    // for the ridge.
    EXPECT_EQ (host::Reports ().Entries ().size (), 2u);
    EXPECT_EQ (ridge.SetDataByGuid (guid), APIERR_NOLIB);
}

TEST_F (ObjectRecords, LibraryWithoutThePartGivesAnErrorAlertWithTheHostCode)
{
    libtest::TempDir dir;
    dir.Write ("Ardeno.lib", R"({"parts": [{"unId": ")" + std::string (ridge_guid) +
                                 R"(", "name": "Only Ridge", "parameters": [{"name": "A", "type": "Length", "value": 1}]}]})");
    AddOnPath () = dir.File ("libArdeno.so");
    Roof_GDL tile;
    EXPECT_FALSE (tile.found);
    // The library itself did load. That is why this failure shows up as a dialog alert and leaves
    // the report list empty, unlike a missing library.
    EXPECT_EQ (LibrariesAdded (), 1);
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
    ASSERT_EQ (host::Dialogs ().Alerts ().size (), 1u);
    const std::string& text = host::Dialogs ().Alerts ()[0].large;
    EXPECT_NE (text.find (Resource (ErrorsStrListId, 31)), std::string::npos) << text;
    EXPECT_NE (text.find (": " + std::to_string (APIERR_MISSINGDEF)), std::string::npos) << text;

    // The ridge part is found in the library loaded for the tile, so the count of libraries added
    // stays at 1.
    Ridge_GDL ridge;
    EXPECT_TRUE (ridge.found);
    EXPECT_EQ (LibrariesAdded (), 1);
    host::Dialogs ().Reset ();
}

} // namespace

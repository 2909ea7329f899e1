// Finding library parts and handling libraries through the support library's wrappers
// and the host's library manager.
#include "LibTestSupport.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/LibraryPart.hpp"

namespace {

using namespace libtest;
namespace LM = vemrox::LibraryManager;
namespace LP = vemrox::LibraryPart;

// Zeroes the whole record, so index is 0, the texts are empty and location is null. Tests that
// expect a null location afterwards rely on a known start.
API_LibPart ClearedPart ()
{
    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof (part));
    return part;
}

// The smallest record used to search by id: the type and the 77 characters of the id, which strcpy
// fits into ownUnID with its terminating zero.
API_LibPart TilePartRecord ()
{
    API_LibPart part = ClearedPart ();
    part.typeID = APILib_ObjectID;
    std::strcpy (part.ownUnID, TileGuid);
    return part;
}

class LibrarySearch : public LibraryTest {};

// Two failures are told apart: APIERR_NOLIB while the host has no library, APIERR_MISSINGDEF once
// libraries are there but none has the part. In both the record comes back without a location,
// even when the last argument asked for one, so a caller has nothing to free.
TEST_F (LibrarySearch, PartNotLoadedLeavesNoLocation)
{
    API_LibPart part = TilePartRecord ();
    EXPECT_EQ (LM::Search (part, false, false, false), APIERR_NOLIB);
    EXPECT_EQ (part.location, nullptr);

    AddArdenoLibrary ();
    API_LibPart other = ClearedPart ();
    std::strcpy (other.ownUnID, "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ (LM::Search (other, false, false, true), APIERR_MISSINGDEF);
    EXPECT_EQ (other.location, nullptr);
}

// The last argument of Search decides about the location. With false the record comes back with a
// null pointer; with true it holds a location that the caller owns and has to delete.
TEST_F (LibrarySearch, FindsByUniqueIdWithOrWithoutTheLocation)
{
    AddArdenoLibrary ();
    API_LibPart part = TilePartRecord ();
    ASSERT_EQ (LM::Search (part, false, false, false), NoError);
    EXPECT_EQ (part.index, 1);
    EXPECT_EQ (GS::UniString (part.docu_UName), GS::UniString ("Ardeno Tile"));
    EXPECT_EQ (part.location, nullptr);

    API_LibPart kept = TilePartRecord ();
    ASSERT_EQ (LM::Search (kept, false, false, true), NoError);
    ASSERT_NE (kept.location, nullptr);
    // A part's location is the path of its library with the part's file name appended, not a file
    // of its own on disk.
    IO::Location expected (BundleLibraryPath ().c_str ());
    expected.AppendToLocal (IO::Name ("Ardeno Tile.gsm"));
    EXPECT_EQ (*kept.location, expected);
    delete kept.location;
}

// The id matches a loaded part, but that part is an object; a type that differs counts as not
// found.
TEST_F (LibrarySearch, TypeMustMatchWhenGiven)
{
    AddArdenoLibrary ();
    API_LibPart part = TilePartRecord ();
    part.typeID = APILib_WindowID;
    EXPECT_EQ (LM::Search (part, false, false, false), APIERR_MISSINGDEF);
}

// Three ways to the same part, so each must give index 2. The records are not cleared beforehand:
// the wrappers have to fill them on their own.
TEST_F (LibrarySearch, ByGuidTextByNameAndByFileName)
{
    AddArdenoLibrary ();
    API_LibPart byGuid, byName, byFile;
    ASSERT_EQ (LM::SearchByGuid (byGuid, GS::UniString (RidgeGuid), false, false, false), NoError);
    ASSERT_EQ (LM::SearchByLibraryPartName (byName, GS::UniString ("Ardeno Ridge"), false, false, false), NoError);
    // The name is given without .gsm, the ending that the file names of the tile and the review
    // part carry.
    ASSERT_EQ (LM::SearchByFileName (byFile, GS::UniString ("Ardeno Ridge"), false, false, false), NoError);
    EXPECT_EQ (byGuid.index, 2);
    EXPECT_EQ (byName.index, 2);
    EXPECT_EQ (byFile.index, 2);
    EXPECT_STREQ (byName.ownUnID, RidgeGuid);
    EXPECT_EQ (byName.location, nullptr);
    // Names are matched exactly.
    API_LibPart lower;
    EXPECT_EQ (LM::SearchByLibraryPartName (lower, GS::UniString ("ardeno ridge"), false, false, false), APIERR_MISSINGDEF);
}

TEST_F (LibrarySearch, TextsThatDoNotFitTheirFieldsAreRefused)
{
    AddArdenoLibrary ();
    // An id whose first 127 bytes are a loaded part's id would match it once cut.
    const std::string padded = std::string (TileGuid) + std::string (API_UnIdLen - 77, ' ');
    // Guards the 77 above: should the length of TileGuid change, padded would no longer be exactly
    // as long as the field, which leaves no room for the terminating zero.
    ASSERT_EQ (padded.size (), static_cast<size_t> (API_UnIdLen));
    API_LibPart part;
    EXPECT_EQ (LM::SearchByGuid (part, GS::UniString (padded.c_str ()), false, false, false), APIERR_BADPARS);
    // The record was not initialised here, so 0 and null show that the wrapper clears it even when
    // it refuses the text.
    EXPECT_EQ (part.index, 0);
    EXPECT_EQ (part.location, nullptr);

    // As many units as the name field has, which again leaves no room for the terminating zero.
    const GS::UniString longName (std::u16string (API_UniLongNameLen, u'n'));
    EXPECT_EQ (LM::SearchByLibraryPartName (part, longName, false, false, false), APIERR_BADPARS);
    EXPECT_EQ (LM::SearchByFileName (part, longName, false, false, false), APIERR_BADPARS);
    EXPECT_EQ (part.location, nullptr);

    // A record that names nothing is refused, and the host never reads an id past its field.
    API_LibPart empty = ClearedPart ();
    // Calls the host directly, as the search wrappers for texts would stop such input before it
    // got there.
    EXPECT_EQ (ACAPI_LibraryPart_Search (&empty, false, false), APIERR_BADPARS);
    API_LibPart raw = ClearedPart ();
    // Fills the id field to its last byte with no terminating zero, so a plain string read would
    // run on into the next fields.
    std::memset (raw.ownUnID, 'A', sizeof (raw.ownUnID));
    EXPECT_EQ (ACAPI_LibraryPart_Search (&raw, false, false), APIERR_BADPARS);
    EXPECT_EQ (raw.location, nullptr);
}

// Indices start at 1, so 3 is the last part of the bundle. The record is used again for index 1,
// this time with the location, which the test then deletes.
TEST_F (LibrarySearch, GetByIndexWithAndWithoutTheLocation)
{
    AddArdenoLibrary ();
    API_LibPart part = ClearedPart ();
    part.index = 3;
    ASSERT_EQ (LM::GetLibraryPart (part, false), NoError);
    EXPECT_STREQ (part.ownUnID, ReviewGuid);
    EXPECT_EQ (GS::UniString (part.file_UName), GS::UniString ("Ardeno Edge Review.gsm"));
    EXPECT_EQ (part.location, nullptr);

    part.index = 1;
    ASSERT_EQ (LM::GetLibraryPart (part, true), NoError);
    ASSERT_NE (part.location, nullptr);
    delete part.location;

    int count = 0;
    // Despite its name the call counts library parts: it gives 3 although one library is loaded.
    EXPECT_EQ (LM::GetLibrariesNumber (count), NoError);
    EXPECT_EQ (count, 3);
}

// Takes the values just outside the valid range of 1 to 3 on both sides, and two further off. On
// failure the caller's own pointer must stay in the record: mine lives on the stack, so a wrapper
// that deleted or replaced it would do damage.
TEST_F (LibrarySearch, BadIndexLeavesTheLocationPointerAlone)
{
    AddArdenoLibrary ();
    IO::Location mine ("/mine");
    for (Int32 index : {0, -1, 4, 1000}) {
        API_LibPart part = ClearedPart ();
        part.index = index;
        part.location = &mine;
        EXPECT_EQ (LM::GetLibraryPart (part, false), APIERR_BADINDEX) << index;
        EXPECT_EQ (part.location, &mine);
    }
}

// Indices stay reserved after their library is gone. Index 2 then answers APIERR_MISSINGDEF and
// not APIERR_BADINDEX, and adding the library again gives the parts their old indices, so an index
// kept by a caller becomes valid again.
TEST_F (LibrarySearch, RemovedLibraryKeepsItsIndices)
{
    AddArdenoLibrary ();
    GS::Array<API_LibraryInfo> none;
    // An empty list removes all libraries.
    ASSERT_EQ (LM::SetLibraries (none), NoError);
    API_LibPart part = ClearedPart ();
    part.index = 2;
    EXPECT_EQ (LM::GetLibraryPart (part, false), APIERR_MISSINGDEF);
    API_LibPart search = TilePartRecord ();
    EXPECT_NE (LM::Search (search, false, false, false), NoError);

    ASSERT_EQ (LM::AddLibrary (IO::Location (BundleLibraryPath ().c_str ())), NoError);
    search = TilePartRecord ();
    ASSERT_EQ (LM::Search (search, false, false, false), NoError);
    EXPECT_EQ (search.index, 1);
    // The record still holds index 2 from the failed call above and now finds its part again.
    EXPECT_EQ (LM::GetLibraryPart (part, false), NoError);
}

// ---------------------------------------------------------------- libraries

class Libraries : public LibraryTest {};

// Adding the same location twice succeeds both times but loads it once: one entry in the list and
// 3 parts, not 6.
TEST_F (Libraries, AddedOnceListedWithTheirLocations)
{
    const IO::Location location (BundleLibraryPath ().c_str ());
    ASSERT_EQ (LM::AddLibrary (location), NoError);
    ASSERT_EQ (LM::AddLibrary (location), NoError);
    GS::Array<API_LibraryInfo> libraries;
    // Starts from a value that is no answer, so the -1 for "no embedded library" has to come from
    // the call.
    int embedded = 7;
    ASSERT_EQ (LM::GetLibraries (libraries, embedded), NoError);
    ASSERT_EQ (libraries.GetSize (), 1u);
    EXPECT_EQ (libraries[0].location, location);
    EXPECT_EQ (libraries[0].name, GS::UniString ("Ardeno"));
    EXPECT_EQ (libraries[0].libraryType, API_LocalLibrary);
    EXPECT_EQ (embedded, -1);
    EXPECT_EQ (host::Libraries ().Parts ().size (), 3u);
}

// Passes the loaded library together with one that does not exist. The new list is taken as a
// whole or not at all, so the error must leave the three parts as they were.
TEST_F (Libraries, SetLibrariesChangesNothingWhenOneCannotBeRead)
{
    AddArdenoLibrary ();
    GS::Array<API_LibraryInfo> libraries;
    ASSERT_EQ (LM::GetLibraries (libraries), NoError);
    API_LibraryInfo missing;
    missing.location = IO::Location ("/no/such/library.lib");
    missing.libraryType = API_LocalLibrary;
    libraries.Push (missing);
    EXPECT_EQ (LM::SetLibraries (libraries), APIERR_BADPARS);
    EXPECT_EQ (host::Libraries ().Parts ().size (), 3u);
}

// Each call hands out a list of its own, array handles included, and the caller has to dispose of
// it.
TEST_F (Libraries, DefaultParametersAreANewListForTheCaller)
{
    AddArdenoLibrary ();
    double a = 0.0, b = 0.0;
    int count = 0;
    API_AddParType** params = nullptr;
    ASSERT_EQ (LP::GetParameters (1, a, b, count, params), NoError);
    EXPECT_EQ (a, 1.0);
    EXPECT_EQ (b, 1.0);
    EXPECT_EQ (count, 33);
    // The handle holds nothing but the records: 33 of 1600 bytes each, 52800 in all. A changed
    // layout of API_AddParType fails here.
    ASSERT_EQ (BMGetHandleSize (reinterpret_cast<GSHandle> (params)), 33 * 1600);
    EXPECT_STREQ ((*params)[0].name, "nodes");
    EXPECT_EQ ((*params)[0].typeMod, API_ParArray);
    EXPECT_EQ ((*params)[0].dim1, 4);
    EXPECT_EQ ((*params)[0].dim2, 2);
    // 4 rows of 2 numbers are 8 doubles of 8 bytes, 64 bytes together.
    EXPECT_EQ (BMGetHandleSize ((*params)[0].value.array), 8 * 8);

    API_AddParType** second = nullptr;
    ASSERT_EQ (LP::GetParameters (1, a, b, count, second), NoError);
    // Were the array shared by both lists, disposing of the first would leave the second with a
    // freed handle.
    EXPECT_NE ((*second)[0].value.array, (*params)[0].value.array);
    EXPECT_EQ (ACAPI_DisposeAddParHdl (&params), NoError);
    EXPECT_EQ (params, nullptr);
    EXPECT_EQ (ACAPI_DisposeAddParHdl (&second), NoError);

    // params is null since it was disposed of, and a failed call must leave it so, or a caller
    // would free a list it never got.
    EXPECT_EQ (LP::GetParameters (9, a, b, count, params), APIERR_BADINDEX);
    EXPECT_EQ (params, nullptr);
}

// The host keeps a record of these calls, which the test reads back: the number of registrations,
// and the element and mask of each script run.
TEST_F (Libraries, BuiltInLibraryAndScriptRunsAreRecorded)
{
    EXPECT_EQ (LP::RegisterBuiltInLibrary (), NoError);
    EXPECT_EQ (host::Libraries ().BuiltInRegistrations (), 1);
    // Filled with a known text to show that a failed lookup does not write to the caller's buffer.
    char unId[API_UnIdLen] = "unchanged";
    EXPECT_EQ (LP::GetBuiltInLibraryUnID (32500, unId), APIERR_BADID);
    EXPECT_STREQ (unId, "unchanged");

    API_Elem_Head head;
    std::memset (static_cast<void*> (&head), 0, sizeof (head));
    head.type = API_ElemType (API_ObjectID);
    head.guid = APIGuidFromString ("{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ (ACAPI_LibraryManagement_RunGDLParScript (&head, 0x10000000), NoError);
    ASSERT_EQ (host::Libraries ().ScriptRuns ().size (), 1u);
    EXPECT_EQ (host::Libraries ().ScriptRuns ()[0].guid, head.guid);
    EXPECT_EQ (host::Libraries ().ScriptRuns ()[0].mask, 0x10000000u);
}

} // namespace

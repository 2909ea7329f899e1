// The library operations this product does not call on its own paths: parameter
// editing, sections, details, id comparison, creating, saving and registering parts.
#include "LibTestSupport.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/LibraryPart.hpp"
#include "libpart/MemoParams.hpp"

namespace {

using namespace libtest;
namespace LM = vemrox::LibraryManager;
namespace LP = vemrox::LibraryPart;

// Everything but the type is zero, so a section is looked up or created by its type alone.
API_LibPartSection Section (API_LibPartSectionType type)
{
    API_LibPartSection section;
    std::memset (&section, 0, sizeof (section));
    section.sectType = type;
    return section;
}

// Takes the length from the handle, as section text need not end in a zero. The handle must not be
// null.
std::string HandleText (GSHandle handle)
{
    return std::string (*handle, static_cast<size_t> (BMGetHandleSize (handle)));
}

class PartParameters : public LibraryTest {};

// Walks through the order the calls need: open, read and change, take the current list, close. The
// host keeps one open list at a time, so a second open answers APIERR_NESTING, and closing or
// reading without an open list answers APIERR_GENERAL.
TEST_F (PartParameters, OpenReadChangeAndClose)
{
    AddArdenoLibrary ();
    API_ParamOwnerType owner;
    std::memset (static_cast<void*> (&owner), 0, sizeof (owner));
    owner.libInd = 1;
    ASSERT_EQ (LP::OpenParameters (owner), NoError);
    EXPECT_EQ (LP::OpenParameters (owner), APIERR_NESTING);

    API_GetParamValuesType values;
    std::memset (&values, 0, sizeof (values));
    std::strcpy (values.name, "nodes");
    // Array indices count from 1. The rows of nodes begin 0 0, 5 0, 5 4, so row 3, column 1 is 5.
    values.ind1 = 3;
    values.ind2 = 1;
    ASSERT_EQ (LP::GetParameterValues (values), NoError);
    EXPECT_EQ (values.typeMod, API_ParArray);
    EXPECT_EQ (values.realValue, 5.0);
    // One row past the four that nodes has.
    values.ind1 = 5;
    EXPECT_EQ (LP::GetParameterValues (values), APIERR_BADINDEX);
    // The parameter is called "fam"; names are compared with their case.
    std::strcpy (values.name, "Fam");
    EXPECT_EQ (LP::GetParameterValues (values), APIERR_BADNAME);

    API_ChangeParamType change;
    std::memset (&change, 0, sizeof (change));
    std::strcpy (change.name, "fam");
    const std::u16string family = u"Győr";
    // Copies the four UTF-16 units, 8 bytes, without a terminating zero; the zeroed record
    // supplies it.
    std::memcpy (change.uStrValue, family.data (), family.size () * 2);
    ASSERT_EQ (LP::ChangeAParameter (change), NoError);
    // The record is used again with the text still in it; for a numeric parameter realValue is
    // what counts.
    std::strcpy (change.name, "stat");
    change.ind1 = 2;
    change.ind2 = 1;
    change.realValue = 42.0;
    ASSERT_EQ (LP::ChangeAParameter (change), NoError);

    API_GetParamsType act;
    std::memset (static_cast<void*> (&act), 0, sizeof (act));
    ASSERT_EQ (LP::GetActParameters (act), NoError);
    API_ElementMemo memo;
    std::memset (static_cast<void*> (&memo), 0, sizeof (memo));
    // Lends the list to a memo, because the readers in MP take one. From here on the list is freed
    // through memo.params, and act.params must not be freed as well.
    memo.params = act.params;
    std::string text;
    EXPECT_TRUE (vemrox::MP::GetStringParam (memo, "fam", 33, text));
    EXPECT_EQ (text, "Győr");
    std::vector<std::vector<double>> stat;
    EXPECT_TRUE (vemrox::MP::GetDoubleParamArray (memo, "stat", 33, stat));
    // The vectors count from 0, so [1][0] is the value written with ind1 2 and ind2 1.
    EXPECT_EQ (stat[1][0], 42.0);
    ACAPI_DisposeAddParHdl (&memo.params);

    EXPECT_EQ (LP::CloseParameters (), NoError);
    EXPECT_EQ (LP::CloseParameters (), APIERR_GENERAL);
    EXPECT_EQ (LP::GetActParameters (act), APIERR_GENERAL);
    // The part's own defaults did not change.
    EXPECT_EQ (host::Libraries ().FindByIndex (1)->data.params[21].text, u"CLASSIC");
}

// Sections come back in handles that the caller has to kill. The parameter section is listed first
// although it is made from the part's sizes and parameters, followed by the comment.
TEST_F (PartParameters, SectionsOfALoadedPart)
{
    AddArdenoLibrary ();
    int count = 0;
    API_LibPartSection** list = nullptr;
    ASSERT_EQ (LP::GetSectionList (1, count, list), NoError);
    ASSERT_EQ (count, 2);
    EXPECT_EQ ((*list)[0].sectType, API_SectParamDef);
    EXPECT_EQ ((*list)[1].sectType, API_SectComment);
    BMKillHandle (reinterpret_cast<GSHandle*> (&list));

    API_LibPartSection comment = Section (API_SectComment);
    GSHandle text = nullptr;
    GS::UniString asString;
    ASSERT_EQ (LP::GetSection (1, comment, text, &asString), NoError);
    // rfind from position 0 equals 0 just when the text begins with the phrase.
    EXPECT_EQ (HandleText (text).rfind ("Tiling of one roof plane", 0), 0u);
    EXPECT_EQ (asString.ToUTF8 (), HandleText (text));
    BMKillHandle (&text);

    API_LibPartSection script = Section (API_Sect3DScript);
    // A section the part does not have is an error of its own, not an empty text.
    EXPECT_EQ (LP::GetSection (1, script, text, &asString), APIERR_NOLIBSECT);

    // The parameter section is the JSON of the sizes and parameters; an update replaces them.
    API_LibPartSection params = Section (API_SectParamDef);
    ASSERT_EQ (LP::GetSection (2, params, text, nullptr), NoError);
    EXPECT_NE (HandleText (text).find ("\"gcstyp\""), std::string::npos);
    BMKillHandle (&text);
    const GS::UniString replaced ("{\"a\": 2, \"b\": 0.5, \"parameters\": [{\"name\": \"only\", \"type\": \"Integer\", \"value\": 1}]}");
    // Replaces the ridge part's 18 parameters by one and its size a by 2, here in the loaded part
    // that the host holds.
    ASSERT_EQ (LP::UpdateSection (2, params, nullptr, &replaced), NoError);
    EXPECT_EQ (host::Libraries ().FindByIndex (2)->data.params.size (), 1u);
    EXPECT_EQ (host::Libraries ().FindByIndex (2)->data.a, 2.0);
    // The parameter has neither type nor value, so the text is refused.
    const GS::UniString broken ("{\"parameters\": [{\"name\": \"only\"}]}");
    EXPECT_EQ (LP::UpdateSection (2, params, nullptr, &broken), APIERR_BADPARS);
    EXPECT_EQ (host::Libraries ().FindByIndex (2)->data.params.size (), 1u);

    API_LibPartDetails details;
    ASSERT_EQ (LP::GetDetails (3, details), NoError);
    EXPECT_FALSE (details.fixSize);
    EXPECT_EQ (LP::GetDetails (4, details), APIERR_BADINDEX);
}

// An id is two GUIDs, the first for the part and the second for its revision. A difference in the
// first gives APIERR_NOTEQUALMAIN, one in the second APIERR_NOTEQUALREVISION, and the case of the
// hex digits makes no difference. An id of one GUID alone, an empty one or null is APIERR_BADPARS.
// There is no fixture, so the test binds the host itself.
TEST (CompareLibPartUnIds, AnswersEqualOtherRevisionOrOtherPart)
{
    testhost::BindHost ();
    const char* tile = TileGuid;
    const struct {
        const char* other;
        GSErrCode answer;
    } cases[] = {
        {"{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000000}", NoError},
        {"{4c02f4bf-ab94-4d00-b869-3d64f44eee15}-{00000000-0000-0000-0000-000000000000}", NoError},
        {"{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000001}", APIERR_NOTEQUALREVISION},
        {RidgeGuid, APIERR_NOTEQUALMAIN},
        {"{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}", APIERR_BADPARS},
        {"", APIERR_BADPARS},
    };
    for (const auto& c : cases)
        EXPECT_EQ (LP::CompareLibPartUnIds (tile, c.other), c.answer) << c.other;
    EXPECT_EQ (LP::CompareLibPartUnIds (tile, nullptr), APIERR_BADPARS);
}

// ---------------------------------------------------------------- creating parts

class PartCreation : public LibraryTest {
protected:
    // Makes a placeable object that has no location yet. Saved like this, it goes into the
    // embedded library; a test that wants a file sets location afterwards. The name is copied
    // without its terminating zero, which the cleared record provides, so it has to be shorter
    // than the field.
    API_LibPart NewPartRecord (const char* unId, const char16_t* name)
    {
        API_LibPart part;
        std::memset (static_cast<void*> (&part), 0, sizeof (part));
        part.typeID = APILib_ObjectID;
        part.isPlaceable = true;
        std::strcpy (part.ownUnID, unId);
        std::u16string n (name);
        std::memcpy (part.docu_UName, n.data (), n.size () * 2);
        return part;
    }

    // The parameter section of a list of one length parameter "w".
    GSHandle ParamSection (double a, double b, double w)
    {
        // The call takes a part record as well; a zeroed one is enough here to build the section
        // from the parameters.
        API_LibPart none;
        std::memset (static_cast<void*> (&none), 0, sizeof (none));
        auto** params = reinterpret_cast<API_AddParType**> (BMAllocateHandle (sizeof (API_AddParType), ALLOCATE_CLEAR, 0));
        (*params)[0].typeID = APIParT_Length;
        std::strcpy ((*params)[0].name, "w");
        (*params)[0].value.real = w;
        // Starts empty; GetSectionParamDef has to grow it to the length of the text.
        GSHandle section = BMAllocateHandle (0, ALLOCATE_CLEAR, 0);
        // A non-fatal check, as the ASSERT macros cannot be used in a function that returns a
        // value. The parameter list is freed right after, while the section stays with the caller,
        // who has to kill it.
        EXPECT_EQ (LP::GetSectionParamDef (none, params, a, b, nullptr, section), NoError);
        ACAPI_DisposeAddParHdl (&params);
        return section;
    }
};

constexpr const char* NewGuid = "{12345678-1234-4234-8234-123456789ABC}-{00000000-0000-0000-0000-000000000000}";

// Takes a part through its whole creation: Create opens it, sections are written piece by piece or
// added whole, and Save closes it. One part can be in creation at a time, so the second Create
// answers APIERR_NESTING.
TEST_F (PartCreation, SavedIntoTheEmbeddedLibrary)
{
    API_LibPart part = NewPartRecord (NewGuid, u"Bench");
    ASSERT_EQ (LP::Create (part), NoError);
    EXPECT_EQ (LP::Create (part), APIERR_NESTING);

    ASSERT_EQ (LP::NewSection (Section (API_Sect3DScript)), NoError);
    // The first argument is the number of bytes: 6 with the space at the end, then 7. The pieces
    // are joined to one text of 13 bytes, "BLOCK a, b, 1".
    EXPECT_EQ (LP::WriteSection (6, "BLOCK "), NoError);
    EXPECT_EQ (LP::WriteSection (7, "a, b, 1"), NoError);
    // The refused save does not end the creation: after EndSection the same part goes on and is
    // saved.
    EXPECT_EQ (LP::Save (part), APIERR_NESTING);          // a section is still open
    ASSERT_EQ (LP::EndSection (), NoError);

    GSHandle section = ParamSection (2.0, 0.5, 0.75);
    API_LibPartDetails details;
    std::memset (&details, 0, sizeof (details));
    details.autoHotspot = true;
    // Puts the details into the parameter section, so this has to come before the section is added
    // to the part.
    ASSERT_EQ (LP::SetDetailsParamDef (part, section, details), NoError);
    ASSERT_EQ (LP::AddSection (Section (API_SectParamDef), section, nullptr), NoError);
    // Killed before Save, so AddSection must have taken over the content and not the handle.
    BMKillHandle (&section);
    ASSERT_EQ (LP::Save (part), NoError);
    EXPECT_EQ (part.index, 1);
    // Once the part is saved there is no section left to end.
    EXPECT_EQ (LP::EndSection (), APIERR_GENERAL);

    API_LibPart found;
    ASSERT_EQ (LM::SearchByLibraryPartName (found, GS::UniString ("Bench"), false, false, false), NoError);
    EXPECT_STREQ (found.ownUnID, NewGuid);
    double a = 0.0, b = 0.0;
    int count = 0;
    API_AddParType** params = nullptr;
    ASSERT_EQ (LP::GetParameters (found.index, a, b, count, params), NoError);
    EXPECT_EQ (a, 2.0);
    EXPECT_EQ (b, 0.5);
    ASSERT_EQ (count, 1);
    EXPECT_EQ ((*params)[0].value.real, 0.75);
    ACAPI_DisposeAddParHdl (&params);
    ASSERT_EQ (LP::GetDetails (found.index, details), NoError);
    EXPECT_TRUE (details.autoHotspot);

    API_LibPartSection script = Section (API_Sect3DScript);
    GSHandle text = nullptr;
    ASSERT_EQ (LP::GetSection (found.index, script, text, nullptr), NoError);
    EXPECT_EQ (HandleText (text), "BLOCK a, b, 1");
    BMKillHandle (&text);

    GS::Array<API_LibraryInfo> libraries;
    int embedded = -1;
    ASSERT_EQ (LM::GetLibraries (libraries, embedded), NoError);
    // The embedded library is the first in the list, at index 0; starting from -1 shows that the
    // call set it.
    EXPECT_EQ (embedded, 0);
    EXPECT_EQ (libraries[0].libraryType, API_EmbeddedLibrary);
}

// The id decides, not the name: the new name is unused, yet Create refuses the tile's id until
// overwriting is allowed. The part then replaces the old one and keeps index 1, so indices held
// elsewhere still lead to it.
TEST_F (PartCreation, AnExistingIdNeedsOverwrite)
{
    AddArdenoLibrary ();
    API_LibPart part = NewPartRecord (TileGuid, u"Another Tile");
    EXPECT_EQ (LP::Create (part), APIERR_NAMEALREADYUSED);
    ASSERT_EQ (LP::OverwriteLibPart (true), NoError);
    ASSERT_EQ (LP::Create (part), NoError);
    ASSERT_EQ (LP::Save (part), NoError);
    EXPECT_EQ (part.index, 1);
    EXPECT_EQ (host::Libraries ().FindByIndex (1)->data.name, u"Another Tile");

    // The save above ended the creation, so these refusals come from the records: an id that is
    // not a pair of GUIDs and an empty name.
    API_LibPart badId = NewPartRecord ("{not a guid}", u"X");
    EXPECT_EQ (LP::Create (badId), APIERR_BADPARS);
    API_LibPart noName = NewPartRecord (NewGuid, u"");
    EXPECT_EQ (LP::Create (noName), APIERR_BADPARS);
}

// A part that a library file could not load back is refused before anything is written:
// the failed save leaves no file and no part.
TEST_F (PartCreation, WhatALibraryFileCannotHoldIsNotSaved)
{
    const struct {
        const char* what;
        const char16_t* name;
        const char* script;        // bytes of the 3D script
        // 2e7 is twice the bound of 10000000 that the file format sets for a Length value.
        double w;                  // the length parameter
    } cases[] = {
        {"a control character in the name", u"Ben\u0007ch", "BLOCK 1, 1, 1", 1.0},
        {"a script that is not UTF-8", u"Bench", "BLOCK \xff\xfe", 1.0},
        {"a length beyond the model's bound", u"Bench", "BLOCK 1, 1, 1", 2e7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        TempDir dir;
        const IO::Location file (dir.File ("bench.lib").c_str ());
        API_LibPart part = NewPartRecord (NewGuid, c.name);
        part.location = const_cast<IO::Location*> (&file);
        // Create and the section calls accept the bad data; the check of the whole part comes with
        // Save.
        ASSERT_EQ (LP::Create (part), NoError);
        ASSERT_EQ (LP::NewSection (Section (API_Sect3DScript)), NoError);
        // strlen serves for the broken script too, as its bytes \xff and \xfe are not zero.
        ASSERT_EQ (LP::WriteSection (static_cast<int> (std::strlen (c.script)), c.script), NoError);
        ASSERT_EQ (LP::EndSection (), NoError);
        GSHandle section = ParamSection (1.0, 1.0, c.w);
        ASSERT_EQ (LP::AddSection (Section (API_SectParamDef), section, nullptr), NoError);
        BMKillHandle (&section);
        EXPECT_EQ (LP::Save (part), APIERR_BADPARS);
        EXPECT_FALSE (std::ifstream (dir.File ("bench.lib")).good ());
        EXPECT_TRUE (host::Libraries ().Parts ().empty ());
        // Returns the host to the state SetUp gives, so the next case begins with its own Create.
        host::Libraries ().Clear ();
    }
}

// With a location set, Save writes the part to that file instead of the embedded library. Clearing
// the host and registering the file then proves that the part can be loaded from disk alone.
TEST_F (PartCreation, SavedToAFileAndRegistered)
{
    TempDir dir;
    const IO::Location file (dir.File ("bench.lib").c_str ());
    API_LibPart part = NewPartRecord (NewGuid, u"Bench");
    // The record borrows the location, which stays owned by the test: it has to outlive the calls,
    // and Save and Register must leave the pointer in place.
    part.location = const_cast<IO::Location*> (&file);
    ASSERT_EQ (LP::Create (part), NoError);
    GSHandle section = ParamSection (1.0, 1.0, 3.0);
    ASSERT_EQ (LP::AddSection (Section (API_SectParamDef), section, nullptr), NoError);
    BMKillHandle (&section);
    ASSERT_EQ (LP::Save (part), NoError);
    EXPECT_EQ (part.location, &file);
    EXPECT_EQ (host::Libraries ().FindByIndex (part.index)->data.params[0].number, 3.0);

    // A fresh host finds the part in the file once it is registered.
    host::Libraries ().Clear ();
    API_LibPart registered;
    std::memset (static_cast<void*> (&registered), 0, sizeof (registered));
    // Just the location is given; id and index have to be filled in by Register from the file.
    registered.location = const_cast<IO::Location*> (&file);
    ASSERT_EQ (LP::Register (registered), NoError);
    EXPECT_STREQ (registered.ownUnID, NewGuid);
    // Clear starts the numbering again at 1, unlike removing a library through SetLibraries, which
    // keeps the indices reserved.
    EXPECT_EQ (registered.index, 1);
    EXPECT_EQ (registered.location, &file);
}

} // namespace

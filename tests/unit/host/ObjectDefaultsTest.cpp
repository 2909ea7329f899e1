// Objects read from a project file before their library is loaded: they take their part's
// defaults when a library brings the part, keep them across undo, and save and load back.
// And parameter lists in memos: one rule for which records hold an array handle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "ACAPinc.h"
#include "TestHost.hpp"
#include "library/LibraryManager.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"
#include "session/SessionPlayer.hpp"
#include "TileLibraryFixture.hpp"

namespace {

// Checks how an object's parameters come from its library part and how they pass through memos. A
// project text with roof R1 and object O1 is built with the object fields of the case, loaded into
// a freshly reset host, and then driven by session steps or ACAPI calls. The results are read from
// the printed session output, the saved project text, the project's own element or a returned
// memo. Libraries and project are host-wide state, so the fixture resets them before and after a
// test.
std::string ProjectWith (const std::string& objectFields)
{
    // The object's brace is left open so the fields can be appended; they must therefore begin
    // with a comma, or be empty.
    return R"({"format": "ardeno-project", "version": 1, "elements": [
        {"id": "R1", "type": "roof", "outline": [[0, 0], [10, 0], [10, 6], [0, 6]], "slope": 30},
        {"id": "O1", "type": "object", "position": [1, 1])" + objectFields + "}]}";
}

class ObjectDefaults : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        library = hosttest::WriteTileLibrary ("object-defaults-test");
    }
    void TearDown () override { testhost::ResetHost (); }

    bool Play (const std::string& steps, std::string& output, std::string& error)
    {
        std::ostringstream out;
        // The steps are wrapped into a whole session, so several are passed as one comma-separated
        // string. "s.json" is the name that error messages start with.
        bool ok = host::PlaySessionText ("{\"steps\": [" + steps + "]}", "s.json", out, error);
        // Handed over on failure too, so a failed assertion can show how far the session got.
        output = out.str ();
        return ok;
    }

    // Saving, loading the saved text and saving again gives the same text.
    static void ExpectRoundTrip (const char* what)
    {
        // The text is compared with a second save and not with the original input, which may leave
        // out fields that saving writes. The load replaces the current project with the saved one.
        const std::string saved = host::WriteProject (host::Project ());
        std::string error;
        ASSERT_TRUE (host::LoadProjectText (saved, "saved.json", error)) << what << ": " << error << "\n" << saved;
        EXPECT_EQ (host::WriteProject (host::Project ()), saved) << what;
    }

    std::string library;
};

} // namespace

TEST_F (ObjectDefaults, ObjectsTakeTheirPartsDefaultsWhenTheLibraryIsAdded)
{
    // The five parameters of the test library's part, in the part's order and the form that
    // printParameters writes.
    const std::string defaults =
        "Parameters of O1:\n  A = 1.5\n  nodes = [[0.0,0.0],[5.0,0.0]]\n  fam = \"CLASSIC\"\n  pan = true\n  sep = 0.0\n";
    // Values given by name replace single defaults: {"A": 3} prints A = 3.0 and leaves nodes, pan
    // and sep as the part has them. A list of full records replaces the whole set, so "own" is
    // printed alone.
    const struct {
        const char* what;
        std::string fields;
        std::string printed;
    } cases[] = {
        {"no parameters", R"(, "libraryPart": "Tile")", defaults},
        {"an empty list", R"(, "libraryPart": "Tile", "parameters": [])", defaults},
        {"no values by name", R"(, "libraryPart": "Tile", "parameters": {})", defaults},
        {"values by name", R"(, "libraryPart": "Tile", "parameters": {"A": 3, "fam": "Tető"})",
         "Parameters of O1:\n  A = 3.0\n  nodes = [[0.0,0.0],[5.0,0.0]]\n  fam = \"Tető\"\n  pan = true\n  sep = 0.0\n"},
        {"a library index and a value by name", R"(, "libraryIndex": 1, "parameters": {"pan": false})",
         "Parameters of O1:\n  A = 1.5\n  nodes = [[0.0,0.0],[5.0,0.0]]\n  fam = \"CLASSIC\"\n  pan = false\n  sep = 0.0\n"},
        {"a full list of its own", R"(, "libraryPart": "Tile", "parameters": [{"name": "own", "type": "RealNum", "value": 2}])",
         "Parameters of O1:\n  own = 2.0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        // Removes the library that the previous case added; otherwise the object would find its
        // part at load and the wait would go untested.
        testhost::ResetHost ();
        std::string error, output;
        ASSERT_TRUE (testhost::LoadProject (ProjectWith (c.fields), error)) << error;
        ExpectRoundTrip ("before the library");
        // The journal holds a state from before the library: undo must not bring back an
        // object that waits for its part.
        ASSERT_TRUE (Play (R"({"do": "moveRoof", "roof": "R1", "by": [1, 0]},)"
                           R"({"do": "addLibrary", "file": ")" + library + R"("},)"
                           R"({"do": "printParameters", "element": "O1"}, {"do": "undo"},)"
                           R"({"do": "printParameters", "element": "O1"})", output, error)) << error << "\n" << output;
        const size_t first = output.find (c.printed);
        ASSERT_NE (first, std::string::npos) << output;
        // Searches from one past the first match, so it needs a second print, the one after the
        // undo. Finding the same text there means the values survived.
        EXPECT_NE (output.find (c.printed, first + 1), std::string::npos) << output;
        const host::ProjectElement* o = host::Project ().FindByFileId ("O1");
        ASSERT_NE (o, nullptr);
        // The part is resolved to index 1 even in the state reached by undo.
        EXPECT_EQ (o->object.libInd, 1);
        // A cleared flag means the parameters are now the object's own and no longer wait for a
        // part.
        EXPECT_FALSE (o->object.paramsFromPart);
        ExpectRoundTrip ("with the library");
    }
}

TEST_F (ObjectDefaults, TheAddOnReadsTheDefaultsOfAnObjectWithoutParameters)
{
    std::string error;
    ASSERT_TRUE (testhost::LoadProject (ProjectWith (R"(, "libraryPart": "Tile")"), error)) << error;
    ASSERT_EQ (host::Libraries ().Add (IO::Location (library.c_str ())), NoError) << host::Libraries ().LastError ();
    API_ElementMemo memo;
    // The memo is zeroed so that the handles not asked for are null when the dispose call goes
    // through it.
    std::memset (static_cast<void*> (&memo), 0, sizeof (memo));
    ASSERT_EQ (ACAPI_Element_GetMemo (host::Project ().FindByFileId ("O1")->guid, &memo, APIMemoMask_AddPars), NoError);
    ASSERT_NE (memo.params, nullptr);
    // The handle's size in bytes divided by the size of one record gives the number of parameters:
    // A, nodes, fam, pan and sep.
    EXPECT_EQ (BMGetHandleSize (reinterpret_cast<GSHandle> (memo.params)) / static_cast<Int32> (sizeof (API_AddParType)), 5);
    EXPECT_STREQ ((*memo.params)[2].name, "fam");
    EXPECT_EQ ((*memo.params)[0].value.real, 1.5);
    EXPECT_EQ (ACAPI_DisposeElemMemoHdls (&memo), NoError);
}

TEST_F (ObjectDefaults, AnObjectWhosePartIsNotLoadedStillWaitsForIt)
{
    std::string error, output;
    ASSERT_TRUE (testhost::LoadProject (ProjectWith (R"(, "libraryPart": "Tile")"), error)) << error;
    EXPECT_FALSE (Play (R"({"do": "printParameters", "element": "O1"})", output, error));
    EXPECT_EQ (error, "s.json: step 1 (printParameters): the library part of element 'O1' is not loaded");
    // The save writes an empty list for a waiting object, which loads back as "take the defaults",
    // as the "an empty list" case above shows.
    EXPECT_NE (host::WriteProject (host::Project ()).find ("\"parameters\": []"), std::string::npos);
}

// A record's value is an array handle exactly when its type modifier says so, whatever its
// dimensions: a scalar with dimensions set is read, written and freed as a scalar (its
// number is no handle), and an array without dimensions keeps and frees its handle.
TEST_F (ObjectDefaults, MemoParametersHoldArrayHandlesByTheirTypeModifier)
{
    std::string error;
    ASSERT_TRUE (testhost::LoadProject (ProjectWith (R"(, "libraryPart": "Tile", "parameters": [])"), error)) << error;
    const API_Guid guid = host::Project ().FindByFileId ("O1")->guid;
    // The cleared memory leaves dim1 and dim2 of the second record at 0, which the test relies on
    // for its array without dimensions.
    auto** params = reinterpret_cast<API_AddParType**> (BMAllocateHandle (2 * sizeof (API_AddParType), ALLOCATE_CLEAR, 0));
    ASSERT_NE (params, nullptr);
    API_AddParType& scalar = (*params)[0];
    scalar.typeID = APIParT_RealNum;
    scalar.typeMod = API_ParSimple;
    std::strcpy (scalar.name, "scalar");
    // Dimensions of 3 by 2 on a simple parameter: code that judged by dimensions would take the
    // bits of 1234.5 for a handle.
    scalar.dim1 = 3;
    scalar.dim2 = 2;
    scalar.value.real = 1234.5;
    API_AddParType& empty = (*params)[1];
    empty.typeID = APIParT_RealNum;
    empty.typeMod = API_ParArray;
    std::strcpy (empty.name, "empty");
    // A handle of size 0 is still a handle, not null, and has to be freed like a larger one.
    empty.value.array = BMAllocateHandle (0, ALLOCATE_CLEAR, 0);
    API_ElementMemo memo;
    std::memset (static_cast<void*> (&memo), 0, sizeof (memo));
    memo.params = params;
    ASSERT_EQ (ACAPI_CallUndoableCommand ("Test", [&] () -> GSErrCode {
                   return ACAPI_Element_ChangeMemo (guid, APIMemoMask_AddPars, &memo);
               }), NoError);
    // Frees the records and the array handle made above. The project's parameters do not depend on
    // them, as the second read shows.
    EXPECT_EQ (ACAPI_DisposeElemMemoHdls (&memo), NoError);
    EXPECT_EQ (memo.params, nullptr);

    // Zeroed again before reuse, so that the read below starts from a memo without old handles.
    std::memset (static_cast<void*> (&memo), 0, sizeof (memo));
    ASSERT_EQ (ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_AddPars), NoError);
    ASSERT_NE (memo.params, nullptr);
    EXPECT_EQ ((*memo.params)[0].typeMod, API_ParSimple);
    EXPECT_EQ ((*memo.params)[0].value.real, 1234.5);
    EXPECT_EQ ((*memo.params)[1].typeMod, API_ParArray);
    EXPECT_NE ((*memo.params)[1].value.array, nullptr);
    // Disposes of the parameter list alone, by its address, so that the pointer in the memo is set
    // to null.
    EXPECT_EQ (ACAPI_DisposeAddParHdl (&memo.params), NoError);
    EXPECT_EQ (memo.params, nullptr);
}

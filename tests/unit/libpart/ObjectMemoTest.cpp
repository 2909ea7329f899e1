// Library objects in the project: created from a part's defaults, their parameters
// changed and read back through the object's own memo; the object settings dialog
// opened on a part.
#include <stdexcept>

#include "LibTestSupport.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/LibraryPart.hpp"
#include "libpart/MemoParams.hpp"
#include "libpart/ObjectData.hpp"
#include "project/Project.hpp"

namespace {

using namespace libtest;
namespace LM = vemrox::LibraryManager;
namespace LP = vemrox::LibraryPart;
namespace MP = vemrox::MP;

// Each test starts from an empty project with the Ardeno library added, then checks the path of an
// object's parameters from library part to memo to placed element, or from the settings dialog to
// ObjectData. CreateTile places the tile object and also stores the length of its parameter list
// in tileCount, which the MP calls on that object's memo need. A test must therefore call
// CreateTile before it reads or changes a tile's parameters. Memos are zeroed before use and their
// handles disposed by the code that fetched them.
class LibraryObjects : public LibraryTest {
protected:
    // The base fixture is set up first here and torn down last below, so the project is cleared
    // both times while the base fixture is still in place.
    void SetUp () override
    {
        LibraryTest::SetUp ();
        host::Project ().Clear ();
        AddArdenoLibrary ();
    }
    void TearDown () override
    {
        host::Project ().Clear ();
        LibraryTest::TearDown ();
    }

    // Zeroing makes every handle in the memo null, so a later ACAPI_DisposeElemMemoHdls does not
    // take an unfilled field for a handle to free.
    static API_ElementMemo ClearedMemo ()
    {
        API_ElementMemo memo;
        std::memset (static_cast<void*> (&memo), 0, sizeof (memo));
        return memo;
    }

    // A tile object made as the add-on makes it: the object defaults with the part's
    // own default parameters.
    API_Guid CreateTile ()
    {
        API_LibPart part;
        EXPECT_EQ (LM::SearchByGuid (part, GS::UniString (TileGuid), false, false, false), NoError);
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof (element));
        element.header.type = API_ElemType (API_ObjectID);
        API_ElementMemo memo = ClearedMemo ();
        EXPECT_EQ (ACAPI_Element_GetDefaults (&element, &memo), NoError);
        // The defaults bring a parameter list of their own. It is freed first, because
        // GetParameters puts the part's list into the same field and the old handle would be lost.
        ACAPI_DisposeAddParHdl (&memo.params);
        double a = 0.0, b = 0.0;
        EXPECT_EQ (LP::GetParameters (part.index, a, b, tileCount, memo.params), NoError);
        element.object.libInd = part.index;
        element.object.pos = {3.0, 4.0};
        // The lambda's error code comes back as the command's result, so a failed creation shows
        // up in the check below.
        const GSErrCode err = ContextSensitive_Command (GS::UniString ("Creating GDL Object"),
                                                        [&] () { return ACAPI_Element_Create (&element, &memo); });
        EXPECT_EQ (err, NoError);
        // Creating the element does not take over the memo, so its handles are still freed here.
        // The guid returned next is the one ACAPI_Element_Create wrote into the header.
        ACAPI_DisposeElemMemoHdls (&memo);
        return element.header.guid;
    }

    // Length of the tile's parameter list, written by GetParameters through its reference
    // argument. It is 0 until CreateTile has run.
    int tileCount = 0;
};

TEST_F (LibraryObjects, TileParametersChangedAndReadBackThroughTheMemo)
{
    const API_Guid guid = CreateTile ();
    // This stops the test at once, since every MP call below passes the count along with the memo.
    ASSERT_EQ (tileCount, 33);
    API_ElementMemo memo = ClearedMemo ();
    ASSERT_EQ (ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_All), NoError);
    std::string family;
    EXPECT_TRUE (MP::GetStringParam (memo, "fam", tileCount, family));
    EXPECT_EQ (family, "CLASSIC");

    // The letter ő lies outside Latin-1, so the text compares equal later only if the conversions
    // into and out of the memo keep such characters.
    EXPECT_TRUE (MP::SetStringParam (memo, "fam", tileCount, std::string ("Győr")));
    // Array parameters are given as rows of columns: three rows of two here, three rows of one for
    // "stat", two rows of one for "cod_acc".
    EXPECT_TRUE (MP::SetDoubleParamArray (memo, "nodes", tileCount, std::vector<std::vector<double>> {{0, 0}, {6, 0}, {3, 2.5}}));
    EXPECT_TRUE (MP::SetDoubleParamArray (memo, "stat", tileCount, std::vector<std::vector<double>> {{11}, {41}, {41}}));
    EXPECT_TRUE (MP::SetDoubleParam (memo, "num", tileCount, 3));
    EXPECT_TRUE (MP::SetBooleanParam (memo, "pan", tileCount, false));
    EXPECT_TRUE (MP::SetStringParamArray (memo, "cod_acc", tileCount, std::vector<std::vector<std::string>> {{"ÉK-1"}, {"auto"}}));
    // The setters above change only this local memo. The placed object gets the new values when
    // ACAPI_Element_ChangeMemo runs inside the command.
    const GSErrCode err = ContextSensitive_Command (GS::UniString ("Modifying GDL Object"),
                                                    [&] () { return ACAPI_Element_ChangeMemo (guid, APIMemoMask_All, &memo); });
    EXPECT_EQ (err, NoError);
    ACAPI_DisposeElemMemoHdls (&memo);

    // The memo is fetched afresh after the edited one was freed, so the values below come from the
    // stored object and not from the local copy.
    memo = ClearedMemo ();
    ASSERT_EQ (ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_All), NoError);
    EXPECT_TRUE (MP::GetStringParam (memo, "fam", tileCount, family));
    EXPECT_EQ (family, "Győr");
    std::vector<std::vector<double>> nodes;
    EXPECT_TRUE (MP::GetDoubleParamArray (memo, "nodes", tileCount, nodes));
    EXPECT_EQ (nodes, (std::vector<std::vector<double>> {{0, 0}, {6, 0}, {3, 2.5}}));
    // Starts as true, the opposite of the expected value, so a read that wrote nothing would fail
    // the check.
    bool valley = true;
    EXPECT_TRUE (MP::GetBoolParam (memo, "pan", tileCount, valley));
    EXPECT_FALSE (valley);
    std::vector<std::vector<std::string>> codes;
    EXPECT_TRUE (MP::GetStringParamArray (memo, "cod_acc", tileCount, codes));
    EXPECT_EQ (codes, (std::vector<std::vector<std::string>> {{"ÉK-1"}, {"auto"}}));
    double tileWidth = 0.0;
    // This parameter was not set above, so its value shows that writing the whole list back leaves
    // the others as they were.
    EXPECT_TRUE (MP::GetDoubleParam (memo, "tile_x", tileCount, tileWidth));
    EXPECT_EQ (tileWidth, 0.3);
    ACAPI_DisposeElemMemoHdls (&memo);
}

TEST_F (LibraryObjects, AFailingCommandLeavesNoObject)
{
    GS::Array<API_Guid> before;
    ACAPI_Element_GetElemList (API_ElemType (API_ObjectID), &before, APIFilt_None, APINULLGuid);
    // CreateTile runs a command of its own inside this one and expects it to succeed. The outer
    // command then returns an error, and that must undo the inner command's object too.
    const int result = ContextSensitive_Command (GS::UniString ("Creating GDL Object"), [&] () {
        CreateTile ();
        return static_cast<int> (APIERR_CANCEL);
    });
    EXPECT_EQ (result, APIERR_CANCEL);
    GS::Array<API_Guid> after;
    ACAPI_Element_GetElemList (API_ElemType (API_ObjectID), &after, APIFilt_None, APINULLGuid);
    // Equal counts before and after mean that the tile created in between is gone.
    EXPECT_EQ (after.GetSize (), before.GetSize ());
}

TEST_F (LibraryObjects, ObjectDataTakesOverTheSettingsParameters)
{
    API_ObjectSettingsPars settings;
    std::memset (static_cast<void*> (&settings), 0, sizeof (settings));
    settings.element.header.type = API_ElemType (API_ObjectID);
    settings.element.object.libInd = 2;
    double a = 0.0, b = 0.0;
    int count = 0;
    ASSERT_EQ (LP::GetParameters (2, a, b, count, settings.addPars), NoError);
    // The handle is remembered before the constructor runs, so the checks can tell a handover of
    // the same list from a copy.
    API_AddParType** list = settings.addPars;
    ObjectData data (settings);
    // The constructor empties the source field, which leaves ObjectData as the list's one holder
    // and prevents a second free through the settings.
    EXPECT_EQ (settings.addPars, nullptr);
    EXPECT_EQ (data.params->Get (), list);
    EXPECT_EQ (data.element.object.libInd, 2);
    // This constructor takes the shared pointer instead of a raw handle, so both objects hold one
    // list and the use count is 2.
    ObjectData shared (data.element, data.params);
    EXPECT_EQ (shared.params.use_count (), 2);
}

TEST_F (LibraryObjects, SettingsDialogOpenedOnAPart)
{
    // No answer is queued for the dialog here, and the part it was opened on comes back as the
    // chosen one.
    std::shared_ptr<ObjectData> chosen = vemrox::OpenLibpartBrowser (GS::UniString (RidgeGuid), true);
    ASSERT_NE (chosen, nullptr);
    EXPECT_EQ (chosen->element.object.libInd, 2);
    EXPECT_EQ (MP::GetParamsCount (chosen->params->Get ()), 18);
    API_ToolBoxItem tool;
    std::memset (static_cast<void*> (&tool), 0, sizeof (tool));
    ASSERT_EQ (ACAPI_Toolbox_GetToolBoxMode (&tool), NoError);
    EXPECT_EQ (tool.type.typeID, API_ObjectID);
    // The ridge part is now the object tool's default.
    API_Element defaults;
    std::memset (static_cast<void*> (&defaults), 0, sizeof (defaults));
    defaults.header.type = API_ElemType (API_ObjectID);
    // Only the element is wanted, so no memo is passed and there are no handles to free
    // afterwards.
    ASSERT_EQ (ACAPI_Element_GetDefaults (&defaults, nullptr), NoError);
    EXPECT_EQ (defaults.object.libInd, 2);
}

TEST_F (LibraryObjects, SettingsDialogCancelledOrAnotherPartChosen)
{
    // The false in the queued answer stands for a cancelled dialog, which is reported by an
    // exception and not by a null result.
    host::Libraries ().QueueObjectSettingsAnswer ({false, ""});
    try {
        vemrox::OpenLibpartBrowser (GS::UniString (TileGuid), false);
        // Reached only when nothing was thrown. The try block is written out so that the message
        // text can be compared as well as the type.
        ADD_FAILURE () << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ (e.what (), "The process is interrupted!");
    }

    // With true as the second argument, choosing a part other than the one the dialog was opened
    // on is refused. The same answer is accepted below, where false is passed.
    host::Libraries ().QueueObjectSettingsAnswer ({true, RidgeGuid});
    try {
        vemrox::OpenLibpartBrowser (GS::UniString (TileGuid), true);
        ADD_FAILURE () << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ (e.what (), "Please use the complex element!");
    }

    host::Libraries ().QueueObjectSettingsAnswer ({true, RidgeGuid});
    std::shared_ptr<ObjectData> other = vemrox::OpenLibpartBrowser (GS::UniString (TileGuid), false);
    EXPECT_EQ (other->element.object.libInd, 2);
    // All three openings count, including the cancelled and the refused one.
    EXPECT_EQ (host::Libraries ().ObjectSettingsShown (), 3);
}

} // namespace

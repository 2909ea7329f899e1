// The pages' commands as the page controller hands them in: refusals that store nothing
// and leave the page open, what the confirming commands store, the answers' texts, and
// failures inside a command.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "PageOpeningReports.hpp"
#include "Browser.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "RapidJsonUtils.hpp"
#include "RoofTiling.hpp"
#include "SettingsRecords.hpp"
#include "Services/AccessoryRecord.hpp"
#include "Services/OpenPages.hpp"
#include "Services/PageCommands.hpp"
#include "Services/PageRequests.hpp"
#include "TilePlacement.hpp"
#include "TestHost.hpp"
#include "TestStubs.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "support/HostTablePatch.hpp"

namespace {

// What one request left in the controller's outputs. Send fills it, so a test can check the status
// together with both texts.
struct Answer {
    int status;
    std::string response;
    std::string error;
};

// Every type but TilePage maps to the accessories GUID, so placing and removal share one browser
// page. The type it was opened with tells them apart, not the GUID.
const GS::Guid& PageGuid (short pageType)
{
    return pageType == vemrox::TilePage ? vemrox::roofTilingGuid : vemrox::accessoriesGuid;
}

// The request with one member replaced ("" as value: removed), the value as JSON text.
std::string With (const std::string& request, const char* member, const std::string& value)
{
    // RapidJSON allows two members of one name, so the old member is removed before the new one is
    // added. The new member lands at the end; the order of members in the request is not kept.
    rapidjson::Document doc;
    doc.Parse (request.c_str ());
    doc.RemoveMember (member);
    // An empty value leaves the member out altogether. To send an empty text the caller passes two
    // quote characters, which parse as a JSON string.
    if (!value.empty ()) {
        rapidjson::Document v (&doc.GetAllocator ());
        v.Parse (value.c_str ());
        // A mistyped value in a test case would otherwise go in as null and be refused for the
        // wrong reason.
        EXPECT_FALSE (v.HasParseError ()) << value;
        // Name and value are both copied with the document's allocator, so the new member depends
        // neither on v nor on the caller's pointer.
        doc.AddMember (rapidjson::Value (member, doc.GetAllocator ()), rapidjson::Value (v, doc.GetAllocator ()), doc.GetAllocator ());
    }
    // Written back, 2.0 keeps its decimal point and 4294967298 all its digits, so the command gets
    // the number type the case names.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    doc.Accept (writer);
    return buffer.GetString ();
}

// A complete request that the tile page accepts. Tests change single members of it, so that a
// refusal can be laid to that member. Tile sizes are in millimetres here and in metres in
// tileParams: 250 sent is 0.25 stored.
const std::string TileSettings =
    R"({"command": "dlg-tile-settings", "familyCode": "CLASSIC", "colorCode": "RED", "ridgeTypeCode": "ROUND",)"
    R"( "ridgeColor": "RED", "isValley": false, "valleyColor": "RED", "foilCode": "STANDARD", "bondCode": "HALF",)"
    R"( "autoAccessories": true, "layerInd": 2, "tileWidth": 300, "tileHeight": 420, "snowProtectionCode": "",)"
    R"( "isVistal": false, "surface": "NATURAL"})";

// The accepted request of the placing page. With accGraphical 1 the accessory is placed by two
// points, and the length bound on pieces does not apply; accPieces 0 or accByTiles -1 is still
// refused while accUnique is 0.
const std::string AccSettings =
    R"({"command": "dlg-acc-settings", "accFunction": 1, "accTypeInd": 2, "accTypeCode": "SNOWGUARD", "accColor": 3,)"
    R"( "accColorCode": "BLACK", "accUnique": 0, "accGraphical": 1, "accPieces": 1, "accByTiles": 1, "accChessboard": 0})";

// A run by one point of that many pieces counted in tiles.
std::string RunByPieces (const std::string& pieces, const std::string& byTiles)
{
    // accGraphical 0 is what brings the length bound into play. The length checked is pieces times
    // byTiles times dlgkiegres.tile_x: 10 pieces by 2 tiles of 0.3 m come to 6 m.
    return With (With (With (AccSettings, "accGraphical", "0"), "accPieces", pieces), "accByTiles", byTiles);
}

// The commands work on process-wide records (tileParams, accParams, dlgkiegres) and on pages that
// stay open between tests. The fixture therefore puts all of them into a known state before each
// test and empties them after it.
class PageCommands : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        std::string error;
        ASSERT_TRUE (testhost::LoadProject (R"({"layers": [{"name": "Tiles"}]})", error)) << error;
        // Settings a page left from an earlier command, so that a change shows.
        std::memset (static_cast<void*> (&tileParams), 0, sizeof tileParams);
        // The record was cleared byte by byte first, padding included, which lets the tests
        // compare it whole with memcmp. The values set here differ from those in TileSettings, so
        // a store cannot pass unnoticed.
        CopyText (tileParams.familyCode, "EARLIER");
        tileParams.layerInd = 1;
        tileParams.tileWidth = 0.5;
        tileParams.mode = 1;
        tileParams.angle = 30.0;
        pageOpenedToEdit = false;
        // Two codes and a delete list naming the second. The index 9 and the count 4 differ from
        // what AccSettings sends (2 and 1), so a refused request that stored them would show.
        accParams.codes = {"SNOWGUARD", "VENT"};
        accParams.deleteList = {1};
        accParams.accFunction = true;
        accParams.accTypeInd = 9;
        CopyText (accParams.accTypeCode, "EARLIER");
        accParams.accPieces = 4;
        // The tile width of the object the accessory command read.
        dlgkiegres = KiegRes {};
        // In metres. Every length in the run cases is worked out from this width unless a case
        // sets its own.
        dlgkiegres.tile_x = 0.3;
        CloseBoth ();
    }
    void TearDown () override
    {
        CloseBoth ();
        std::memset (static_cast<void*> (&tileParams), 0, sizeof tileParams);
        pageOpenedToEdit = false;
        accParams.codes.clear ();
        accParams.deleteList.clear ();
        dlgkiegres = KiegRes {};
        testhost::ResetHost ();
    }

    // Two types are enough to reach both GUIDs, since the removal page lives under the same GUID
    // as the placing page. GetInstance gives null when there is no such page, hence the check.
    static void CloseBoth ()
    {
        for (short type : {vemrox::TilePage, vemrox::PlaceAccessoriesPage})
            if (vemrox::Browser* page = vemrox::Browser::GetInstance (PageGuid (type)))
                page->Close ();
    }

    // The outputs start with values no command answers: -1 and "untouched". A test that then finds
    // an empty text knows the call has cleared it, not merely left it alone.
    static Answer Send (short pageType, const std::string& request)
    {
        Answer a {-1, "untouched", "untouched"};
        a.status = vemrox::RunPageRequest (PageGuid (pageType), request, a.response, a.error);
        return a;
    }

    // This asks by GUID, so it is true for PlaceAccessoriesPage while the removal page is shown,
    // and the other way round. Where the difference matters, tests ask OpenedPageType.
    static bool Open (short pageType) { return vemrox::Browser::IsPageOpen (PageGuid (pageType)); }
};

// What the page shows for a run by one point longer than the model's bound.
const char* const RunTooLong =
    "The run is too long: the pieces times the tile width times the tiles factor come to more than 10,000 km, the "
    "bounds of the model, or to no number at all. Enter fewer pieces or a smaller tiles factor.";

// One request to be refused, the page it comes from and the exact error text expected. The text in
// what is added to each failed check, as the cases share one loop.
struct RefusedCase {
    const char* what;
    short page;           // the type the page was opened with
    std::string request;
    const char* error;
};

// The state is recorded once before the loop and compared after every case, so a case that stored
// something is named by its own text. The project, its undo steps and the reports are checked once
// at the end.
TEST_F (PageCommands, BadRequestsAreRefusedWithNothingStoredAndThePageOpen)
{
    using vemrox::TilePage;
    const short Place = vemrox::PlaceAccessoriesPage;
    const short Delete = vemrox::DeleteAccessoriesPage;
    // Some numbers are chosen for what narrowing would make of them. 4294967298 is 2^32 + 2 and
    // would become layer 2, a valid one, in 32 bits. (2^31 - 1) squared would wrap to 1 in 32 bits
    // and look like a run of 0.3 m. 33333334 pieces of 0.3 m make 10,000,000.2 m, 0.2 m over the
    // bound. The case with a bad accColor shows that member types are refused ahead of the length.
    // The last cases send well-formed commands from a page of another type, which answers "Unknown
    // command".
    const RefusedCase cases[] = {
        {"no JSON", TilePage, R"({"command": "get-version")", "Command parse error"},
        {"an empty text", TilePage, "", "Command parse error"},
        {"an array", TilePage, R"([{"command": "get-version"}])", "Invalid command"},
        {"a text", TilePage, R"("get-version")", "Invalid command"},
        {"no command", TilePage, R"({"cmd": "get-version"})", "Invalid command"},
        {"command a number", TilePage, R"({"command": 5})", "Invalid command"},
        {"command with a capital", TilePage, R"({"command": "Get-version"})", "Unknown command"},
        {"command with a zero byte after it", TilePage, R"({"command": "get-version\u0000"})", "Unknown command"},
        {"layerInd a text", TilePage, With (TileSettings, "layerInd", R"("3")"), "Invalid command"},
        {"layerInd a real", TilePage, With (TileSettings, "layerInd", "2.0"), "Invalid command"},
        {"isValley 1", TilePage, With (TileSettings, "isValley", "1"), "Invalid command"},
        {"familyCode missing", TilePage, With (TileSettings, "familyCode", ""), "Invalid command"},
        {"surface null", TilePage, With (TileSettings, "surface", "null"), "Invalid command"},
        {"layerInd above 16 bits", TilePage, With (TileSettings, "layerInd", "40000"), "Invalid command"},
        {"layerInd below 16 bits", TilePage, With (TileSettings, "layerInd", "-40000"), "Invalid command"},
        {"layerInd past 32 bits", TilePage, With (TileSettings, "layerInd", "4294967298"), "Invalid command"},
        {"layerInd naming no layer", TilePage, With (TileSettings, "layerInd", "9"), "Invalid command"},
        {"tileWidth 0", TilePage, With (TileSettings, "tileWidth", "0"), "Invalid command"},
        {"tileWidth 10001", TilePage, With (TileSettings, "tileWidth", "10001"), "Invalid command"},
        {"tileHeight negative", TilePage, With (TileSettings, "tileHeight", "-420"), "Invalid command"},
        {"accTypeInd a text", Place, With (AccSettings, "accTypeInd", R"("2")"), "Invalid command"},
        {"accColorCode a number", Place, With (AccSettings, "accColorCode", "5"), "Invalid command"},
        {"accChessboard missing", Place, With (AccSettings, "accChessboard", ""), "Invalid command"},
        {"accPieces 0 for a run", Place, With (AccSettings, "accPieces", "0"), "Invalid command"},
        {"accByTiles -1 for a run", Place, With (AccSettings, "accByTiles", "-1"), "Invalid command"},
        // Tiles 0.3 m wide: runs ending beyond 10,000 km.
        {"9999 pieces by 9999 tiles", Place, RunByPieces ("9999", "9999"), RunTooLong},
        {"2^31 - 1 pieces", Place, RunByPieces ("2147483647", "1"), RunTooLong},
        {"2^31 - 1 pieces by 2^31 - 1 tiles", Place, RunByPieces ("2147483647", "2147483647"), RunTooLong},
        {"just beyond the bound", Place, RunByPieces ("33333334", "1"), RunTooLong},
        {"a bad member beside a run too long", Place, With (RunByPieces ("9999", "9999"), "accColor", R"("3")"),
         "Invalid command"},
        {"items not a list", Delete, R"({"command": "dlg-deleteList", "items": 1})", "Invalid command"},
        {"items with a text", Delete, R"({"command": "dlg-deleteList", "items": [0, "1"]})", "Invalid command"},
        {"items with a real", Delete, R"({"command": "dlg-deleteList", "items": [0.5]})", "Invalid command"},
        {"items missing", Delete, R"({"command": "dlg-deleteList"})", "Invalid command"},
        {"tile settings from the accessory page", Place, TileSettings, "Unknown command"},
        {"tile data from the accessory page", Place, R"({"command": "get-tileInitData"})", "Unknown command"},
        {"accessory settings from the tile page", TilePage, AccSettings, "Unknown command"},
        {"accessory settings from the removal page", Delete, AccSettings, "Unknown command"},
        {"delete list from the placing page", Place, R"({"command": "dlg-deleteList", "items": []})", "Unknown command"},
        {"accessory data from the tile page", TilePage, R"({"command": "get-accessoryInitData"})", "Unknown command"},
        {"delete data from the tile page", TilePage, R"({"command": "get-accessoryInitDeleteData"})", "Unknown command"},
    };
    unsigned char tileBefore[sizeof tileParams];
    // The whole record is kept as bytes, so a change in any field shows, also in those no check
    // names.
    std::memcpy (tileBefore, &tileParams, sizeof tileBefore);
    const std::string projectBefore = host::WriteProject (host::Project ());
    for (const RefusedCase& c : cases) {
        // Pages are not closed between cases. Opening again sets the type anew, which matters
        // where the list goes from placing to removal, both under one GUID.
        ASSERT_EQ (vemrox::DoOpenBrowser (c.page), NoError) << c.what;
        const Answer a = Send (c.page, c.request);
        EXPECT_EQ (a.status, 0) << c.what;
        EXPECT_EQ (a.error, c.error) << c.what;
        EXPECT_EQ (a.response, "") << c.what;
        EXPECT_TRUE (Open (c.page)) << c.what;
        EXPECT_EQ (std::memcmp (&tileParams, tileBefore, sizeof tileBefore), 0) << c.what;
        EXPECT_EQ (accParams.deleteList, std::vector<int> {1}) << c.what;
        EXPECT_EQ (accParams.accTypeInd, 9) << c.what;
        EXPECT_STREQ (accParams.accTypeCode, "EARLIER") << c.what;
        EXPECT_TRUE (accParams.accFunction) << c.what;
        EXPECT_EQ (accParams.accPieces, 4) << c.what;
    }
    // The same project text and no undo step: a refused command has not started any work on the
    // model.
    EXPECT_EQ (host::WriteProject (host::Project ()), projectBefore);
    EXPECT_EQ (host::Project ().UndoCount (), 0u);
    // Opening the pages writes its own lines, which are left out here. A refusal is answered to
    // the page and not reported to the user.
    EXPECT_TRUE (ReportsBesidesPageOpenings ().empty ());
}

TEST_F (PageCommands, PagesAreOpenUntilClosedOrHidden)
{
    EXPECT_FALSE (Open (vemrox::TilePage));
    ASSERT_EQ (vemrox::DoOpenBrowser (vemrox::TilePage), NoError);
    EXPECT_TRUE (Open (vemrox::TilePage));
    // Each GUID has a page of its own, so opening the tile page leaves the accessories page
    // closed.
    EXPECT_FALSE (Open (vemrox::PlaceAccessoriesPage));
    // Any type but the tile and placing pages is the removal page.
    ASSERT_EQ (vemrox::DoOpenBrowser (7), NoError);
    EXPECT_TRUE (Open (vemrox::DeleteAccessoriesPage));
    // Open alone could not show this, because it gives the same answer for both accessory types.
    EXPECT_EQ (vemrox::OpenedPageType (vemrox::accessoriesGuid), vemrox::DeleteAccessoriesPage);
    EXPECT_EQ (vemrox::OpenedPageType (vemrox::roofTilingGuid), vemrox::TilePage);
    // Hiding is enough to make IsPageOpen false; the page need not be closed.
    vemrox::Browser::GetInstance (vemrox::accessoriesGuid)->Hide ();
    EXPECT_FALSE (Open (vemrox::DeleteAccessoriesPage));
    // A hidden page is shown again, now for placing.
    vemrox::DoOpenBrowser (vemrox::PlaceAccessoriesPage);
    EXPECT_TRUE (Open (vemrox::PlaceAccessoriesPage));
    // The type follows the latest opening: the removal type from before the hiding is gone,
    // although the GUID is the same.
    EXPECT_EQ (vemrox::OpenedPageType (vemrox::accessoriesGuid), vemrox::PlaceAccessoriesPage);
    EXPECT_TRUE (Open (vemrox::TilePage));
    EXPECT_TRUE (ReportsBesidesPageOpenings ().empty ());
}

TEST_F (PageCommands, VersionIsAnsweredToEitherPage)
{
    for (short page : {vemrox::TilePage, vemrox::PlaceAccessoriesPage}) {
        vemrox::DoOpenBrowser (page);
        // The extra member is not refused: a command looks at the members it needs. This one just
        // answers, so unlike the confirming commands it leaves the page open.
        const Answer a = Send (page, R"({"command": "get-version", "extra": [1, 2]})");
        EXPECT_EQ (a.status, 1);
        EXPECT_EQ (a.response, R"({"cadSystem":"Test archicad","version":27})");
        EXPECT_EQ (a.error, "");
        EXPECT_TRUE (Open (page));
    }
}

TEST_F (PageCommands, TileSettingsAreStoredAndCloseThePage)
{
    // Confirming the settings also runs the tiling, which calls the host. The library query is
    // replaced before the request is sent, so that the single report expected at the end is the
    // one about the roof.
    testhost::HostTablePatch patch;
    patch.Table ().ACAPI_LibraryManagement_GetLibraries = &testhost::AddOnLibraryLoaded;
    patch.Apply ();
    vemrox::DoOpenBrowser (vemrox::TilePage);
    // Sixty bytes for a field of 40: 39 are kept and the last byte is the closing zero.
    const std::string sixty (60, 'f');
    // "é" takes bytes 39 and 40: it does not fit whole and goes.
    const std::string cutInside = std::string (38, 'c') + "\xC3\xA9";
    // The value is parsed as JSON by With, so a text has to bring its own quotes.
    std::string request = With (TileSettings, "familyCode", "\"" + sixty + "\"");
    request = With (request, "colorCode", "\"" + cutInside + "\"");
    request = With (request, "tileWidth", "250");
    request = With (request, "tileHeight", "400");
    const Answer a = Send (vemrox::TilePage, request);
    EXPECT_EQ (a.status, 1);
    EXPECT_EQ (a.error, "");
    EXPECT_FALSE (Open (vemrox::TilePage));
    EXPECT_EQ (std::string (tileParams.familyCode), std::string (39, 'f'));
    EXPECT_EQ (std::string (tileParams.colorCode), std::string (38, 'c'));
    // Millimetres from the page are divided by 1000: 250 becomes 0.25 m and 400 becomes 0.4 m.
    EXPECT_DOUBLE_EQ (tileParams.tileWidth, 0.25);
    EXPECT_DOUBLE_EQ (tileParams.tileHeight, 0.4);
    EXPECT_EQ (tileParams.layerInd, 2);
    EXPECT_STREQ (tileParams.bondCode, "HALF");
    EXPECT_STREQ (tileParams.surface, "NATURAL");
    EXPECT_TRUE (tileParams.autoAccessories);
    // What the page does not name keeps the last data request's values, but for the mode:
    // the selection at the confirm decides it, and nothing selected is a new tiling.
    EXPECT_EQ (tileParams.mode, 0);
    // The request has no angle, so the 30.0 set in SetUp has to survive the store.
    EXPECT_DOUBLE_EQ (tileParams.angle, 30.0);
    // The tiling ran, and found no roof to read.
    const std::vector<host::Report> reports = ReportsBesidesPageOpenings ();
    ASSERT_EQ (reports.size (), 1u);
    EXPECT_EQ (reports[0].text, strres (ErrorsStrListId, 16));
}

// The function number becomes a flag that is true for 2 and false for 0 and -1, so it is not a
// plain test for nonzero. SetUp left the flag true, which makes the first case show that it is
// cleared as well as set.
TEST_F (PageCommands, AccessorySettingsStoreTheFunctionAsAFlag)
{
    struct Case {
        int function;
        bool stored;
    };
    for (const Case& c : {Case {0, false}, Case {-1, false}, Case {2, true}}) {
        // A taken request closes the page, so each case has to open it again.
        vemrox::DoOpenBrowser (vemrox::PlaceAccessoriesPage);
        std::string request = With (AccSettings, "accFunction", std::to_string (c.function));
        request = With (request, "accTypeCode", "\"" + std::string (20, 't') + "\"");
        // A unique piece needs no count.
        request = With (request, "accUnique", "1");
        // The same 0 is refused when accUnique is 0. With accUnique 1 it is accepted and stored as
        // it came.
        request = With (request, "accPieces", "0");
        const Answer a = Send (vemrox::PlaceAccessoriesPage, request);
        EXPECT_EQ (a.status, 1) << c.function;
        EXPECT_EQ (accParams.accFunction, c.stored) << c.function;
        // Twenty characters go into a field of 16 bytes, so 15 remain before the closing zero.
        EXPECT_EQ (std::string (accParams.accTypeCode), std::string (15, 't'));
        EXPECT_EQ (accParams.accTypeInd, 2);
        EXPECT_EQ (accParams.accPieces, 0);
        EXPECT_STREQ (accParams.accColorCode, "BLACK");
        EXPECT_FALSE (Open (vemrox::PlaceAccessoriesPage));
    }
}

// Both sides of the length bound, the requests it does not apply to, and tile widths that give no
// usable length. Refused cases must leave the count alone and the page open.
TEST_F (PageCommands, ARunByOnePointIsMeasuredWithTheObjectsTiles)
{
    struct Case {
        const char* what;
        double tileX;
        std::string request;
        bool taken;
    };
    const double inf = std::numeric_limits<double>::infinity ();
    // 33333333 pieces of 0.3 m make 9,999,999.9 m, just inside. One tile of 1e7 m meets the bound
    // exactly and is taken, so the bound itself is allowed. NaN compares false with everything, so
    // a plain "longer than the bound" test would let it through; minus infinity would pass such a
    // test too.
    const Case cases[] = {
        {"ends 0.1 m within the bound", 0.3, RunByPieces ("33333333", "1"), true},
        {"tiles as wide as the bound", 1e7, RunByPieces ("1", "1"), true},
        {"two points ignore the count", 0.3, With (With (AccSettings, "accPieces", "9999"), "accByTiles", "9999"), true},
        {"a single piece ignores the count", 0.3, With (RunByPieces ("2147483647", "9999"), "accUnique", "1"), true},
        {"tiles of no width", std::nan (""), RunByPieces ("1", "1"), false},
        {"tiles of endless width", inf, RunByPieces ("1", "1"), false},
        {"tiles of negative endless width", -inf, RunByPieces ("1", "1"), false},
    };
    for (const Case& c : cases) {
        dlgkiegres.tile_x = c.tileX;
        // Taken cases overwrite the count, so it is put back each time. No case sends 4, hence any
        // other value afterwards means the request was stored.
        accParams.accPieces = 4;
        vemrox::DoOpenBrowser (vemrox::PlaceAccessoriesPage);
        const Answer a = Send (vemrox::PlaceAccessoriesPage, c.request);
        EXPECT_EQ (a.status, c.taken ? 1 : 0) << c.what;
        EXPECT_EQ (a.error, c.taken ? "" : RunTooLong) << c.what;
        EXPECT_EQ (Open (vemrox::PlaceAccessoriesPage), !c.taken) << c.what;
        EXPECT_EQ (accParams.accPieces != 4, c.taken) << c.what;
        // A refused case leaves its page open; closing it gives the next case the same start.
        CloseBoth ();
    }
}

// The list sent takes the place of the old one; nothing is merged. The first request replaces the
// entry from SetUp, the second empties the three entries of the first.
TEST_F (PageCommands, DeleteListIsReplacedEvenByAnEmptyOne)
{
    vemrox::DoOpenBrowser (vemrox::DeleteAccessoriesPage);
    // The fixture has two codes, so 7 and -1 name none of them. They are stored all the same: the
    // command checks that items are integers, not that they lie in the list.
    Answer a = Send (vemrox::DeleteAccessoriesPage, R"({"command": "dlg-deleteList", "items": [0, 7, -1]})");
    EXPECT_EQ (a.status, 1);
    // The extra parentheses keep the commas of the braces from splitting the macro's arguments.
    EXPECT_EQ (accParams.deleteList, (std::vector<int> {0, 7, -1}));
    EXPECT_FALSE (Open (vemrox::DeleteAccessoriesPage));

    vemrox::DoOpenBrowser (vemrox::DeleteAccessoriesPage);
    a = Send (vemrox::DeleteAccessoriesPage, R"({"command": "dlg-deleteList", "items": []})");
    EXPECT_EQ (a.status, 1);
    EXPECT_TRUE (accParams.deleteList.empty ());
    EXPECT_FALSE (Open (vemrox::DeleteAccessoriesPage));
}

// Status 0 does not by itself mean an error text: these two commands answer it with both texts
// empty, whether or not a page was open.
TEST_F (PageCommands, CloseAndHideAnswerFailedWithoutText)
{
    // No page open: nothing to do, the same answer.
    for (const char* command : {"close-dialog", "dlg-hide"}) {
        const Answer a = Send (vemrox::TilePage, std::string (R"({"command": ")") + command + "\"}");
        EXPECT_EQ (a.status, 0) << command;
        EXPECT_EQ (a.error, "") << command;
        EXPECT_EQ (a.response, "") << command;
    }
    for (const char* command : {"close-dialog", "dlg-hide"}) {
        // Both pages are opened so that the checks can tell closing the sender's page from closing
        // every page.
        vemrox::DoOpenBrowser (vemrox::TilePage);
        vemrox::DoOpenBrowser (vemrox::PlaceAccessoriesPage);
        const Answer a = Send (vemrox::TilePage, std::string (R"({"command": ")") + command + "\"}");
        EXPECT_EQ (a.status, 0) << command;
        EXPECT_EQ (a.error, "") << command;
        EXPECT_FALSE (Open (vemrox::TilePage)) << command;
        EXPECT_TRUE (Open (vemrox::PlaceAccessoriesPage)) << command;
    }
}

// Reading the layer is made to throw in the middle of a tile settings command. The exception must
// not leave RunPageRequest: it becomes a failed answer to the page and one alert to the user, and
// the settings stay as they were.
TEST_F (PageCommands, FailuresInsideACommandAnswerFailedAndTellTheUser)
{
    struct Case {
        const char* what;
        // A plain function pointer, as the host table holds. The lambdas below capture nothing and
        // so convert to it.
        GSErrCode (*layer) (API_Attribute*);
        const char* error;
        const char* report;
    };
    // For a standard exception the page gets the general text while the alert carries what(). A
    // thrown int has no text to pass on, so both get the same general words.
    const Case cases[] = {
        {"a standard exception", [] (API_Attribute*) -> GSErrCode { throw std::runtime_error ("the layer table is gone"); },
         "Fatal error", "the layer table is gone"},
        {"anything else", [] (API_Attribute*) -> GSErrCode { throw 7; }, "Unknown Fatal error", "Unknown Fatal error"},
    };
    unsigned char before[sizeof tileParams];
    std::memcpy (before, &tileParams, sizeof before);
    for (const Case& c : cases) {
        // The alert of the case before would otherwise be counted again in the check for exactly
        // one report.
        host::Reports ().Clear ();
        testhost::HostTablePatch patch;
        patch.Table ().ACAPI_Attribute_Get = c.layer;
        patch.Apply ();
        vemrox::DoOpenBrowser (vemrox::TilePage);
        const Answer a = Send (vemrox::TilePage, TileSettings);
        EXPECT_EQ (a.status, 0) << c.what;
        EXPECT_EQ (a.error, c.error) << c.what;
        EXPECT_EQ (a.response, "") << c.what;
        // Byte equality shows that no field was written before the layer was read.
        EXPECT_EQ (std::memcmp (&tileParams, before, sizeof before), 0) << c.what;
        const std::vector<host::Report> reports = ReportsBesidesPageOpenings ();
        ASSERT_EQ (reports.size (), 1u) << c.what;
        EXPECT_EQ (reports[0].text, c.report) << c.what;
        EXPECT_TRUE (reports[0].alert) << c.what;
    }
}

// The answer is compared as one text, so names, order and number format are all fixed. Some names
// differ from the record's: familyCode goes out as tileFamily and colorCode as tileColorCode.
// Sizes return to whole millimetres (0.42 becomes 420), while the angle keeps its decimal point. A
// text left empty is still written.
TEST_F (PageCommands, TileDataAnswerKeepsItsMembersAndAddsTheRest)
{
    BrowserTileParams p {};
    CopyText (p.familyCode, "CLASSIC");
    CopyText (p.colorCode, "RED");
    CopyText (p.ridgeTypeCode, "ROUND");
    CopyText (p.ridgeColor, "BLACK");
    p.isValley = true;
    CopyText (p.valleyColor, "GREEN");
    CopyText (p.foilCode, "STANDARD");
    CopyText (p.bondCode, "HALF");
    p.layerInd = 2;
    p.autoAccessories = true;
    p.penInd = 3;
    p.isVistal = false;
    CopyText (p.surface, "NATURAL");
    p.angle = 45.0;
    p.tileWidth = 0.3;
    p.tileHeight = 0.42;
    p.mode = 1;
    EXPECT_EQ (vemrox::TileInitAnswer (p),
               R"({"tileFamily":"CLASSIC","tileColorCode":"RED","foilCode":"STANDARD","layerInd":2,"penInd":3,)"
               R"("snowProtectionCode":"","isVistal":false,"surface":"NATURAL","angle":45.0,"ridgeTypeCode":"ROUND",)"
               R"("ridgeColor":"BLACK","isValley":true,"valleyColor":"GREEN","bondCode":"HALF","autoAccessories":true,)"
               R"("tileWidth":300,"tileHeight":420,"mode":1})");
}

TEST_F (PageCommands, AccessoryAnswersWriteTheRecordsTexts)
{
    BrowserAccessoryParams p {};
    // A longer family written before: only the text up to the zero byte goes out.
    CopyText (p.tileFamily, "LONGFAMILY1");
    CopyText (p.tileFamily, "CLASSIC");
    CopyText (p.tileColor, "RED");
    // Written with ten decimals, not ten digits: 29.69848480983499 goes out as 29.6984848098.
    p.surface = 29.69848480983499;
    p.accTypeInd = 1;
    p.accColor = 1;
    EXPECT_EQ (vemrox::AccessoryInitAnswer (p),
               R"({"tileFamily":"CLASSIC","tileColor":"RED","surface":29.6984848098,"accTypeInd":1,"accColor":1})");
    EXPECT_EQ (vemrox::DeleteListAnswer (p), "[]");
    // Each entry takes its index from its place in codes and repeats the record's tile family. The
    // quotes inside the second code must come out escaped.
    p.codes = {"SNOWGUARD", "VENT \"A\""};
    EXPECT_EQ (vemrox::DeleteListAnswer (p),
               R"([{"tileFamily":"CLASSIC","index":0,"code":"SNOWGUARD","name":"","checked":false},)"
               R"({"tileFamily":"CLASSIC","index":1,"code":"VENT \"A\"","name":"","checked":false}])");
}

// The array's last byte is never taken as text. Twelve characters without a zero byte therefore
// give the same eleven as a properly closed field, and reading stops inside the array.
TEST (RapidJsonUtils, CharacterArraysGoOutUpToTheirZeroByte)
{
    struct Case {
        const char* what;
        char field[12];
        const char* expected;
    };
    const Case cases[] = {
        {"leftovers after the zero byte", {'A', 'B', 'C', '\0', 'l', 'e', 'f', 't', 'o', 'v', 'e', 'r'}, R"({"t":"ABC"})"},
        {"eleven characters", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', '\0'}, R"({"t":"abcdefghijk"})"},
        {"no zero byte at all", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}, R"({"t":"abcdefghijk"})"},
        {"empty", {}, R"({"t":""})"},
    };
    for (const Case& c : cases) {
        // Members can be added to a JSON object, not to the null a plain Document starts as.
        rapidjson::Document doc (rapidjson::kObjectType);
        vemrox::RapidJsonUtils::AddMember (doc, "t", c.field);
        EXPECT_EQ (vemrox::RapidJsonUtils::Stringify (doc), c.expected) << c.what;
    }
}

// Reals are cut to ten decimals, and NaN, which JSON cannot express, becomes null. Adding
// "progress" twice writes it twice, in the order added: AddMember appends and does not replace.
TEST (RapidJsonUtils, ValuesAreWrittenCompactly)
{
    rapidjson::Document doc (rapidjson::kObjectType);
    EXPECT_EQ (vemrox::RapidJsonUtils::Stringify (doc), "{}");
    vemrox::RapidJsonUtils::AddMember (doc, "progress", 100);
    // A quote, a backslash followed by the letter n, and a real line break: the last two must stay
    // distinct once escaped.
    vemrox::RapidJsonUtils::AddMember (doc, "text", std::string ("q\"b\\n\n"));
    vemrox::RapidJsonUtils::AddMember (doc, "real", 1.0 / 3.0);
    vemrox::RapidJsonUtils::AddMember (doc, "nan", std::nan (""));
    vemrox::RapidJsonUtils::AddMember (doc, "progress", 7);
    EXPECT_EQ (vemrox::RapidJsonUtils::Stringify (doc),
               R"({"progress":100,"text":"q\"b\\n\n","real":0.3333333333,"nan":null,"progress":7})");
}

} // namespace

// A page's message on the whole request path: the message body as the page posts it to
// its handler, read into the request text, handed to the page controller's request
// handling (the real controller of an open page without a window, so nothing is shown),
// and its reply turned into the script that answers the page. The first byte picks the
// page ('1' tiles, '2' placing accessories, '3' removing them; other bytes by their
// value), the rest is the message body. The project has every kind of attribute, in
// folders, for the library's own commands, a layer and a roof, and nothing selected, so
// confirmed settings find nothing to work on. Checked beyond crashes: no command ends in
// an exception, a refused command stores nothing, answers nothing and leaves the project
// as it was, and the reply script calls only the page's own callback with one JSON text
// (no script can be slipped into the page).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzHost.hpp"
#include "BrxCaller.hpp"
#include "HostFunctionTable.h"
#include "PageLog.hpp"
#include "PageProtocol.hpp"
#include "SettingsRecords.hpp"
#include "Services/OpenPages.hpp"
#include "addon/AddOn.hpp"
#include "addon/HostReset.hpp"
#include "api/FunctionTable.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"

#include <rapidjson/document.h>

namespace {

const char* const Project = R"({"format": "ardeno-project", "version": 1,
    "units": {"lengthUnit": 2, "angleUnit": 1, "lengthDecimals": 1},
    "layers": [{"name": "Tiles"}, {"name": "Hidden", "hidden": true, "folder": ["Roof"]}],
    "pens": [{"index": 3, "color": [1, 0, 0], "width": 0.35, "description": "red"}],
    "lineTypes": [{"name": "Dashed", "kind": "dashed", "period": 0.3, "dashes": [{"dash": 0.2, "gap": 0.1}]}],
    "fills": [{"name": "Brick", "spacingX": 0.2, "spacingY": 0.1, "folder": ["Hatches"]},
              {"name": "Solid", "kind": "solid"}, {"name": "Fade", "kind": "linearGradient"}],
    "surfaceMaterials": [{"name": "Clay", "color": [0.7, 0.3, 0.2], "texture": "clay.png"}],
    "buildingMaterials": [{"name": "Tile", "surface": "Clay", "cutFill": "Brick", "priority": 500}],
    "composites": [{"name": "Roof build-up", "skins": [{"buildingMaterial": "Tile", "thickness": 0.05}]}],
    "profiles": [{"name": "Batten", "hatches": [{"buildingMaterial": "Tile",
                  "outline": [[0, 0], [0.05, 0], [0.05, 0.03], [0, 0.03]]}]}],
    "attributeFolders": {"fills": [{"path": ["Hatches", "Empty"]}]},
    "elements": [{"id": "R1", "type": "roof", "outline": [[0, 0], [10, 0], [10, 4], [0, 4]], "slope": 45, "level": 3,
                  "layer": "Tiles"}]})";

void Check (bool ok, const char* what, const std::string& detail)
{
    if (!ok) {
        std::fprintf (stderr, "%s\n%s\n", what, detail.c_str ());
        std::abort ();
    }
}

// What a refused command must leave as it was.
struct Records {
    unsigned char tile[sizeof (BrowserTileParams)];
    std::vector<int> deleteList;
    std::vector<std::string> codes;
    bool accFunction;
    int64_t accTypeInd, accColor, accUnique, accGraphical, accPieces, accByTiles, accChessboard;
    std::string accTypeCode, accColorCode;

    static Records Now ()
    {
        const BrowserAccessoryParams& a = accParams;
        Records r {{}, a.deleteList, a.codes, a.accFunction, a.accTypeInd, a.accColor, a.accUnique, a.accGraphical,
                   a.accPieces, a.accByTiles, a.accChessboard, a.accTypeCode, a.accColorCode};
        std::memcpy (r.tile, &tileParams, sizeof r.tile);
        return r;
    }
    bool operator== (const Records& o) const
    {
        return std::memcmp (tile, o.tile, sizeof tile) == 0 && deleteList == o.deleteList && codes == o.codes &&
               accFunction == o.accFunction && accTypeInd == o.accTypeInd && accColor == o.accColor &&
               accUnique == o.accUnique && accGraphical == o.accGraphical && accPieces == o.accPieces &&
               accByTiles == o.accByTiles && accChessboard == o.accChessboard && accTypeCode == o.accTypeCode &&
               accColorCode == o.accColorCode;
    }
};

std::string TextMember (const rapidjson::Value& object, const char* name)
{
    auto it = object.FindMember (name);
    return it != object.MemberEnd () && it->value.IsString () ? std::string (it->value.GetString (), it->value.GetStringLength ())
                                                              : std::string ();
}

// The reply script is empty or `globalThis.NAME("TEXT");` for one of the page's two
// callbacks, TEXT one JSON string that reads back as what the reply hands over.
void CheckReplyScript (const std::string& script, const vemrox::PageProtocol::PageCall& call, const rapidjson::Document& reply,
                       const std::string& input)
{
    if (script.empty ())
        return;
    const std::string prefix = "globalThis.";
    Check (script.compare (0, prefix.size (), prefix) == 0 && script.size () >= prefix.size () + 3 &&
               script.compare (script.size () - 2, 2, ");") == 0,
           "a reply script of another shape", script + "\n--- input ---\n" + input);
    const size_t open = script.find ('(');
    const std::string name = script.substr (prefix.size (), open - prefix.size ());
    Check (name == call.onSuccess || name == call.onFailure, "the reply script calls something else", script);
    const std::string argument = script.substr (open + 1, script.size () - open - 3);
    rapidjson::Document text;
    text.Parse (argument.data (), argument.size ());
    Check (!text.HasParseError () && text.IsString (), "the reply script's argument is not one JSON text", script);
    const std::string value (text.GetString (), text.GetStringLength ());
    if (reply.IsObject ()) {
        const bool success = TextMember (reply, "status") == "Success";
        Check (value == TextMember (reply, success ? "response" : "errorMessage"), "the reply script hands over another text",
               script);
    } else {
        Check (value == vemrox::PageProtocol::ResultIsEmpty, "an empty reply is not answered as such", script);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The update and usage services answer on a loopback port nothing listens on: no run
    // reaches the network, and none waits for it.
    setenv ("ARDENO_UPDATE_HOST", "127.0.0.1:1", 1);
    setenv ("ARDENO_ANALYTICS_HOST", "127.0.0.1:1", 1);
    setenv ("no_proxy", "*", 1);
    // The pages open without a window; the requests come from here.
    setenv ("ARDENO_PAGES_HEADLESS", "1", 1);
    // A refused message leaves a log line: a million of them only slow the run.
    vemrox::SetPageLogSink ([] (const std::string&) {});
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    std::string error;
    if (!host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error)) {
        std::fprintf (stderr, "cannot read the bundle's resources: %s\n", error.c_str ());
        std::abort ();
    }
    StartFuzzHost (Project, "fuzz-project.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const short pageType = data[0] >= '1' && data[0] <= '3' ? static_cast<short> (data[0] - '0') : static_cast<short> (data[0] % 3 + 1);
    const std::string input (reinterpret_cast<const char*> (data), size);
    vemrox::PageProtocol::PageCall call;
    if (!vemrox::PageProtocol::ReadPageMessage (vemrox::PageProtocol::HandlerName, input.data () + 1, size - 1, call))
        return 0;
    // A command may have closed the page: open it again, as the next menu command would.
    vemrox::DoOpenBrowser (pageType);
    const GS::Guid& page = pageType == vemrox::TilePage ? vemrox::roofTilingGuid : vemrox::accessoriesGuid;

    const Records before = Records::Now ();
    const std::string projectBefore = host::WriteProject (host::Project ());
    std::string replyText;
    bool answered = false;
    vemrox::BrxCaller::SendToCad (vemrox::PageProtocol::CommandKind, page.ToUniString ().ToUTF8 (), call.command,
                                  [&] (const std::string& text) { replyText = text, answered = true; });
    Check (answered, "the request got no answer", input);

    rapidjson::Document reply;
    reply.Parse (replyText.data (), replyText.size ());
    Check (!reply.HasParseError () && reply.IsObject (), "the controller's reply is not one JSON object", replyText);
    const std::string status = TextMember (reply, "status");
    const std::string errorText = TextMember (reply, "errorMessage");
    Check (status == "Success" || status == "Failed", "a status that is neither Success nor Failed", replyText);
    Check (errorText.compare (0, 11, "Fatal error") != 0 && errorText != "Unknown Fatal error", "a command ended in an exception",
           input + "\n--- reply ---\n" + replyText);
    if (status == "Failed")
        Check (host::WriteProject (host::Project ()) == projectBefore, "a failed command changed the project", input);
    // Refused with a reason: its checks stopped it before it stored anything.
    if (status == "Failed" && !errorText.empty ()) {
        Check (Records::Now () == before, "a refused command changed the settings", input);
        Check (TextMember (reply, "response").empty (), "a refused command answered", input + "\n--- reply ---\n" + replyText);
    }
    CheckReplyScript (vemrox::PageProtocol::ReplyScript (replyText, call), call, reply, input);
    host::Reports ().Clear ();
    return 0;
}

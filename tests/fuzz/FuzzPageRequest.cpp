// A page's command text as the page controller reads it and hands it to the product's
// command handler. The first byte picks the page ('1' tiles, '2' placing accessories,
// '3' removing them; other bytes by their value), the rest is the command text. The
// project has a layer but nothing selected, so confirmed settings find nothing to work
// on: what is exercised is the reading and checking of the command. Checked beyond
// crashes: a refused command stores nothing and leaves the project as it was, and no
// command ends in an exception.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzHost.hpp"
#include "HostFunctionTable.h"
#include "SettingsRecords.hpp"
#include "Services/OpenPages.hpp"
#include "Services/PageRequests.hpp"
#include "addon/AddOn.hpp"
#include "addon/HostReset.hpp"
#include "api/FunctionTable.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"

namespace {

const char* const Project = R"({"format": "ardeno-project", "version": 1, "layers": [{"name": "Tiles"}],
    "elements": [{"id": "R1", "type": "roof", "outline": [[0, 0], [10, 0], [10, 4], [0, 4]], "slope": 45, "level": 3}]})";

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

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The pages open without a window; the requests come from here.
    setenv ("ARDENO_PAGES_HEADLESS", "1", 1);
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
    const std::string text (reinterpret_cast<const char*> (data) + 1, size - 1);
    vemrox::DoOpenBrowser (pageType);
    const GS::Guid& page = pageType == vemrox::TilePage ? vemrox::roofTilingGuid : vemrox::accessoriesGuid;

    const Records before = Records::Now ();
    const std::string projectBefore = host::WriteProject (host::Project ());
    std::string response, errorText;
    const int status = vemrox::RunPageRequest (page, text, response, errorText);

    Check (status == 0 || status == 1, "a status that is neither 0 nor 1", text);
    Check (errorText != "Fatal error" && errorText != "Unknown Fatal error", "a command ended in an exception", text);
    if (status == 0 && !errorText.empty ()) {
        Check (Records::Now () == before, "a refused command changed the settings", text);
        Check (host::WriteProject (host::Project ()) == projectBefore, "a refused command changed the project", text);
        Check (response.empty (), "a refused command answered", text);
    }
    host::Reports ().Clear ();
    return 0;
}

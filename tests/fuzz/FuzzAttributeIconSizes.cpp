// A page's "iconSizes" text, read as the catalogue commands and the developer step read
// it: parsed, then taken apart into icon requests. Checked beyond crashes: what is
// passed on holds at most 16 requests, each side from 0 to 1024; nothing is passed on
// when the reader answers false; every report is one of the reader's own texts, no alert,
// and a few per element at most.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "HostFunctionTable.h"
#include "ResourceIds.hpp"
#include "Services/IconSizesReader.hpp"
#include "api/FunctionTable.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"

namespace {

using vemrox::Attribute::AttributeIconProp;
using vemrox::Attribute::AttributeIconSize;

// Items of the icon request texts.
constexpr short IconRequestTexts = 12;

std::set<std::string> reportTexts;

void Check (bool ok, const char* what, const std::string& input)
{
    if (!ok) {
        std::fprintf (stderr, "%s\n%s\n", what, input.c_str ());
        std::abort ();
    }
}

bool SideInRange (const AttributeIconSize& size)
{
    return size.width >= 0 && size.width <= vemrox::Attribute::MaxIconSide && size.height >= 0 &&
           size.height <= vemrox::Attribute::MaxIconSide && size.ImageIsEmpty ();
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    std::string error;
    if (!host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error)) {
        std::fprintf (stderr, "cannot read the bundle's resources: %s\n", error.c_str ());
        std::abort ();
    }
    for (short item = 1; item <= IconRequestTexts; ++item) {
        GS::UniString text;
        RSGetIndString (&text, IconRequestStrListId, item, ACAPI_GetOwnResModule ());
        if (text.IsEmpty ()) {
            std::fprintf (stderr, "the bundle's resources lack icon request text %d\n", item);
            std::abort ();
        }
        reportTexts.insert (text.ToUTF8 ());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string input (reinterpret_cast<const char*> (data), size);
    GS::Array<AttributeIconProp> requests;
    requests.Push (AttributeIconProp ());
    const bool passOn = vemrox::ReadIconSizesText (input.data (), input.size (), requests);

    Check (requests.GetSize () <= vemrox::Attribute::MaxIconRequests, "more requests than the limit", input);
    Check (passOn || requests.IsEmpty (), "requests kept from a value that is no array", input);
    for (const AttributeIconProp& request : requests)
        Check (SideInRange (request.button) && SideInRange (request.list) && SideInRange (request.tooltip),
               "a request side outside 0 to 1024", input);
    const std::vector<host::Report>& reports = host::Reports ().Entries ();
    // At most two per element read (the slot's and the request's) and one for the rest.
    Check (reports.size () <= 2 * vemrox::Attribute::MaxIconRequests + 1, "more reports than elements read", input);
    for (const host::Report& report : reports)
        Check (!report.alert && reportTexts.count (report.text) == 1, "a report that is not the reader's own", input);
    host::Reports ().Clear ();
    return 0;
}

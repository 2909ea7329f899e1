/*
 * Turns GUID text into host GUIDs: one function returns an error code and two shorter forms end in
 * it, so a failed conversion alerts the user once whichever is called.
 */
#include "utils/GuidUtils.hpp"

#include "ResourceIds.hpp"
#include "generic/ACUtils.hpp"
#include "utils/Utf8Text.hpp"

namespace vemrox {
namespace GuidUtils {

namespace {

void ReportInvalidGuid (GSErrCode code)
{
    GS::UniString text;
    RSGetIndString (&text, GuidStrListId, 1, ACAPI_GetOwnResModule ());
    text.Append (FromUTF8 (ErrToString (code)));
    ACAPI_WriteReport (text, true);
}

} // namespace

GSErrCode ToGuid (const char* text, API_Guid& out)
{
    out = API_Guid {};
    GS::Guid guid;
    const GSErrCode err = guid.ConvertFromString (text);
    if (err != NoError) {
        ReportInvalidGuid (err);
        return err;
    }
    out = GSGuid2APIGuid (guid);
    return NoError;
}

API_Guid ToGuid (const char* text)
{
    API_Guid guid;
    ToGuid (text, guid);
    return guid;
}

API_Guid UnIdToGuid (const char* unId)
{
    // Room for 38 characters, 36 of GUID text plus two braces, and the closing zero.
    char mainGuid[39];
    CHTruncate (unId, mainGuid, sizeof (mainGuid));
    return ToGuid (mainGuid);
}

} // namespace GuidUtils
} // namespace vemrox

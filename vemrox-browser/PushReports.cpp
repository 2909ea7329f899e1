/*
 * Turns string-resource items, plain texts and exceptions into report lines, all of which pass
 * through the one Write that calls the host.
 */
#include "PushReports.hpp"

#include <exception>

#include "ACAPinc.h"
#include "GSException.hpp"
#include "ResourceIds.hpp"

namespace vemrox {
namespace PushReports {

GS::UniString Text (short item)
{
    GS::UniString text;
    RSGetIndString (&text, PagePushStrListId, item, ACAPI_GetOwnResModule ());
    return text;
}

void Write (const GS::UniString& text)
{
    ACAPI_WriteReport (text, false);
}

void Write (short item)
{
    Write (Text (item));
}

void WriteCurrentException ()
{
    try {
        // Rethrows the exception being handled so that the catch clauses can sort it by type; with
        // none in flight this would end the process.
        throw;
    } catch (const GS::GSException& e) {
        Write (GS::UniString::FromUTF8 (e.GetMessage ()));
    } catch (const std::exception& e) {
        Write (GS::UniString::FromUTF8 (e.what ()));
    } catch (...) {
        Write (PushUnknownFatalItem);
    }
}

} // namespace PushReports
} // namespace vemrox

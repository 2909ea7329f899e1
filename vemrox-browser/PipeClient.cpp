/*
 * Offers each request to a process-wide tap, when one is set, and then to the channel's wrapper,
 * so the tap also sees requests of a channel without one.
 */
#include "PipeClient.hpp"

#include "BrowserWrapper.hpp"

namespace vemrox {

namespace {

PipeClient::RequestTap& Tap ()
{
    static PipeClient::RequestTap tap;
    return tap;
}

} // namespace

void PipeClient::SetIconsTable (API_AttrTypeID type)
{
    iconsTable.Put (type, GS::Array<Attribute::AttributeIconProp> ());
}

void PipeClient::SetIconsTable (API_AttrTypeID type, const GS::Array<Attribute::AttributeIconProp>& requests)
{
    iconsTable.Put (type, requests);
}

void PipeClient::SendRequest (const CadRequest& request) const
{
    if (Tap ())
        Tap () (*this, request);
    if (wrapper != nullptr)
        wrapper->ExecuteCadMessage (request);
}

PipeClient::RequestTap PipeClient::SetRequestTap (RequestTap tap)
{
    // A moved-from function has an unspecified state; the assignment that follows gives the tap a
    // definite one again.
    RequestTap previous = std::move (Tap ());
    Tap () = std::move (tap);
    return previous;
}

} // namespace vemrox

#include "PipeClient.hpp"

#include "BrowserWrapper.hpp"

namespace vemrox {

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
    if (wrapper != nullptr)
        wrapper->ExecuteCadMessage (request);
}

} // namespace vemrox

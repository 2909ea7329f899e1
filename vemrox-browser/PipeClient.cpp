#include "PipeClient.hpp"

#include "BrowserWrapper.hpp"

namespace vemrox {

void PipeClient::SendRequest (const CadRequest& request) const
{
    if (wrapper != nullptr)
        wrapper->ExecuteCadMessage (request);
}

} // namespace vemrox

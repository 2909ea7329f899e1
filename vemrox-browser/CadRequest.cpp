/*
 * Gives each push a fresh GUID; a given object text passes through SetObject, so it is stored
 * without line feeds.
 */
#include "CadRequest.hpp"

#include <algorithm>

namespace vemrox {

CadRequest::CadRequest (CadRequestTarget target, CadRequestType type)
    : id (GS::Guid::Generate ()), target (target), type (type)
{
}

CadRequest::CadRequest (CadRequestTarget target, CadRequestType type, const std::string& object)
    : CadRequest (target, type)
{
    SetObject (object);
}

void CadRequest::SetObject (const std::string& newObject)
{
    object = RemoveChar (newObject, '\n');
}

std::string RemoveChar (const std::string& text, char c)
{
    std::string result = text;
    // std::remove only moves the kept characters forward; erase cuts the leftover tail, so "a\nb"
    // becomes "ab".
    result.erase (std::remove (result.begin (), result.end (), c), result.end ());
    return result;
}

} // namespace vemrox

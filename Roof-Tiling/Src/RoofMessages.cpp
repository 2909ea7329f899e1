/*
 * Builds user texts in UTF-8 by fetching a resource string and putting a roof's name into it.
 */
#include "RoofMessages.hpp"

#include "Messages.hpp"
#include "generic/Database.hpp"
#include "utils/Utf8Text.hpp"

std::string RoofName (const API_Guid& roof)
{
    GS::UniString name;
    if (vemrox::Database::GetElementInfoString (roof, name) != NoError || name.IsEmpty ())
        name = APIGuidToString (roof);
    return vemrox::ToUTF8 (name);
}

std::string TextNamingRoof (short list, short item, const API_Guid& roof)
{
    std::string text = strres (list, item);
    // Just the first placeholder is replaced; a text without one comes back unchanged.
    const size_t at = text.find ("%s");
    if (at != std::string::npos)
        text.replace (at, 2, RoofName (roof));
    return text;
}

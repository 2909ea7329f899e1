// Conversions between the interface's GUID record and the class library's GUID.
#include "APIdefs_Base.h"

#include <cstring>

bool operator== (const API_Guid& a, const API_Guid& b)
{
    return std::memcmp (&a, &b, sizeof (API_Guid)) == 0;
}

GS::Guid APIGuid2GSGuid (const API_Guid& guid)
{
    GS::Guid g;
    // The 16 bytes are copied in memory order with no field swapped, so GSGuid2APIGuid restores
    // the identical record.
    std::memcpy (g.bytes, &guid, 16);
    return g;
}

API_Guid GSGuid2APIGuid (const GS::Guid& guid)
{
    API_Guid g;
    std::memcpy (&g, guid.bytes, 16);
    return g;
}

GS::UniString APIGuidToString (const API_Guid& guid)
{
    return APIGuid2GSGuid (guid).ToUniString ();
}

API_Guid APIGuidFromString (const char* text)
{
    return GSGuid2APIGuid (GS::Guid (text));
}

size_t API_GuidHash::operator() (const API_Guid& g) const
{
    UInt64 a, b;
    std::memcpy (&a, &g, 8);
    std::memcpy (&b, reinterpret_cast<const char*> (&g) + 8, 8);
    // The product is taken before the XOR; without it, any GUID whose two halves are equal would
    // hash to 0. Records equal under operator== hash alike, since both read the raw bytes.
    return static_cast<size_t> (a * 0x9E3779B97F4A7C15ULL ^ b);
}

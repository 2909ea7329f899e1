// Values shared by the attribute JSON writers: rounded reals and GUID texts.
#pragma once

#include <string>

#include "ACAPinc.h"
#include "utils/Rounding.hpp"

namespace vemrox {
namespace Attribute {

// Reals the pages show rounded get 5 decimals. A value that is not finite is written as
// null by the writer; a finite one too large to round stays as it is.
constexpr int JsonDecimals = 5;

template <typename Writer>
void WriteR5 (Writer& writer, double value)
{
    writer.Double (RoundedReal (value, JsonDecimals));
}

// The GUID as the host writes it.
inline std::string GuidText (const API_Guid& guid)
{
    return APIGuid2GSGuid (guid).ToUniString ().ToCStr (CC_Default).Get ();
}

} // namespace Attribute
} // namespace vemrox

// Defines Record::Serialize for both writers; used after the member template's definition.
#define ARDENO_ATTRIBUTE_SERIALIZE(Record)                                                             \
    template void Record::Serialize<vemrox::json::CompactWriter> (vemrox::json::CompactWriter&) const; \
    template void Record::Serialize<vemrox::json::IndentWriter> (vemrox::json::IndentWriter&) const;

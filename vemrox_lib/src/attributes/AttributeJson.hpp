// The JSON form of the attribute records: compact in pushes, indented in answers. The
// records' Serialize members are defined for json::CompactWriter and json::IndentWriter.
#pragma once

#include <string>

#include "attributes/AttributeRecords.hpp"
#include "utils/JsonWriters.hpp"

namespace vemrox {
namespace Attribute {

// The pen list as an array of pen objects.
void ToJson (json::IndentWriter& writer, const GS::Array<Pen>& pens);
std::string ToString (const GS::Array<Pen>& pens);

} // namespace Attribute
} // namespace vemrox

// The numbers a session step may give or make: finite, and no coordinate, offset, length
// or level farther than a fixed bound from the origin. A building model lives within a few
// hundred kilometres of its origin; beyond that the geometry loses its precision and its
// sums overflow.
#pragma once

#include <string>

#include "project/JsonFields.hpp"
#include "project/Project.hpp"

namespace host {

// The farthest any coordinate, offset, length or level may lie from zero, in metres
// (the project loader's own bound).
constexpr double kMaxStepCoordinate = kMaxLength;

bool WithinStepBound (double value);

// The number in v, failing on the field unless it lies within the bound.
double BoundedNumberOf (const Fields& fields, const JsonValue& v, const std::string& path);

// Fails on the first number anywhere in v (nested lists and objects too) beyond the bound.
void CheckNumbersBounded (const Fields& fields, const JsonValue& v, const std::string& path);

// The first field of the element, as the project file names it ("pivot[2]", "level",
// "position"), whose value lies beyond the bound; empty when there is none.
std::string FieldBeyondBound (const ProjectElement& element);

// "beyond 10000000 m" as the messages say it.
std::string BoundText ();

} // namespace host

// Values shared by the reading and the writing of project files: angles in degrees,
// Base64 for user data, the names of parameter types.
#pragma once

#include <string>
#include <vector>

#include "project/ProjectTypes.hpp"

namespace host {

// Degrees to radians, as every file of the host reads them.
double RadiansOf (double degrees);
// Degrees as the file writes an angle: the shortest number that reads back to exactly the
// same radians; false when no number of degrees does (the file then gives radians).
bool DegreesOf (double radians, double& degrees);

std::string Base64Encode (const std::vector<char>& data);
bool Base64Decode (const std::string& text, std::vector<char>& data);

// Parameter types by number, as the library files name them (index 0 is unused), and the
// interface's short names, which are read too.
extern const char* const paramTypeNames[];
extern const char* const paramTypeShortNames[];
constexpr Int32 ParamTypeCount = 18;
constexpr Int32 RealParam = 4;
constexpr Int32 TextParam = 12;
constexpr Int32 BooleanParam = 13;
constexpr Int32 SeparatorParam = 14;
constexpr Int32 TitleParam = 15;
constexpr Int16 ArrayMod = 2;

} // namespace host

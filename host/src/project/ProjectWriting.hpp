// Writing parts of a project file for the other readers and writers of the host.
#pragma once

#include <rapidjson/document.h>

#include "project/Project.hpp"

namespace host {

// The element as the project file gives it, every field written, made in alloc.
rapidjson::Value ElementValue (const ProjectDb& db, const ProjectElement& e, rapidjson::Document::AllocatorType& alloc);

} // namespace host

// The fuzz targets' host: reset, the fixed project loaded and the add-on, linked into the
// target, started. A fixture that cannot be made aborts the run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostFunctionTable.h"
#include "addon/AddOn.hpp"
#include "addon/HostReset.hpp"
#include "project/ProjectFile.hpp"

inline void StartFuzzHost (const std::string& project, const std::string& projectName)
{
    std::string error;
    host::ResetHost ();
    if (!host::LoadProjectText (project, projectName, error)) {
        std::fprintf (stderr, "the project does not load: %s\n", error.c_str ());
        std::abort ();
    }
    AddOnEntryPoints entries {};
    GetExportedFuncAddrs (&entries);
    if (!host::TheAddOn ().StartLinked (entries, ARDENO_BUNDLE_DIR, error)) {
        std::fprintf (stderr, "the add-on does not start: %s\n", error.c_str ());
        std::abort ();
    }
}

// The developer entry through which the host asks for one kind of the attribute catalogue
// as a page's catalogue command gets it, until the pages ask for it themselves.
#pragma once

#include <cstddef>

// Reads the catalogue of one kind ("pens", "layers", "lines", "fills", "composites",
// "materials", "buildingMaterials", "profiles") with its folders and hands over its
// indented JSON text. iconSizes (`length` bytes, null: none given) is the requests' JSON
// text as a page sends it; pens and layers read none. The host's error code of the read
// (0: answered); APIERR_BADPARS, with nothing read, for an unknown kind.
extern "C" __attribute__ ((visibility ("default"))) int ArdenoDebug_AttributeCatalogue (
    const char* kind, const char* iconSizes, size_t length,
    void (*answer) (const char* text, size_t length, void* context), void* context);

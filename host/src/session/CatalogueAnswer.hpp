// The add-on's answer to the developer step attributeCatalogue: one kind of the attribute
// catalogue as indented JSON, its records' icons as PNG data URLs. Read here into what
// the step counts and the image files it writes.
#pragma once

#include <string>
#include <vector>

namespace host {

// The kinds of the catalogue, as the step names them.
const std::vector<std::string>& CatalogueKinds ();
bool IsCatalogueKind (const std::string& kind);

// One image of the answer, decoded.
struct CatalogueImage {
    std::string file;   // "<kind>-<index>-<size>-<slot>.png"
    std::string png;    // the PNG file's bytes
};

struct CatalogueSummary {
    size_t attributes = 0;
    size_t folders = 0;
    std::vector<CatalogueImage> images;
};

// The bytes of a "data:image/png;base64," text: strict Base64 (no blanks, padding only at
// the end) of bytes that start as a PNG file does. False for anything else.
bool DecodePngDataUrl (const std::string& text, std::string& png);

// Reads the answer of a kind: the pens an array of pens; every other kind an object with
// "attributes" (records, each with an integer "index") and "folders". Every image is
// decoded: the records' "icons", and those of a surface material's "fill" and a building
// material's "cutFill". An icons object maps sizes ("small", "normal", "large", "unknown")
// to objects of images ("button", "list", "tooltip"). False, with the reason naming the
// place in the answer, for an answer that is not JSON or not so.
bool ReadCatalogueAnswer (const std::string& kind, const std::string& text, CatalogueSummary& summary,
                          std::string& error);

} // namespace host

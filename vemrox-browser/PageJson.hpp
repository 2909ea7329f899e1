// Reading the JSON texts a page sends (message bodies, request texts, command objects)
// and the replies handed back to it. RapidJSON's recursive reader would exhaust the
// stack on a text nested a million deep, so these are read iteratively with a limit.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include <rapidjson/document.h>

namespace vemrox {

// Deepest nesting of arrays and objects a page's JSON may have; deeper is not JSON here.
constexpr unsigned PageJsonMaxDepth = 64;

// Reads the whole text (`length` bytes, a zero byte included) into `document`. False,
// with the reason in `error`, for text that is not JSON, nests deeper than
// PageJsonMaxDepth, is not UTF-8 (an escaped half of a surrogate pair included), or has a
// number beyond the range of a double.
bool ReadPageJson (const char* text, size_t length, rapidjson::Document& document, std::string& error,
                   unsigned maxDepth = PageJsonMaxDepth);

// The same reading for every other JSON text the add-on takes in (service answers): on
// failure `reason` is RapidJSON's text (or the depth's or encoding's) and `offset` the
// byte where reading stopped.
bool ReadBoundedJson (const char* text, size_t length, rapidjson::Document& document, std::string& reason, size_t& offset,
                      unsigned maxDepth = PageJsonMaxDepth);
inline bool ReadPageJson (const std::string& text, rapidjson::Document& document, std::string& error)
{
    return ReadPageJson (text.data (), text.size (), document, error);
}

// The texts at the top level of a JSON object, read without building anything, so at any
// depth; a text that is not UTF-8 stays as its bytes. False for text that is not JSON or
// not an object. `objects` gets the names of the members that are objects.
bool ScanTopLevel (const char* text, size_t length, std::map<std::string, std::string>& texts,
                   std::set<std::string>& objects);

} // namespace vemrox

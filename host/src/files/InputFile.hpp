// Reading the host's input files (projects, sessions, libraries) and parsing their JSON
// with the bounds every reader shares: only regular files of a bounded size are read,
// JSON is parsed without recursion, nested no deeper than a fixed limit and in valid UTF-8.
#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace host {

// Largest input file the host reads; anything bigger is refused unread.
constexpr size_t kMaxInputFileBytes = size_t (256) << 20;

// Deepest nesting of arrays and objects accepted in a JSON input.
constexpr unsigned kMaxJsonDepth = 256;

// Reads a whole regular file of at most kMaxInputFileBytes into text. On failure the
// error names the path and the reason (missing, not a regular file, too large, unreadable).
bool ReadInputFile (const std::string& path, std::string& text, std::string& error);

enum class JsonSyntax {
    Strict,          // plain JSON, as written by programs
    HandWritten      // also comments and trailing commas, as a person may write them
};

// Parses text into doc. On failure the error reads "FILE: line L, column C: reason"
// (without "FILE: " when fileName is empty); tooDeep, when given, tells whether the
// reason was nesting beyond kMaxJsonDepth.
bool ParseJsonText (const std::string& text, const std::string& fileName, JsonSyntax syntax,
                    rapidjson::Document& doc, std::string& error, bool* tooDeep = nullptr);

// "line L, column C" of a byte offset into a text.
std::string LineAndColumn (const std::string& text, size_t offset);

} // namespace host

// A small library with one part, "Tile", of a length, an array, a text, a flag and a
// separator: the parameters of the kinds the session steps print and edit. Each test
// process writes it to a file of its own, as tests run side by side.
#pragma once

#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace hosttest {

inline const char* const TileLibrary = R"({
  "name": "Test",
  "parts": [{
    "unId": "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}",
    "name": "Tile",
    "parameters": [
      {"name": "A", "type": "Length", "value": 1.5},
      {"name": "nodes", "type": "Length", "value": [[0, 0], [5, 0]]},
      {"name": "fam", "type": "String", "value": "CLASSIC"},
      {"name": "pan", "type": "Boolean", "value": true},
      {"name": "sep", "type": "Separator"}
    ]
  }]
})";

// Writes the library to a file of this process named after stem; returns its path.
inline std::string WriteTileLibrary (const std::string& stem)
{
    const std::string path = ::testing::TempDir () + stem + "-" + std::to_string (getpid ()) + ".lib";
    std::ofstream (path) << TileLibrary;
    return path;
}

} // namespace hosttest

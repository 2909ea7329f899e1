// The fuzz target's checks on 20,000 inputs made from its seed corpus by a fixed
// generator, so every unit test build runs them.
#include <dirent.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PageProtocolCheck.hpp"

namespace {

// Reads the corpus files as raw bytes, skipping names that start with a dot, which also drops "."
// and "..". A folder that cannot be opened gives an empty list, so the test's count check fails
// instead of the run passing on nothing. The order is the directory's own and may differ between
// machines.
std::vector<std::string> Seeds ()
{
    const std::string folder = std::string (ARDENO_TEST_DATA) + "/fuzz/corpus/page_protocol";
    std::vector<std::string> seeds;
    if (DIR* dir = opendir (folder.c_str ())) {
        while (dirent* entry = readdir (dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream in (folder + "/" + entry->d_name, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf ();
            seeds.push_back (text.str ());
        }
        closedir (dir);
    }
    return seeds;
}

// Pieces that matter to the page texts.
const std::string Pieces[] = {
    "\"", "\\", "/", "</", "\n", "\r", "\t", "\b", "\f", "\x01", "\x1f", "\x7f", "\xE2\x80\xA8", "\xE2\x80\xA9",
    "\xC3(", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\xE5\xB1\x8B", "\\u2028", "\\udc00", "\\ud83c\\udfe0",
    "\\\"", "{", "}", "[", "]", ":", ",", "null", "1e400", "-0", "0.1", "\"onSuccess\":\"a.b\"",
    "\"onFailure\":\"f\"", "\"request\":{\"command\":\"c\"}", "\"status\":\"Success\"", "\"status\":\"Failed\"",
    "\"response\":\"", "\"errorMessage\":\"", "\"param\":\"", "\"id\":\"", std::string (70, '['),
};

// Makes one to six edits: a piece put in, one to four bytes cut, a byte overwritten or a random
// byte put in. The draws come from the caller's generator alone, so the same seed list gives the
// same inputs.
std::string Mutate (const std::string& seed, std::mt19937& random)
{
    std::string text = seed;
    const int edits = 1 + static_cast<int> (random () % 6);
    for (int e = 0; e < edits; ++e) {
        // May equal the size: with 3 bytes it runs from 0 to 3. Inserting at the end is valid,
        // while cutting and overwriting skip that position.
        const size_t at = text.empty () ? 0 : random () % (text.size () + 1);
        switch (random () % 4) {
            case 0: text.insert (at, Pieces[random () % (sizeof (Pieces) / sizeof (Pieces[0]))]); break;
            case 1: if (at < text.size ()) text.erase (at, 1 + random () % 4); break;
            case 2: if (at < text.size ()) text[at] = static_cast<char> (random () % 256); break;
            default: text.insert (at, 1, static_cast<char> (random () % 256)); break;
        }
    }
    return text;
}

TEST (PageProtocolFuzz, SeededInputsKeepEveryInvariant)
{
    const std::vector<std::string> seeds = Seeds ();
    ASSERT_GE (seeds.size (), 5u);
    std::mt19937 random (20261216);
    int broken = 0;
    for (int n = 0; n < 20000 && broken < 5; ++n) {
        // The seeds go in unchanged first, then edited copies. The loop stops at the fifth broken
        // input, which keeps the output short.
        const std::string input = n < static_cast<int> (seeds.size ()) ? seeds[n] : Mutate (seeds[random () % seeds.size ()], random);
        const std::string why = pagecheck::CheckPageProtocol (reinterpret_cast<const uint8_t*> (input.data ()), input.size ());
        if (!why.empty ()) {
            ++broken;
            ADD_FAILURE () << "input " << n << ": " << why;
        }
    }
}

} // namespace

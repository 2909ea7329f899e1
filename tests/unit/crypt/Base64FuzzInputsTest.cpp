// The Base64 fuzz target's checks over 20,000 seeded inputs: random bytes, alphabet texts
// and damaged encodings.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../../fuzz/Base64Check.hpp"

namespace {

// Also holds padding, the - and _ of the URL-safe alphabet, a space and a newline, so texts drawn
// from it are often nearly valid.
const char alphabetAndMore[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=-_ \n";

// Draws a length from 0 to 40 and then one of three kinds of input with about equal odds.
std::string Input (std::mt19937& random)
{
    std::uniform_int_distribution<int> length (0, 40);
    std::uniform_int_distribution<int> byte (0, 255);
    const int n = length (random);
    std::string s;
    switch (random () % 3) {
        case 0:
            for (int i = 0; i < n; ++i)
                s.push_back (static_cast<char> (byte (random)));
            break;
        case 1:
            for (int i = 0; i < n; ++i)
                s.push_back (alphabetAndMore[random () % (sizeof (alphabetAndMore) - 1)]);
            break;
        default: {
            std::string bytes;
            for (int i = 0; i < n; ++i)
                bytes.push_back (static_cast<char> (byte (random)));
            s = vemrox::Base64Encode (reinterpret_cast<const unsigned char*> (bytes.data ()), bytes.size ()).ToUTF8 ();
            // Replacement (one in two) and removal (one in four) are drawn independently, so about
            // 3/8 of the encodings stay whole. The empty checks prevent a modulo by zero.
            if (!s.empty () && random () % 2 == 0)
                s[random () % s.size ()] = alphabetAndMore[random () % (sizeof (alphabetAndMore) - 1)];
            if (!s.empty () && random () % 4 == 0)
                s.erase (random () % s.size (), 1);
            break;
        }
    }
    return s;
}

} // namespace

TEST (Base64FuzzInputs, SeededInputsPassTheChecks)
{
    // The fixed seed repeats the same engine sequence on each run, so a reported input number can
    // be found again with the same standard library.
    std::mt19937 random (20261216);
    for (int i = 0; i < 20000; ++i) {
        const std::string input = Input (random);
        const std::string failure = base64check::Check (reinterpret_cast<const uint8_t*> (input.data ()), input.size ());
        ASSERT_EQ (failure, "") << "input " << i << ": " << ::testing::PrintToString (input);
    }
}

// Review codes both ways, over every edge code, review code and geom code.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ReviewCodes.hpp"

namespace {

TEST (ReviewCodes, EveryEdgeCodeHasItsReviewCode)
{
    const std::map<short, short> coded = {
        {11, 8}, {12, 4}, {21, 7}, {22, 7}, {31, 2}, {32, 11}, {33, 11}, {43, 11}, {41, 6}, {42, 9},
        {51, 13}, {52, 13}, {53, 13}, {54, 13}, {55, 13}, {56, 13},
        {131, 10}, {132, 10}, {141, 10}, {142, 10}, {231, 10}, {232, 10}, {241, 10}, {242, 10},
        {331, 10}, {332, 10}, {341, 10}, {342, 10}, {431, 10}, {432, 10}, {441, 10}, {442, 10}};
    // Everything else, the closing step (-1), unclassified (111) and 13 among them, is 14.
    for (int code = -2; code <= 1000; ++code) {
        const auto it = coded.find (static_cast<short> (code));
        EXPECT_EQ (ToDummyStatus (static_cast<short> (code)), it == coded.end () ? 14 : it->second) << code;
    }
}

TEST (ReviewCodes, EveryReviewCodeMapsBackByGeomCode)
{
    const std::vector<short> geoms = {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 99};
    // Per review code: the edge code for each geom code above.
    const std::map<short, std::vector<short>> expected = {
        {0, {111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111}},
        {1, {33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33}},
        {2, {31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31}},
        {3, {13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13}},
        {4, {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}},
        {5, {43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43}},
        {6, {41, 41, 41, 41, 41, 41, 41, 41, 41, 41, 41, 41, 41, 41}},
        {7, {22, 22, 22, 21, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22}},
        {8, {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11}},
        {9, {42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42}},
        // A wall joint keeps the plane's side: upper 132, lower 131, inclined 141.
        {10, {131, 132, 131, 141, 141, 131, 131, 131, 131, 131, 232, 231, 241, 131}},
        {11, {43, 55, 54, 43, 43, 32, 33, 43, 43, 43, 55, 54, 56, 43}},
        {12, {43, 55, 54, 43, 43, 32, 33, 43, 43, 43, 55, 54, 56, 43}},
        {13, {53, 52, 51, 53, 53, 53, 53, 53, 53, 53, 52, 51, 53, 53}},
        {14, {111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111}},
        {15, {111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111}},
        {-1, {111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111, 111}}};
    for (const auto& [review, codes] : expected)
        for (size_t g = 0; g < geoms.size (); ++g)
            EXPECT_EQ (FromDummyStatus (review, geoms[g]), codes[g]) << "review " << review << ", geom " << geoms[g];
}

// What a person sees for an edge and leaves alone comes back as an edge of the same
// kind: the review code of the mapped-back code is the one shown. (11 is left out: on an
// opening's or a free horizontal edge it becomes a shared opening edge, 13 when shown.)
TEST (ReviewCodes, ReviewCodesSurviveTheRoundTrip)
{
    const std::vector<short> geoms = {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22};
    for (short review : {2, 4, 6, 7, 8, 9, 10, 13, 14})
        for (short g : geoms)
            EXPECT_EQ (ToDummyStatus (FromDummyStatus (review, g)), review) << "review " << review << ", geom " << g;
}

} // namespace

/*
 * Translates between the classification's edge codes and the coarser review codes through fixed
 * switch tables, without any state. On the way out several edge codes fold into one review code,
 * so the way back needs the edge's geometry code to choose among them. A round trip can therefore
 * end on another edge code than it began with.
 */
#include "ReviewCodes.hpp"

short ToDummyStatus (short edgeCode)
{
    switch (edgeCode) {
        case 11: return 8;
        case 12: return 4;
        case 21: case 22: return 7;
        case 31: return 2;
        case 32: case 33: case 43: return 11;
        case 41: return 6;
        case 42: return 9;
        case 51: case 52: case 53: case 54: case 55: case 56: return 13;
        case 131: case 132: case 141: case 142:
        case 231: case 232: case 241: case 242:
        case 331: case 332: case 341: case 342:
        case 431: case 432: case 441: case 442: return 10;
        default: return 14;
    }
}

namespace {

// A wall joint keeps the side of the plane that its geometry gives.
short WallJoint (short geomCode)
{
    switch (geomCode) {
        case 1: return 132;
        case 2: return 131;
        case 3: case 4: return 141;
        case 20: return 232;
        case 21: return 231;
        case 22: return 241;
        default: return 131;
    }
}

short FreeEdge (short geomCode)
{
    switch (geomCode) {
        case 1: case 20: return 55;
        case 2: case 21: return 54;
        case 10: return 32;
        case 11: return 33;
        case 22: return 56;
        default: return 43;
    }
}

short FillEdge (short geomCode)
{
    switch (geomCode) {
        case 1: case 20: return 52;
        case 2: case 21: return 51;
        default: return 53;
    }
}

} // namespace

short FromDummyStatus (short reviewCode, short geomCode)
{
    switch (reviewCode) {
        case 1: return 33;
        case 2: return 31;
        case 3: return 13;
        case 4: return 12;
        case 5: return 43;
        case 6: return 41;
        // Both 21 and 22 go out as 7; geometry code 3 brings back 21, any other value 22.
        case 7: return geomCode == 3 ? 21 : 22;
        case 8: return 11;
        case 9: return 42;
        // Edge code 332 goes out as 10 and, with geometry code 1, comes back as 132.
        case 10: return WallJoint (geomCode);
        case 11: case 12: return FreeEdge (geomCode);
        case 13: return FillEdge (geomCode);
        default: return 111;
    }
}

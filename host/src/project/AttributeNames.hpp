// The names a project file gives the kinds of line types, fills and symbol line items.
#pragma once

namespace host {

inline const char* const kLineKindNames[] = {"solid", "dashed", "symbol"};
inline const char* const kFillKindNames[] = {"vector", "symbol", "solid", "empty", "linearGradient", "radialGradient"};

// Symbol line items in the interface's numbering (1 to 9) and the members each one has.
inline const char* const kLineItemNames[] = {"separator", "centerDot", "centerLine", "dot", "rightAngle", "parallel", "line", "circle", "arc"};
constexpr int kLineItemCount = 9;

struct LineItemMembers {
    bool centerOffs, length, begPos, endPos, radius, angles;
};
inline const LineItemMembers kLineItemMembers[] = {
    {true, false, false, false, false, false},      // separator
    {true, false, false, false, false, false},      // centre dot
    {true, true, false, false, false, false},       // centre line
    {false, false, true, false, false, false},      // dot
    {false, true, true, false, false, false},       // right angle
    {false, true, true, false, false, false},       // parallel
    {false, false, true, true, false, false},       // line
    {false, false, true, false, true, false},       // circle
    {false, false, true, false, true, true},        // arc
};

} // namespace host

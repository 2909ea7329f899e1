// Numbers as the session's prints show them: at most `decimals` places, trailing zeros
// dropped, and never "-0".
#pragma once

#include <cstdio>
#include <string>

namespace host {

inline std::string NumberText (double value, int decimals)
{
    char text[64];
    std::snprintf (text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    while (!s.empty () && s.back () == '0')
        s.pop_back ();
    if (!s.empty () && s.back () == '.')
        s.pop_back ();
    return s == "-0" ? "0" : s;
}

} // namespace host

// File names: what one local name may hold.
#include "Location.hpp"

namespace IO {

namespace {

bool Refused (GS::UniChar c)
{
    // The slash separates names; the rest are control characters, including the zero that would
    // end a path early.
    return c == u'/' || c < 0x20 || c == 0x7F;
}

} // namespace

bool Name::IsLegal () const
{
    const std::u16string& units = text.Units ();
    if (units.empty () || units == u"." || units == u"..")
        return false;
    for (char16_t c : units)
        if (Refused (c))
            return false;
    return true;
}

// The result passes IsLegal: "a/b" becomes "a_b", and an empty name, "." or ".." becomes "_".
void Name::MakeLegal ()
{
    std::u16string units = text.Units ();
    if (units.empty () || units == u"." || units == u"..") {
        text = GS::UniString ("_");
        return;
    }
    for (char16_t& c : units)
        if (Refused (c))
            c = u'_';
    text = GS::UniString (units);
}

} // namespace IO

// File locations kept as lists of names.
#include "Location.hpp"

namespace IO {

// Empty pieces are dropped: "/a//b/" becomes absolute with the names a and b, and is written back
// as "/a/b". The names "." and ".." are kept, not resolved.
Location::Location (const GS::UniString& path)
{
    std::u16string text = path.Units ();
    absolute = !text.empty () && text[0] == u'/';
    size_t at = 0;
    while (at <= text.size ()) {
        size_t next = text.find (u'/', at);
        if (next == std::u16string::npos)
            next = text.size ();
        if (next > at)
            names.Push (GS::UniString (text.substr (at, next - at)));
        // After the last piece next is the text's size, so this step goes past it and ends the
        // loop.
        at = next + 1;
    }
}

GSErrCode Location::AppendToLocal (const Name& name)
{
    // Only the empty name is refused here; a caller that needs a legal one checks IsLegal first,
    // as FileSystem::Rename does.
    if (name.ToString ().IsEmpty ())
        return GS::Error;
    names.Push (name.ToString ());
    return NoError;
}

GSErrCode Location::DeleteLastLocalName ()
{
    if (names.IsEmpty ())
        return GS::Error;
    names.DeleteLast ();
    return NoError;
}

GSErrCode Location::GetLastLocalName (Name* name) const
{
    if (names.IsEmpty () || name == nullptr)
        return GS::Error;
    *name = Name (names.GetLast ());
    return NoError;
}

GSErrCode Location::ToPath (GS::UniString* path) const
{
    if (path == nullptr)
        return GS::Error;
    *path = ToDisplayText ();
    return NoError;
}

GS::UniString Location::ToDisplayText () const
{
    GS::UniString out;
    for (UInt32 i = 0; i < names.GetSize (); ++i) {
        if (i > 0 || absolute)
            out += "/";
        out += names[i];
    }
    // The root has no names, so the loop wrote no slash for it.
    if (names.IsEmpty () && absolute)
        out = "/";
    return out;
}

std::string Location::ToStdPath () const
{
    return ToDisplayText ().ToUTF8 ();
}

} // namespace IO

// The host's file and folder locations.
#pragma once

#include "GSRoot.hpp"

namespace IO {

class Name {
public:
    Name () = default;
    Name (const GS::UniString& text) : text (text) {}
    Name (const char* text) : text (text) {}
    const GS::UniString& ToString () const { return text; }
    // A legal name is one local name: not empty, not "." or "..", no "/" and no control character.
    bool IsLegal () const;
    // Replaces what IsLegal refuses with "_": the whole name when it is empty, "." or "..",
    // else each "/" and each control character.
    void MakeLegal ();
private:
    GS::UniString text;
};

// A location is an absolute path kept as its names; equality compares the names.
class Location {
public:
    Location () = default;
    explicit Location (const GS::UniString& path);
    explicit Location (const char* path) : Location (GS::UniString (path, CC_UTF8)) {}

    GSErrCode AppendToLocal (const Name& name);
    GSErrCode DeleteLastLocalName ();
    GSErrCode GetLastLocalName (Name* name) const;
    GSErrCode ToPath (GS::UniString* path) const;
    GS::UniString ToDisplayText () const;
    std::string ToStdPath () const;            // UTF-8 path for the operating system
    bool IsEmpty () const { return names.IsEmpty () && !absolute; }
    void Clear () { names.Clear (); absolute = false; }
    bool operator== (const Location& o) const { return absolute == o.absolute && names == o.names; }
    bool operator!= (const Location& o) const { return !(*this == o); }

private:
    GS::Array<GS::UniString> names;
    bool absolute = false;
};

} // namespace IO

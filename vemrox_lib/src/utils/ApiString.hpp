// A host string that also keeps a zero-terminated UTF-8 copy and a zero-terminated
// UTF-16 copy of itself, for interfaces that want plain character pointers.
//
// Every constructor, assignment and Set leaves both copies built and matching the text;
// only Delete leaves them absent (null). A pointer from GetChar or GetWChar stays valid
// until the string changes or goes. The copies live in the host's GS_malloc blocks: when
// one cannot be allocated std::bad_alloc comes out and the string holds no copies.
#pragma once

#include "GSRoot.hpp"

namespace vemrox {

class ApiString : public GS::UniString {
public:
    ApiString ();
    ApiString (const GS::UniString& text);
    ApiString (const ApiString& other);
    ~ApiString ();

    ApiString& operator= (const ApiString& other);
    // Nothing happens when the text is the same (case-sensitive).
    ApiString& operator= (const GS::UniString& text);
    // A zero-terminated UTF-8 text (null: the empty text); nothing happens when it is the same.
    ApiString& operator= (const char* text);
    // A zero-terminated UTF-16 text (null: the empty text); nothing happens when it is the same.
    ApiString& operator= (const GS::UniChar* text);

    // Takes the text and rebuilds both copies, even when the text is the same.
    void Set (const GS::UniString& text);

    void Create ();         // Delete, then CreateChar and CreateWChar
    void Delete ();         // frees both copies; the pointers become null
    void CreateChar ();     // the UTF-8 copy, up to the text's first zero byte
    void CreateWChar ();    // the UTF-16 copy, up to the text's first zero unit

    const char* GetChar () const { return utf8; }
    const GS::UniChar* GetWChar () const { return utf16; }

private:
    // Changing the text in place would leave the copies behind it.
    using GS::UniString::Append;
    using GS::UniString::Clear;
    using GS::UniString::ReplaceAll;
    using GS::UniString::Trim;
    using GS::UniString::operator+=;

    void Rebuild ();

    char* utf8 = nullptr;
    GS::UniChar* utf16 = nullptr;
};

} // namespace vemrox

/*
 * Keeps two plain character copies beside a host string and renews them when the text is replaced.
 * Constructors and Set go through Rebuild, and the assignments reach it through Set. Each object
 * owns its two blocks, which Delete frees.
 */
#include "utils/ApiString.hpp"

#include <cstring>
#include <string>

#include "utils/Utf8Text.hpp"

namespace vemrox {

ApiString::ApiString ()
{
    Rebuild ();
}

ApiString::ApiString (const GS::UniString& text) : GS::UniString (text)
{
    Rebuild ();
}

ApiString::ApiString (const ApiString& other) : GS::UniString (other)
{
    // The copies are built afresh rather than shared, as both destructors would otherwise free the
    // same blocks.
    Rebuild ();
}

ApiString::~ApiString ()
{
    Delete ();
}

ApiString& ApiString::operator= (const ApiString& other)
{
    if (this != &other)
        Set (other);
    return *this;
}

ApiString& ApiString::operator= (const GS::UniString& text)
{
    // Skipping an equal text keeps the pointers handed out earlier valid.
    if (static_cast<const GS::UniString&> (*this) != text)
        Set (text);
    return *this;
}

ApiString& ApiString::operator= (const char* text)
{
    return *this = vemrox::FromUTF8 (text);
}

ApiString& ApiString::operator= (const GS::UniChar* text)
{
    return *this = text == nullptr ? GS::UniString () : GS::UniString (text);
}

void ApiString::Set (const GS::UniString& text)
{
    GS::UniString::operator= (text);
    Rebuild ();
}

void ApiString::Create ()
{
    Delete ();
    CreateChar ();
    CreateWChar ();
}

void ApiString::Delete ()
{
    if (utf8 != nullptr)
        GS_free (utf8);
    if (utf16 != nullptr)
        GS_free (utf16);
    utf8 = nullptr;
    utf16 = nullptr;
}

void ApiString::CreateChar ()
{
    const std::string bytes = vemrox::ToUTF8 (*this);
    // A text of "ab", a zero and "cd" gives length 2 and a block of 3 bytes.
    const size_t length = std::strlen (bytes.c_str ());
    char* copy = static_cast<char*> (GS_malloc (length + 1));
    std::memset (copy, 0, length + 1);
    if (length > 0)
        std::memcpy (copy, bytes.data (), length);
    // The old copy goes only after the new one is complete, so a failed allocation leaves it in
    // place.
    if (utf8 != nullptr)
        GS_free (utf8);
    utf8 = copy;
}

void ApiString::CreateWChar ()
{
    const size_t length = GetLength ();
    const size_t bytes = (length + 1) * sizeof (GS::UniChar);
    GS::UniChar* copy = static_cast<GS::UniChar*> (GS_malloc (bytes));
    std::memset (copy, 0, bytes);
    const GS::UniChar* units = ToUStr ();
    for (size_t i = 0; i < length && units[i] != 0; ++i)
        copy[i] = units[i];
    if (utf16 != nullptr)
        GS_free (utf16);
    utf16 = copy;
}

// Without its copies the string is in the state Delete leaves it in, never half built.
void ApiString::Rebuild ()
{
    Delete ();
    try {
        CreateChar ();
        CreateWChar ();
    } catch (...) {
        // When a constructor throws, its destructor does not run, so a UTF-8 copy already made
        // must be freed here.
        Delete ();
        throw;
    }
}

} // namespace vemrox

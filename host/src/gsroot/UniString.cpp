// Texts in UTF-16 and their conversions to the host's character codes.
#include "GSRoot.hpp"

#include <cstdarg>
#include <cstdio>
#include <cwctype>

namespace {

// windows-1252 bytes 0x80..0x9F; the rest of the code page equals Latin-1.
const char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178
};

// Decodes one byte: only 0x80 to 0x9F go through the table, since the other bytes equal their code
// points. For example 0x80 picks entry 0 and gives U+20AC, while 0xE9 is outside the table and
// stays U+00E9.
char16_t DecodeCp1252 (unsigned char byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? Cp1252High[byte - 0x80] : static_cast<char16_t> (byte);
}

// The reverse of DecodeCp1252 for one UTF-16 unit. A unit without a byte in the code page becomes
// '?', so the output has as many bytes as the input has units; a surrogate pair therefore gives
// two question marks.
char EncodeCp1252 (char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char> (unit);
    // The position in the table is the offset from 0x80: U+201C stands at index 19 and gives 0x93.
    // U+FFFD must be left out because it fills the undefined slots of the table; without the test
    // it would be written as byte 0x81.
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == unit && unit != 0xFFFD)
            return static_cast<char> (0x80 + i);
    return '?';
}

} // namespace

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool InRange (unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// The well-formed UTF-8 sequences: the lead byte fixes the length and the range of the
// second byte, which shuts out overlong forms, surrogates and values above U+10FFFF.
// Answers the code point and its length, or U+FFFD and the length of the ill-formed
// part (at least 1), so that the byte that broke the sequence is read again.
char32_t DecodeOne (const unsigned char* bytes, size_t available, size_t& length)
{
    // The caller must offer at least one byte, as the lead is read before available is looked at.
    const unsigned char lead = bytes[0];
    length = 1;
    if (lead < 0x80)
        return lead;
    size_t count = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t cp = 0;
    // The mask keeps the payload bits of the lead byte, and count is the number of continuation
    // bytes to follow. The test for 0xED has to come before the range 0xE1 to 0xEF, which contains
    // it and would otherwise let encoded surrogates through.
    if (InRange (lead, 0xC2, 0xDF)) { count = 1; cp = lead & 0x1F; }
    else if (lead == 0xE0) { count = 2; cp = lead & 0x0F; low = 0xA0; }
    else if (lead == 0xED) { count = 2; cp = lead & 0x0F; high = 0x9F; }
    else if (InRange (lead, 0xE1, 0xEF)) { count = 2; cp = lead & 0x0F; }
    else if (lead == 0xF0) { count = 3; cp = lead & 0x07; low = 0x90; }
    else if (lead == 0xF4) { count = 3; cp = lead & 0x07; high = 0x8F; }
    else if (InRange (lead, 0xF1, 0xF3)) { count = 3; cp = lead & 0x07; }
    else
        return Replacement;
    // Each continuation byte adds six bits. For E2 82 AC cp goes from 0x02 to 0x82 to 0x20AC. Only
    // the second byte has the narrowed range; later ones take 0x80 to 0xBF.
    for (size_t k = 1; k <= count; ++k) {
        if (k >= available || !InRange (bytes[k], k == 1 ? low : 0x80, k == 1 ? high : 0xBF))
            return Replacement;
        cp = (cp << 6) | (bytes[k] & 0x3F);
        // Moves on only after a byte has been accepted, so on failure length covers just the good
        // prefix. In E2 82 41 it stops at 2, and 41 is then decoded as the letter A.
        length = k + 1;
    }
    return cp;
}

} // namespace

// Walks the bytes with DecodeOne, which consumes at least one byte per call, so the loop ends on
// malformed input too. Ill-formed parts turn into U+FFFD and do not make the conversion fail.
std::u16string UTF8ToUTF16 (const std::string& utf8)
{
    std::u16string out;
    // Enough for the whole result: no sequence gives more units than it has bytes, and the
    // longest, four bytes, gives two.
    out.reserve (utf8.size ());
    const auto* bytes = reinterpret_cast<const unsigned char*> (utf8.data ());
    size_t i = 0;
    const size_t n = utf8.size ();
    while (i < n) {
        size_t len = 1;
        char32_t cp = DecodeOne (bytes + i, n - i, len);
        i += len;
        // Code points from U+10000 need a surrogate pair, which holds the 20 bits left after
        // subtracting 0x10000. U+1F600 leaves 0xF600: the upper ten bits give D83D, the lower ten
        // DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back (static_cast<char16_t> (0xD800 + (cp >> 10)));
            out.push_back (static_cast<char16_t> (0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back (static_cast<char16_t> (cp));
        }
    }
    return out;
}

// A surrogate without its partner stands for no character: it is written as U+FFFD.
std::string UTF16ToUTF8 (const std::u16string& utf16)
{
    std::string out;
    out.reserve (utf16.size ());
    for (size_t i = 0; i < utf16.size (); ++i) {
        char32_t cp = utf16[i];
        // A high surrogate counts only when a low one follows at once; the bounds test comes first
        // so that a high surrogate at the end does not look past the text. D83D DE00 gives 0x10000
        // + 0xF400 + 0x200 = 0x1F600, and the extra step of i skips the second half.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size () && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = Replacement;
        }
        // The size of the code point picks one to four bytes. Replacement has already taken the
        // place of lone surrogates, so the three-byte branch writes no encoded surrogates.
        if (cp < 0x80) {
            out.push_back (static_cast<char> (cp));
        } else if (cp < 0x800) {
            out.push_back (static_cast<char> (0xC0 | (cp >> 6)));
            out.push_back (static_cast<char> (0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back (static_cast<char> (0xE0 | (cp >> 12)));
            out.push_back (static_cast<char> (0x80 | ((cp >> 6) & 0x3F)));
            out.push_back (static_cast<char> (0x80 | (cp & 0x3F)));
        } else {
            out.push_back (static_cast<char> (0xF0 | (cp >> 18)));
            out.push_back (static_cast<char> (0x80 | ((cp >> 12) & 0x3F)));
            out.push_back (static_cast<char> (0x80 | ((cp >> 6) & 0x3F)));
            out.push_back (static_cast<char> (0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace GS {

// Takes an explicit length, so zero bytes inside the text are kept. Each code other than CC_UTF8
// is read as windows-1252, one unit per byte.
std::u16string DecodeText (const char* bytes, size_t length, GSCharCode code)
{
    if (bytes == nullptr)
        return {};
    if (code == CC_UTF8)
        return UTF8ToUTF16 (std::string (bytes, length));
    std::u16string out;
    out.reserve (length);
    for (size_t i = 0; i < length; ++i)
        out.push_back (DecodeCp1252 (static_cast<unsigned char> (bytes[i])));
    return out;
}

// The counterpart of DecodeText with the same choice of code. UTF-8 can carry all well-formed
// texts; the other branch loses what windows-1252 lacks.
std::string EncodeText (const std::u16string& units, GSCharCode code)
{
    if (code == CC_UTF8)
        return UTF16ToUTF8 (units);
    std::string out;
    out.reserve (units.size ());
    for (char16_t u : units)
        out.push_back (EncodeCp1252 (u));
    return out;
}

// Reads up to the terminating zero. A null pointer gives an empty text, as in the two constructors
// below.
UniString::UniString (const char* text, GSCharCode code)
{
    if (text != nullptr)
        units = DecodeText (text, std::char_traits<char>::length (text), code);
}

UniString::UniString (const UniChar* text)
{
    if (text != nullptr)
        units = std::u16string (text);
}

// The length is taken as given, so the caller must own that many units; a zero unit does not end
// the text.
UniString::UniString (const UniChar* text, USize length)
{
    if (text != nullptr)
        units = std::u16string (text, length);
}

UniString::CStr UniString::ToCStr (GSCharCode code) const
{
    return CStr (EncodeText (units, code));
}

// Here from may be at most the length of the text, as substr throws std::out_of_range beyond it;
// GetSubstring answers an empty text in that case. A count that reaches past the end is cut.
UniString::CStr UniString::ToCStr (UIndex from, USize count, GSCharCode code) const
{
    return CStr (EncodeText (units.substr (from, count), code));
}

std::string UniString::ToUTF8 () const
{
    return UTF16ToUTF8 (units);
}

// The size comparison has to come first: it keeps the unsigned subtraction from wrapping when part
// is longer than the text. An empty part matches.
bool UniString::EndsWith (const UniString& part) const
{
    return units.size () >= part.units.size () &&
           units.compare (units.size () - part.units.size (), part.units.size (), part.units) == 0;
}

// Answers an index in UTF-16 units, or MaxUIndex when part does not occur. An empty part is found
// at 0.
UIndex UniString::FindFirst (const UniString& part) const
{
    size_t at = units.find (part.units);
    return at == std::u16string::npos ? MaxUIndex : static_cast<UIndex> (at);
}

UniString UniString::GetSubstring (UIndex from, USize length) const
{
    if (from >= units.size ())
        return UniString ();
    return UniString (units.substr (from, length));
}

// Changes the text in place, from left to right. An empty search text returns at once, because it
// would match at each position and the loop could not end.
UniString& UniString::ReplaceAll (const UniString& what, const UniString& with)
{
    if (what.units.empty ())
        return *this;
    size_t at = 0;
    while ((at = units.find (what.units, at)) != std::u16string::npos) {
        units.replace (at, what.units.size (), with.units);
        // Steps over the inserted text so that it is not searched again. Replacing "a" by "aa" in
        // "aa" thus stops at "aaaa" and does not grow forever.
        at += with.units.size ();
    }
    return *this;
}

// Removes spaces, tabs, line feeds and carriage returns from both ends; other Unicode blanks stay.
// For a wholly blank text the first loop empties it and the erase has nothing left to do.
UniString& UniString::Trim ()
{
    auto isBlank = [] (char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (!units.empty () && isBlank (units.back ()))
        units.pop_back ();
    size_t first = 0;
    while (first < units.size () && isBlank (units[first]))
        ++first;
    units.erase (0, first);
    return *this;
}

// Maps unit by unit with the C library, so the result depends on the current C locale and keeps
// its length.
UniString UniString::ToLowerCase () const
{
    std::u16string out (units);
    for (auto& c : out)
        c = static_cast<char16_t> (std::towlower (c));
    return UniString (out);
}

UniString UniString::ToUpperCase () const
{
    std::u16string out (units);
    for (auto& c : out)
        c = static_cast<char16_t> (std::towupper (c));
    return UniString (out);
}

namespace {

// Formats with the C library, one conversion at a time, so that %T (a
// `const GS::UniString*`) can be put in as UTF-8 and %s as host default bytes.
std::u16string FormatUnits (const std::u16string& format, va_list args)
{
    std::u16string out;
    size_t i = 0;
    while (i < format.size ()) {
        char16_t c = format[i];
        if (c != u'%') {
            out.push_back (c);
            ++i;
            continue;
        }
        // Start remembers the '%', so that the whole conversion with its flags, width and length
        // letters can be handed to snprintf, or copied back if it is unknown.
        size_t start = i++;
        while (i < format.size () && std::u16string (u"-+ #0123456789.lhzjtLq").find (format[i]) != std::u16string::npos)
            ++i;
        // The format ended inside a conversion: the unfinished piece is dropped, so "50%" gives
        // "50".
        if (i >= format.size ())
            break;
        char16_t conv = format[i++];
        std::string conversion = EncodeText (format.substr (start, i - start), CC_Default);
        // The length letters decide which type va_arg takes, and that must match what the caller
        // passed. "ll" also contains "l", so isLongLong is tested first below.
        bool isLong = conversion.find ("l") != std::string::npos;
        bool isLongLong = conversion.find ("ll") != std::string::npos;
        // One converted value is cut at 511 bytes plus the zero. Text put in through %T does not
        // pass through this buffer and has no such limit.
        char buffer[512];
        switch (conv) {
            case u'%': out.push_back (u'%'); break;
            // Appends the units directly, without a detour over bytes, so no character is lost.
            // Flags and width have no effect here, and a null pointer adds nothing.
            case u'T': {
                const UniString* s = va_arg (args, const UniString*);
                if (s != nullptr) out += s->Units ();
                break;
            }
            case u's': {
                const char* s = va_arg (args, const char*);
                std::snprintf (buffer, sizeof (buffer), conversion.c_str (), s != nullptr ? s : "(null)");
                out += DecodeText (buffer, std::char_traits<char>::length (buffer), CC_Default);
                break;
            }
            case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': case u'c':
                if (isLongLong) std::snprintf (buffer, sizeof (buffer), conversion.c_str (), va_arg (args, long long));
                else if (isLong) std::snprintf (buffer, sizeof (buffer), conversion.c_str (), va_arg (args, long));
                else std::snprintf (buffer, sizeof (buffer), conversion.c_str (), va_arg (args, int));
                out += DecodeText (buffer, std::char_traits<char>::length (buffer), CC_Default);
                break;
            case u'f': case u'F': case u'e': case u'E': case u'g': case u'G':
                std::snprintf (buffer, sizeof (buffer), conversion.c_str (), va_arg (args, double));
                out += DecodeText (buffer, std::char_traits<char>::length (buffer), CC_Default);
                break;
            case u'p':
                std::snprintf (buffer, sizeof (buffer), conversion.c_str (), va_arg (args, void*));
                out += DecodeText (buffer, std::char_traits<char>::length (buffer), CC_Default);
                break;
            // An unknown conversion is copied as written and takes no argument. A '*' width ends
            // up here too, since it is not among the letters skipped above: "%*d" comes out
            // unchanged.
            default:
                out += format.substr (start, i - start);
                break;
        }
    }
    return out;
}

} // namespace

// The format comes as a pointer because va_start may not be used on a reference parameter. It is
// dereferenced at once and must not be null.
UniString UniString::PrintfAt (const UniString* format, ...)
{
    va_list args;
    va_start (args, format);
    std::u16string out = FormatUnits (format->units, args);
    va_end (args);
    return UniString (out);
}

UniString UniString::SPrintf (const char* format, ...)
{
    va_list args;
    va_start (args, format);
    std::u16string out = FormatUnits (UniString (format).units, args);
    va_end (args);
    return UniString (out);
}

} // namespace GS

// A negative sourceLength means that source ends with a zero. The return value counts the units
// written without the terminating zero; it is 0 when a pointer is null or dest has no room.
Int32 CHANSI2Unicode (const char* source, Int32 sourceLength, GS::UniChar* dest, Int32 destLength, GSCharCode code)
{
    if (source == nullptr || dest == nullptr || destLength <= 0)
        return 0;
    size_t length = sourceLength < 0 ? std::char_traits<char>::length (source) : static_cast<size_t> (sourceLength);
    std::u16string units = GS::DecodeText (source, length, code);
    // Leaves one place for the zero: "Hello" into a dest of 4 units copies "Hel", ends it and
    // returns 3.
    Int32 n = std::min<Int32> (static_cast<Int32> (units.size ()), destLength - 1);
    std::copy (units.begin (), units.begin () + n, dest);
    dest[n] = 0;
    return n;
}

// The counterpart of CHANSI2Unicode. Here destLength and the result count bytes, which in UTF-8
// can be more than the units of source.
Int32 CHUnicode2ANSI (const GS::UniChar* source, Int32 sourceLength, char* dest, Int32 destLength, GSCharCode code)
{
    if (source == nullptr || dest == nullptr || destLength <= 0)
        return 0;
    std::u16string units = sourceLength < 0 ? std::u16string (source) : std::u16string (source, static_cast<size_t> (sourceLength));
    std::string bytes = GS::EncodeText (units, code);
    Int32 n = std::min<Int32> (static_cast<Int32> (bytes.size ()), destLength - 1);
    std::copy (bytes.begin (), bytes.begin () + n, dest);
    dest[n] = 0;
    return n;
}

// The host's class library: base types, texts, containers, GUIDs and memory blocks.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>
#include <unordered_map>
#include <functional>
#include <initializer_list>
#include <algorithm>
#include <utility>

// Supplies fixed-width integers, sized memory blocks and value classes that wrap standard
// containers: a u16string for text, a vector for arrays, an unordered_map for tables. Byte text is
// decoded to UTF-16 when a UniString is built, is compared and searched as UTF-16 units, and is
// encoded again on the way out, so the character code matters only at those two borders.
// References and iterators into the containers follow the rules of the standard ones and can be
// invalidated by changes. Sizes and indices are unsigned 32-bit numbers. Array leaves indices
// unchecked, while HashTable throws for a missing key.
typedef int32_t  GSErrCode;
typedef int8_t   Int8;
typedef uint8_t  UInt8;
typedef int16_t  Int16;
typedef uint16_t UInt16;
typedef int32_t  Int32;
typedef uint32_t UInt32;
typedef int64_t  Int64;
typedef uint64_t UInt64;
typedef uintptr_t UIntPtr;
typedef intptr_t  IntPtr;
typedef double   Float64;
typedef char16_t GS_uchar_t;
typedef char*    GSPtr;
// A pointer to the block's pointer, so a byte is read as (*h)[i]. A pointer taken from *h can be
// stale after the block is resized and has to be fetched again.
typedef char**   GSHandle;
typedef const char* GSConstPtr;
typedef GSHandle GSConstHandle;

constexpr GSErrCode NoError = 0;

// Character codes of the host's conversions. The default code is a single-byte
// Western code page (windows-1252), so UTF-8 mistakes show up as wrong letters.
enum GSCharCode : Int32 {
    CC_Default      = 0,
    CC_WestEuropean = 1,
    CC_System       = 2,
    CC_UTF8         = 99
};

// ---------------------------------------------------------------- memory blocks
// Handles and pointers are real blocks that know their size (BMGetHandleSize).
GSHandle BMAllocateHandle (Int32 size, Int32 flags, Int32 reserved);
GSHandle BMhAll (Int32 size);
GSHandle BMhAllClear (Int32 size);
GSHandle BMReallocHandle (GSHandle h, Int32 size, Int32 flags, Int32 reserved);
GSHandle BMhReall (GSHandle h, Int32 size);
Int32    BMGetHandleSize (GSConstHandle h);
Int32    BMhGetSize (GSConstHandle h);
// Takes the address of the caller's handle variable, whereas BMhFree gets the handle by value and
// cannot change that variable; after BMhFree the caller must not use it again.
void     BMKillHandle (GSHandle* h);
void     BMhKill (GSHandle* h);
void     BMhFree (GSHandle h);
GSErrCode BMHandleToHandle (GSConstHandle source, GSHandle* dest);
GSPtr    BMAllocatePtr (Int32 size, Int32 flags, Int32 reserved);
GSPtr    BMpAll (Int32 size);
GSPtr    BMpAllClear (Int32 size);
Int32    BMGetPtrSize (GSConstPtr p);
Int32    BMpGetSize (GSConstPtr p);
void     BMKillPtr (GSPtr* p);
void     BMpKill (GSPtr* p);
void     BMpFree (GSPtr p);
// The allocating calls that return a handle or pointer have no room for an error code in their
// result, so it is asked for here.
GSErrCode BMError ();

// Plain memory of the class library: GS_malloc throws std::bad_alloc when it cannot
// allocate and never returns null; GS_free takes its blocks (and null).
void* GS_malloc (size_t size);
void  GS_free (void* block);

// The host's debug output (printf-style): the console of a debugging session.
// Written to stderr when the environment variable ARDENO_DEBUG_OUTPUT is set.
void DBPrintf (const char* format, ...);
// Goes into the flags argument of BMAllocateHandle and BMAllocatePtr to ask for a zero-filled
// block.
constexpr Int32 ALLOCATE_CLEAR = 1;

namespace GS {

typedef char16_t UniChar;
typedef Int32    Int32;
typedef UInt32   UInt32;
typedef UInt64   UInt64;
typedef UInt32   USize;
typedef UInt32   UIndex;
// The "not found" answer of Array::FindFirst. Indices are unsigned, so a test for a negative
// result would never succeed; compare with this value.
constexpr UIndex MaxUIndex = 0xFFFFFFFF;
typedef GS_uchar_t uchar_t;

// ---------------------------------------------------------------- UniString
class UniString {
public:
    // Owns the encoded bytes, so the pointer from Get lives as long as this object. Passing
    // s.ToCStr ().Get () straight to a call works; storing that pointer from a temporary leaves it
    // dangling after the statement.
    class CStr {
    public:
        explicit CStr (std::string s) : bytes (std::move (s)) {}
        const char* Get () const { return bytes.c_str (); }
        operator const char* () const { return bytes.c_str (); }
    private:
        std::string bytes;
    };

    UniString () = default;
    // The code must match the bytes. The UTF-8 form of U+00E9 is C3 A9, which the default code
    // reads as two letters instead of one; FromUTF8 avoids this.
    UniString (const char* text, GSCharCode code = CC_Default);
    UniString (const std::string& text, GSCharCode code = CC_Default) : UniString (text.c_str (), code) {}
    UniString (const UniChar* text);
    UniString (const UniChar* text, USize length);
    explicit UniString (const std::u16string& text) : units (text) {}

    static UniString FromUTF8 (const std::string& utf8) { return UniString (utf8.c_str (), CC_UTF8); }
    // printf-style formatting; %T takes a `const GS::UniString*` (see ToPrintf).
    template <typename... Args>
    static UniString Printf (const UniString& format, Args... args) { return PrintfAt (&format, args...); }
    // A variadic call carries no argument types, so each conversion in format must match what is
    // passed; a text goes in as the pointer from ToPrintf.
    static UniString SPrintf (const char* format, ...);
    // Printf's work: va_start needs a last named parameter that is no reference.
    static UniString PrintfAt (const UniString* format, ...);

    // Defaults to UTF-8, while the constructor from bytes defaults to CC_Default. A round trip
    // therefore has to name the code on one side, or non-ASCII letters change.
    CStr ToCStr (GSCharCode code = CC_UTF8) const;
    CStr ToCStr (UIndex from, USize count, GSCharCode code = CC_UTF8) const;
    std::string ToUTF8 () const;
    const UniString* ToPrintf () const { return this; }
    const UniChar* ToUStr () const { return units.c_str (); }
    const std::u16string& Units () const { return units; }

    // Counts UTF-16 units, not characters: U+1F600 alone gives 2.
    USize GetLength () const { return static_cast<USize> (units.size ()); }
    bool IsEmpty () const { return units.empty (); }
    void Clear () { units.clear (); }
    // An index equal to the length reads the closing zero; anything beyond it is undefined.
    UniChar GetAt (UIndex i) const { return units[i]; }
    UniChar operator[] (UIndex i) const { return units[i]; }

    UniString& Append (const UniString& other) { units += other.units; return *this; }
    UniString& Append (const char* text) { return Append (UniString (text)); }
    UniString& operator+= (const UniString& other) { return Append (other); }
    UniString& operator+= (const char* text) { return Append (text); }
    UniString& operator+= (UniChar c) { units.push_back (c); return *this; }
    UniString operator+ (const UniString& other) const { UniString r (*this); r += other; return r; }
    UniString operator+ (const char* other) const { UniString r (*this); r += other; return r; }

    bool operator== (const UniString& o) const { return units == o.units; }
    bool operator!= (const UniString& o) const { return units != o.units; }
    // Orders by unit value, not by language: "Z" (90) comes before "a" (97).
    bool operator< (const UniString& o) const { return units < o.units; }
    bool operator== (const char* o) const { return units == UniString (o).units; }
    bool operator!= (const char* o) const { return !(*this == o); }

    bool Contains (const UniString& part) const { return units.find (part.units) != std::u16string::npos; }
    // compare shortens the range to the text's end, so a text shorter than part is no error: "ab"
    // against "abc" gives false. An empty part gives true.
    bool BeginsWith (const UniString& part) const { return units.compare (0, part.units.size (), part.units) == 0; }
    bool EndsWith (const UniString& part) const;
    UIndex FindFirst (const UniString& part) const;
    UniString GetSubstring (UIndex from, USize length) const;
    UniString& ReplaceAll (const UniString& what, const UniString& with);
    UniString& Trim ();
    UniString ToLowerCase () const;
    UniString ToUpperCase () const;

private:
    std::u16string units;
};

// Conversions between the host's single-byte codes and UTF-16.
std::u16string DecodeText (const char* bytes, size_t length, GSCharCode code);
std::string    EncodeText (const std::u16string& units, GSCharCode code);

// ---------------------------------------------------------------- Array
template <typename T>
class Array {
public:
    Array () = default;
    Array (std::initializer_list<T> items) : items (items) {}
    Array (const Array&) = default;
    Array (Array&&) noexcept = default;
    Array& operator= (const Array&) = default;
    Array& operator= (Array&&) noexcept = default;

    USize GetSize () const { return static_cast<USize> (items.size ()); }
    bool IsEmpty () const { return items.empty (); }
    void Push (const T& item) { items.push_back (item); }
    void Push (T&& item) { items.push_back (std::move (item)); }
    Array& operator<< (const T& item) { items.push_back (item); return *this; }
    void Insert (UIndex at, const T& item) { items.insert (items.begin () + at, item); }
    void Delete (UIndex at) { items.erase (items.begin () + at); }
    // Removes by value, unlike Delete, which takes an index. Just the first match goes: 5 removed
    // from {5, 7, 5} leaves {7, 5}; a missing item changes nothing.
    void DeleteFirst (const T& item) { auto it = std::find (items.begin (), items.end (), item); if (it != items.end ()) items.erase (it); }
    void DeleteLast () { items.pop_back (); }
    void Clear () { items.clear (); }
    // Growing adds value-initialised items, which are zero for numbers; shrinking drops the tail.
    void SetSize (USize n) { items.resize (n); }
    void Fill (const T& value) { std::fill (items.begin (), items.end (), value); }
    T& operator[] (UIndex i) { return items[i]; }
    const T& operator[] (UIndex i) const { return items[i]; }
    T& Get (UIndex i) { return items[i]; }
    const T& Get (UIndex i) const { return items[i]; }
    T& GetFirst () { return items.front (); }
    const T& GetFirst () const { return items.front (); }
    T& GetLast () { return items.back (); }
    const T& GetLast () const { return items.back (); }
    // The array must not be empty. The item is moved out before its slot is removed, so the caller
    // gets its own value and not a reference into the array.
    T Pop () { T v = std::move (items.back ()); items.pop_back (); return v; }
    UIndex FindFirst (const T& item) const { auto it = std::find (items.begin (), items.end (), item); return it == items.end () ? MaxUIndex : static_cast<UIndex> (it - items.begin ()); }
    bool Contains (const T& item) const { return FindFirst (item) != MaxUIndex; }
    void Append (const Array& other) { items.insert (items.end (), other.items.begin (), other.items.end ()); }
    bool operator== (const Array& o) const { return items == o.items; }

    typename std::vector<T>::iterator begin () { return items.begin (); }
    typename std::vector<T>::iterator end () { return items.end (); }
    typename std::vector<T>::const_iterator begin () const { return items.begin (); }
    typename std::vector<T>::const_iterator end () const { return items.end (); }
    T* GetContent () { return items.data (); }
    const T* GetContent () const { return items.data (); }
    std::vector<T>& Std () { return items; }
    const std::vector<T>& Std () const { return items; }

private:
    std::vector<T> items;
};

// ---------------------------------------------------------------- HashTable
template <typename K, typename V, typename H = std::hash<K>>
class HashTable {
public:
    // Keeps the value already stored under the key: after Add (1, a) and Add (1, b) the table
    // holds a. Put replaces it with b.
    void Add (const K& key, const V& value) { table.emplace (key, value); }
    void Put (const K& key, const V& value) { table[key] = value; }
    bool ContainsKey (const K& key) const { return table.count (key) != 0; }
    V& Get (const K& key) { return table.at (key); }
    const V& Get (const K& key) const { return table.at (key); }
    // Unlike the standard map's operator, it does not insert a missing key but throws
    // std::out_of_range, so check ContainsKey first or store with Put.
    V& operator[] (const K& key) { return table.at (key); }
    const V& operator[] (const K& key) const { return table.at (key); }
    bool Delete (const K& key) { return table.erase (key) != 0; }
    void Clear () { table.clear (); }
    USize GetSize () const { return static_cast<USize> (table.size ()); }
    bool IsEmpty () const { return table.empty (); }
    auto begin () { return table.begin (); }
    auto end () { return table.end (); }
    auto begin () const { return table.begin (); }
    auto end () const { return table.end (); }
private:
    // A table keyed by Guid needs GSHashSet.hpp included, because std::hash<GS::Guid> is defined
    // there.
    std::unordered_map<K, V, H> table;
};

// ---------------------------------------------------------------- Guid
class Guid {
public:
    Guid () = default;
    // The result code of FromString is not passed on here; a caller that must know whether the
    // text was valid calls FromString or ConvertFromString itself.
    explicit Guid (const char* text) { FromString (text); }
    static Guid Generate ();
    bool IsNull () const;
    void Clear () { for (auto& b : bytes) b = 0; }
    GSErrCode FromString (const char* text);
    // Strict form: 8-4-4-4-12 hex digits in either case, optionally in braces, nothing
    // after it. Anything else clears the GUID and gives Error.
    GSErrCode ConvertFromString (const char* text);
    UniString ToUniString () const;
    std::string ToString () const;
    bool operator== (const Guid& o) const;
    bool operator!= (const Guid& o) const { return !(*this == o); }
    // Zeroed by default, so a new Guid equals a cleared one. The hash in GSHashSet.hpp reads these
    // 16 bytes as two 8-byte halves.
    UInt8 bytes[16] = {};
};

constexpr GSErrCode Error = -1;

} // namespace GS

std::u16string UTF8ToUTF16 (const std::string& utf8);
std::string    UTF16ToUTF8 (const std::u16string& utf16);

// The host's character conversion functions (single-byte code <-> UTF-16).
Int32 CHANSI2Unicode (const char* source, Int32 sourceLength, GS::UniChar* dest, Int32 destLength, GSCharCode code = CC_Default);
// Writes into a buffer the caller provides and measures, whereas UTF16ToUTF8 returns a string that
// sizes itself.
Int32 CHUnicode2ANSI (const GS::UniChar* source, Int32 sourceLength, char* dest, Int32 destLength, GSCharCode code = CC_Default);

// Copies source into dest of destSize bytes: at most destSize - 1 bytes, never splitting
// a UTF-8 character, always ending with a zero.
void CHTruncate (const char* source, char* dest, Int32 destSize);

#include "GSTime.hpp"

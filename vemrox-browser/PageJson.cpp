#include "PageJson.hpp"

#include <cmath>
#include <cstdint>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/reader.h>

#include "utils/Utf8Repair.hpp"

namespace vemrox {

namespace {

// Forwards the reader's events to the document; stops at the first array or object
// beyond the depth limit and at a text that did not decode to UTF-8.
class LimitedHandler {
public:
    LimitedHandler (rapidjson::Document& doc, unsigned maxDepth) : doc (doc), maxDepth (maxDepth) {}

    bool Null () { return doc.Null (); }
    bool Bool (bool b) { return doc.Bool (b); }
    bool Int (int i) { return doc.Int (i); }
    bool Uint (unsigned u) { return doc.Uint (u); }
    bool Int64 (int64_t i) { return doc.Int64 (i); }
    bool Uint64 (uint64_t u) { return doc.Uint64 (u); }
    // A number beyond the range of a double reads as infinite, which no JSON text can
    // give back: refused like RapidJSON's own numbers too big.
    bool Double (double d)
    {
        tooBig = !std::isfinite (d);
        return !tooBig && doc.Double (d);
    }
    bool RawNumber (const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber (s, n, copy); }
    bool String (const char* s, rapidjson::SizeType n, bool copy) { return WholeText (s, n) && doc.String (s, n, copy); }
    bool Key (const char* s, rapidjson::SizeType n, bool copy) { return WholeText (s, n) && doc.Key (s, n, copy); }
    bool StartObject () { return Enter () && doc.StartObject (); }
    bool EndObject (rapidjson::SizeType n) { --depth; return doc.EndObject (n); }
    bool StartArray () { return Enter () && doc.StartArray (); }
    bool EndArray (rapidjson::SizeType n) { --depth; return doc.EndArray (n); }

    bool tooDeep = false;
    bool badText = false;
    bool tooBig = false;

private:
    // The reader lets an escaped low surrogate without its high half through as bytes
    // that are no UTF-8.
    bool WholeText (const char* s, rapidjson::SizeType n)
    {
        badText = !utf8::IsValid (s, n);
        return !badText;
    }

    bool Enter ()
    {
        tooDeep = ++depth > maxDepth;
        return !tooDeep;
    }

    rapidjson::Document& doc;
    const unsigned maxDepth;
    unsigned depth = 0;
};

// Keeps the first text of each name at the top level and the names of the objects
// there; builds nothing, so the depth costs only the reader's own heap stack.
class TopLevelHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TopLevelHandler> {
public:
    TopLevelHandler (std::map<std::string, std::string>& texts, std::set<std::string>& objects)
        : texts (texts), objects (objects) {}

    bool Default () { return true; }
    bool String (const char* s, rapidjson::SizeType n, bool)
    {
        if (depth == 1)
            texts.emplace (key, std::string (s, n));
        return true;
    }
    bool Key (const char* s, rapidjson::SizeType n, bool)
    {
        if (depth == 1)
            key.assign (s, n);
        return true;
    }
    bool StartObject ()
    {
        if (depth == 0)
            isObject = true;
        else if (depth == 1)
            objects.insert (key);
        ++depth;
        return true;
    }
    bool EndObject (rapidjson::SizeType) { --depth; return true; }
    bool StartArray () { ++depth; return true; }
    bool EndArray (rapidjson::SizeType) { --depth; return true; }

    bool isObject = false;

private:
    std::map<std::string, std::string>& texts;
    std::set<std::string>& objects;
    std::string key;
    unsigned depth = 0;
};

constexpr unsigned Flags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

} // namespace

bool ScanTopLevel (const char* text, size_t length, std::map<std::string, std::string>& texts,
                   std::set<std::string>& objects)
{
    texts.clear ();
    objects.clear ();
    TopLevelHandler handler (texts, objects);
    rapidjson::MemoryStream memory (text, length);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in (memory);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseIterativeFlag> (in, handler);
    if (result.IsError () || in.Tell () < length || !handler.isObject) {
        texts.clear ();
        objects.clear ();
        return false;
    }
    return true;
}

bool ReadBoundedJson (const char* text, size_t length, rapidjson::Document& document, std::string& reason, size_t& offset,
                      unsigned maxDepth)
{
    rapidjson::ParseResult result;
    bool tooDeep = false;
    bool badText = false;
    bool tooBig = false;
    auto generate = [&] (rapidjson::Document& target) {
        LimitedHandler handler (target, maxDepth);
        rapidjson::MemoryStream memory (text, length);
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in (memory);
        rapidjson::Reader reader;
        result = reader.Parse<Flags> (in, handler);
        // The reader takes a zero byte for the end of the text; whatever follows it would
        // go unread.
        if (!result.IsError () && in.Tell () < length)
            result.Set (rapidjson::kParseErrorDocumentRootNotSingular, in.Tell ());
        tooDeep = handler.tooDeep;
        badText = handler.badText;
        tooBig = handler.tooBig;
        return !result.IsError ();
    };
    document.Populate (generate);
    if (!result.IsError ()) {
        reason.clear ();
        offset = 0;
        return true;
    }
    document.SetNull ();
    if (tooDeep)
        reason = "Arrays and objects nested deeper than " + std::to_string (maxDepth) + " levels.";
    else if (badText)
        reason = "Invalid encoding in string.";
    else if (tooBig)
        reason = rapidjson::GetParseError_En (rapidjson::kParseErrorNumberTooBig);
    else
        reason = rapidjson::GetParseError_En (result.Code ());
    offset = result.Offset ();
    return false;
}

bool ReadPageJson (const char* text, size_t length, rapidjson::Document& document, std::string& error,
                   unsigned maxDepth)
{
    size_t offset = 0;
    if (ReadBoundedJson (text, length, document, error, offset, maxDepth))
        return true;
    error += " (offset " + std::to_string (offset) + ")";
    return false;
}

} // namespace vemrox

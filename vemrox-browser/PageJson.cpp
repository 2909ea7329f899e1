#include "PageJson.hpp"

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
    explicit LimitedHandler (rapidjson::Document& doc) : doc (doc) {}

    bool Null () { return doc.Null (); }
    bool Bool (bool b) { return doc.Bool (b); }
    bool Int (int i) { return doc.Int (i); }
    bool Uint (unsigned u) { return doc.Uint (u); }
    bool Int64 (int64_t i) { return doc.Int64 (i); }
    bool Uint64 (uint64_t u) { return doc.Uint64 (u); }
    bool Double (double d) { return doc.Double (d); }
    bool RawNumber (const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber (s, n, copy); }
    bool String (const char* s, rapidjson::SizeType n, bool copy) { return WholeText (s, n) && doc.String (s, n, copy); }
    bool Key (const char* s, rapidjson::SizeType n, bool copy) { return WholeText (s, n) && doc.Key (s, n, copy); }
    bool StartObject () { return Enter () && doc.StartObject (); }
    bool EndObject (rapidjson::SizeType n) { --depth; return doc.EndObject (n); }
    bool StartArray () { return Enter () && doc.StartArray (); }
    bool EndArray (rapidjson::SizeType n) { --depth; return doc.EndArray (n); }

    bool tooDeep = false;
    bool badText = false;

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
        tooDeep = ++depth > PageJsonMaxDepth;
        return !tooDeep;
    }

    rapidjson::Document& doc;
    unsigned depth = 0;
};

constexpr unsigned Flags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

} // namespace

bool ReadBoundedJson (const char* text, size_t length, rapidjson::Document& document, std::string& reason, size_t& offset)
{
    rapidjson::ParseResult result;
    bool tooDeep = false;
    bool badText = false;
    auto generate = [&] (rapidjson::Document& target) {
        LimitedHandler handler (target);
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
        reason = "Arrays and objects nested deeper than " + std::to_string (PageJsonMaxDepth) + " levels.";
    else if (badText)
        reason = "Invalid encoding in string.";
    else
        reason = rapidjson::GetParseError_En (result.Code ());
    offset = result.Offset ();
    return false;
}

bool ReadPageJson (const char* text, size_t length, rapidjson::Document& document, std::string& error)
{
    size_t offset = 0;
    if (ReadBoundedJson (text, length, document, error, offset))
        return true;
    error += " (offset " + std::to_string (offset) + ")";
    return false;
}

} // namespace vemrox

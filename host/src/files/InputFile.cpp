#include "files/InputFile.hpp"

#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace host {

namespace {

// Forwards the reader's events to the document and stops the parse once arrays and
// objects nest deeper than kMaxJsonDepth.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler (rapidjson::Document& doc) : doc (doc) {}

    bool Null () { return doc.Null (); }
    bool Bool (bool b) { return doc.Bool (b); }
    bool Int (int i) { return doc.Int (i); }
    bool Uint (unsigned u) { return doc.Uint (u); }
    bool Int64 (int64_t i) { return doc.Int64 (i); }
    bool Uint64 (uint64_t u) { return doc.Uint64 (u); }
    bool Double (double d) { return doc.Double (d); }
    bool RawNumber (const char* s, rapidjson::SizeType n, bool) { return Number (s, n); }
    bool String (const char* s, rapidjson::SizeType n, bool copy) { return WholeText (s, n) && doc.String (s, n, copy); }
    bool Key (const char* s, rapidjson::SizeType n, bool copy) { return WholeText (s, n) && doc.Key (s, n, copy); }
    bool StartObject () { return Enter () && doc.StartObject (); }
    bool EndObject (rapidjson::SizeType n) { --depth; return doc.EndObject (n); }
    bool StartArray () { return Enter () && doc.StartArray (); }
    bool EndArray (rapidjson::SizeType n) { --depth; return doc.EndArray (n); }

    bool tooDeep = false;
    bool numberTooBig = false;
    bool halfSurrogate = false;

private:
    // RapidJSON 1.1 lets an escaped low surrogate without its high half ("\udc00") through
    // as bytes that are no UTF-8 (0xED 0xB0 0x80). The raw bytes are valid UTF-8 already,
    // so a lead byte 0xED followed by 0xA0 or more can only be such a half.
    bool WholeText (const char* s, rapidjson::SizeType n)
    {
        for (rapidjson::SizeType i = 0; i + 1 < n; ++i) {
            if (static_cast<unsigned char> (s[i]) == 0xED && static_cast<unsigned char> (s[i + 1]) >= 0xA0) {
                halfSurrogate = true;
                return false;
            }
        }
        return true;
    }

    // Numbers reach the handler as their text (RapidJSON has checked the syntax) and are
    // converted here: RapidJSON 1.1's own full-precision conversion reads a zero with a
    // large exponent ("0e41") as an arbitrary number. Integers keep RapidJSON's kinds.
    bool Number (const char* s, rapidjson::SizeType n)
    {
        const char* end = s + n;
        const bool minus = n > 0 && s[0] == '-';
        bool integral = true;
        for (const char* c = s; c < end; ++c)
            integral = integral && *c != '.' && *c != 'e' && *c != 'E';
        if (integral) {
            uint64_t magnitude = 0;
            bool fits = true;
            for (const char* c = minus ? s + 1 : s; c < end && fits; ++c) {
                const unsigned digit = static_cast<unsigned> (*c - '0');
                fits = magnitude <= (UINT64_MAX - digit) / 10;
                magnitude = magnitude * 10 + digit;
            }
            if (fits && !minus)
                return doc.Uint64 (magnitude);
            if (fits && magnitude <= uint64_t (INT64_MAX) + 1)
                return doc.Int64 (magnitude == uint64_t (INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t> (magnitude));
        }
        static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", locale_t (0));
        const std::string text (s, n);
        const double value = strtod_l (text.c_str (), nullptr, cLocale);
        if (!std::isfinite (value)) {
            numberTooBig = true;
            return false;
        }
        return doc.Double (value);
    }


    bool Enter ()
    {
        if (++depth > kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }

    rapidjson::Document& doc;
    unsigned depth = 0;
};

constexpr unsigned kStrictFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag |
                                  rapidjson::kParseValidateEncodingFlag;
constexpr unsigned kHandWrittenFlags = kStrictFlags | rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;

template <unsigned Flags>
rapidjson::ParseResult Parse (const std::string& text, rapidjson::Document& doc, bool& tooDeep)
{
    rapidjson::ParseResult result;
    auto generate = [&] (rapidjson::Document& target) {
        DepthLimitedHandler handler (target);
        rapidjson::MemoryStream memory (text.data (), text.size ());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in (memory);
        rapidjson::Reader reader;
        result = reader.Parse<Flags> (in, handler);
        tooDeep = handler.tooDeep;
        if (handler.numberTooBig)
            result.Set (rapidjson::kParseErrorNumberTooBig, result.Offset ());
        if (handler.halfSurrogate)
            result.Set (rapidjson::kParseErrorStringUnicodeSurrogateInvalid, result.Offset ());
        return !result.IsError ();
    };
    doc.Populate (generate);
    return result;
}

} // namespace

bool ReadInputFile (const std::string& path, std::string& text, std::string& error)
{
    const std::string tooLarge = path + ": the file is larger than " + std::to_string (kMaxInputFileBytes >> 20) + " MB";
    // Non-blocking, and checked once open: a named pipe put in the file's place, even
    // after a look at the path, is refused instead of waited on.
    const int fd = open (path.c_str (), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot read the file (" + std::strerror (errno) + ")";
        return false;
    }
    struct Closer {
        int fd;
        ~Closer () { close (fd); }
    } closer {fd};
    struct stat info {};
    if (fstat (fd, &info) != 0) {
        error = path + ": cannot read the file (" + std::strerror (errno) + ")";
        return false;
    }
    if (!S_ISREG (info.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    if (static_cast<unsigned long long> (info.st_size) > kMaxInputFileBytes) {
        error = tooLarge;
        return false;
    }
    // Read at most one byte past the bound, so a file that grew since fstat is still refused.
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read (fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = path + ": cannot read the file (" + std::strerror (errno) + ")";
            return false;
        }
        if (got == 0)
            break;
        content.append (buffer, static_cast<size_t> (got));
        if (content.size () > kMaxInputFileBytes) {
            error = tooLarge;
            return false;
        }
    }
    text = std::move (content);
    return true;
}

bool ParseJsonText (const std::string& text, const std::string& fileName, JsonSyntax syntax,
                    rapidjson::Document& doc, std::string& error, bool* deep)
{
    bool tooDeep = false;
    rapidjson::ParseResult result = syntax == JsonSyntax::HandWritten ? Parse<kHandWrittenFlags> (text, doc, tooDeep)
                                                                      : Parse<kStrictFlags> (text, doc, tooDeep);
    if (deep != nullptr)
        *deep = tooDeep;
    if (!result.IsError ())
        return true;
    std::string reason = tooDeep ? "arrays and objects are nested deeper than " + std::to_string (kMaxJsonDepth) + " levels"
                                 : std::string (rapidjson::GetParseError_En (result.Code ()));
    error = (fileName.empty () ? "" : fileName + ": ") + LineAndColumn (text, result.Offset ()) + ": " + reason;
    return false;
}

std::string LineAndColumn (const std::string& text, size_t offset)
{
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size (); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string (line) + ", column " + std::to_string (column);
}

} // namespace host

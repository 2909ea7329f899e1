// Library files: reading and writing their JSON form.
#include "library/LibraryFile.hpp"
#include "files/InputFile.hpp"
#include "files/OutputFile.hpp"

#include <cctype>
#include <cmath>
#include <unordered_set>

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace host {

namespace {

// Ties a part type to its name in the JSON. ReadPart and LibTypeName use the same table, so a type
// added there can be both read and written.
struct NamedType {
    API_LibTypeID type;
    const char*   name;
};

const NamedType LibTypeNames[] = {
    {APILib_SpecID, "Special"}, {APILib_WindowID, "Window"}, {APILib_DoorID, "Door"},
    {APILib_ObjectID, "Object"}, {APILib_LampID, "Lamp"},     {APILib_LabelID, "Label"},
    {APILib_MacroID, "Macro"},   {APILib_PictID, "Picture"},  {APILib_SkylightID, "Skylight"}};

// Ties a section type to its JSON key. The flag script tells whether the key lies inside "scripts"
// or directly in the part.
struct NamedSection {
    API_LibPartSectionType type;
    const char*            key;      // member of "scripts", or a member of the part
    bool                   script;
};

// The order of the rows is the order in which ReadPart appends sections and LibraryText writes
// them, whatever their order in the source.
const NamedSection SectionNames[] = {
    {API_SectComment, "comment", false},    {API_SectKeywords, "keywords", false},
    {API_SectMasterScript, "master", true}, {API_Sect2DScript, "2D", true},
    {API_Sect3DScript, "3D", true},         {API_SectParamScript, "parameter", true},
    {API_SectUIScript, "UI", true}};

// Compares 38 characters from at with a pattern in which X stands for a hex digit of either case
// and the rest must match exactly.
bool IsGuidInBraces (const std::string& text, size_t at)
{
    static const char Pattern[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    // Takes off the terminating zero that sizeof counts, which leaves 38.
    const size_t length = sizeof (Pattern) - 1;
    if (text.size () < at + length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[at + i];
        // The cast is needed because isxdigit is undefined for negative values, which bytes above
        // 0x7F would be where char is signed.
        if (Pattern[i] == 'X' ? !std::isxdigit (static_cast<unsigned char> (c)) : c != Pattern[i])
            return false;
    }
    return true;
}

// Names a part in error messages, counting from 1: index 0 with the name Door gives part 1
// ("Door"). A name with control characters is left out to keep the message readable.
std::string PartLabel (size_t index, const std::u16string& name)
{
    std::string label = "part " + std::to_string (index + 1);
    if (!name.empty () && !HasControlCharacter (name))
        label += " (\"" + UTF16ToUTF8 (name) + "\")";
    return label;
}

// A name the host shows and keeps in fixed fields: no control characters.
bool CheckName (const char* key, const std::u16string& name, std::string& error)
{
    if (!HasControlCharacter (name))
        return true;
    error = std::string ("\"") + key + "\" holds a control character";
    return false;
}

// A missing member is no error and leaves text as it was, so the caller's default stands. ReadSize
// and ReadBool keep the same rule; only a member of the wrong kind fails.
bool ReadText (const rapidjson::Value& object, const char* key, std::u16string& text, std::string& error)
{
    auto member = object.FindMember (key);
    if (member == object.MemberEnd ())
        return true;
    if (!member->value.IsString ()) {
        error = std::string ("\"") + key + "\" is not a text";
        return false;
    }
    // The length is passed along so that a zero character written as an escape does not cut the
    // text.
    text = UTF8ToUTF16 (std::string (member->value.GetString (), member->value.GetStringLength ()));
    return true;
}

// A default size of a part: a length from 0 to MaxLibraryLength.
bool ReadSize (const rapidjson::Value& object, const char* key, double& size, std::string& error)
{
    auto member = object.FindMember (key);
    if (member == object.MemberEnd ())
        return true;
    // IsNumber must be asked before GetDouble, which rapidjson allows on numbers only.
    if (!member->value.IsNumber () || !std::isfinite (member->value.GetDouble ())) {
        error = std::string ("\"") + key + "\" is not a finite number";
        return false;
    }
    const double value = member->value.GetDouble ();
    if (!(value >= 0.0 && value <= MaxLibraryLength)) {
        error = std::string ("\"") + key + "\" is not a size from 0 to " +
                std::to_string (static_cast<long long> (MaxLibraryLength)) + " m";
        return false;
    }
    // Set only after all checks, so a refused value leaves the old size in place.
    size = value;
    return true;
}

bool ReadBool (const rapidjson::Value& object, const char* key, bool& flag, std::string& error)
{
    auto member = object.FindMember (key);
    if (member == object.MemberEnd ())
        return true;
    if (!member->value.IsBool ()) {
        error = std::string ("\"") + key + "\" is not true or false";
        return false;
    }
    flag = member->value.GetBool ();
    return true;
}

// Appends the section with subIdent 0, the only one LibraryText writes back. A missing key adds
// nothing, while an empty text adds an empty section.
bool ReadSection (const rapidjson::Value& object, const NamedSection& named, LibPartData& part, std::string& error)
{
    auto member = object.FindMember (named.key);
    if (member == object.MemberEnd ())
        return true;
    if (!member->value.IsString ()) {
        error = std::string ("\"") + named.key + "\" is not a text";
        return false;
    }
    part.sections.push_back ({named.type, 0, std::string (member->value.GetString (), member->value.GetStringLength ())});
    return true;
}

// Shared by ReadPart and ParamSectionFromText. It fills part step by step, so after a failure some
// fields may already be new; callers must discard the part then.
bool ReadSizesAndParams (const rapidjson::Value& json, LibPartData& part, std::string& error)
{
    if (!ReadSize (json, "a", part.a, error) || !ReadSize (json, "b", part.b, error))
        return false;
    auto details = json.FindMember ("details");
    if (details != json.MemberEnd ()) {
        if (!details->value.IsObject ()) {
            error = "\"details\" is not an object";
            return false;
        }
        if (!ReadBool (details->value, "fixSize", part.fixSize, error) ||
            !ReadBool (details->value, "autoHotspot", part.autoHotspot, error))
            return false;
    }
    auto params = json.FindMember ("parameters");
    if (params == json.MemberEnd ()) {
        // Unlike a, b and the flags, a missing list does not keep the old value. This matters in
        // ParamSectionFromText, where part arrives with the parameters it had before.
        part.params.clear ();
        return true;
    }
    return ParamsFromJson (params->value, part.params, error);
}

// Checks and fills one part, stopping at the first error. The reason names only the member;
// ParseLibraryText puts the part's label in front. As "unId" is checked before "name" is read, a
// part refused for its id is reported by number alone.
bool ReadPart (const rapidjson::Value& json, LibPartData& part, std::string& error)
{
    if (!json.IsObject ()) {
        error = "not an object";
        return false;
    }
    auto unId = json.FindMember ("unId");
    if (unId == json.MemberEnd () || !unId->value.IsString ()) {
        error = "\"unId\" missing or not a text";
        return false;
    }
    part.unId.assign (unId->value.GetString (), unId->value.GetStringLength ());
    // An id must be shorter than API_UnIdLen, so the longest one allowed has API_UnIdLen - 1
    // bytes, as the message says.
    if (part.unId.size () >= static_cast<size_t> (API_UnIdLen)) {
        error = "\"unId\" longer than " + std::to_string (API_UnIdLen - 1) + " bytes";
        return false;
    }
    if (!IsWellFormedUnId (part.unId)) {
        error = "\"unId\" is not {GUID}-{GUID}";
        return false;
    }
    if (!ReadText (json, "name", part.name, error) || !ReadText (json, "fileName", part.fileName, error))
        return false;
    // Lengths are counted in UTF-16 units, not in bytes of the file. Only "name" is required; an
    // empty "fileName" is allowed because FileName () then answers the name.
    if (part.name.empty () || part.name.size () >= static_cast<size_t> (API_UniLongNameLen) ||
        part.fileName.size () >= static_cast<size_t> (API_UniLongNameLen)) {
        error = "\"name\" missing, or a name longer than " + std::to_string (API_UniLongNameLen - 1) + " units";
        return false;
    }
    if (!CheckName ("name", part.name, error) || !CheckName ("fileName", part.fileName, error))
        return false;
    if (part.fileName.find (u'/') != std::u16string::npos) {
        error = "\"fileName\" holds a '/': it names a file inside the library";
        return false;
    }
    // Without "type" the part keeps the default, APILib_ObjectID. The member may be a name from
    // the table, matched with its exact case, or the number of a listed type.
    auto type = json.FindMember ("type");
    if (type != json.MemberEnd ()) {
        bool known = false;
        for (const NamedType& t : LibTypeNames) {
            if ((type->value.IsString () && type->value.GetString () == std::string (t.name)) ||
                (type->value.IsInt () && type->value.GetInt () == t.type)) {
                part.type = t.type;
                known = true;
            }
        }
        if (!known) {
            error = "\"type\" is not a library part type";
            return false;
        }
    }
    if (!ReadBool (json, "placeable", part.placeable, error) || !ReadSizesAndParams (json, part, error))
        return false;
    auto scripts = json.FindMember ("scripts");
    // Checked once before the loop, since ReadSection looks for members in scripts->value and
    // rapidjson allows that on objects only.
    if (scripts != json.MemberEnd () && !scripts->value.IsObject ()) {
        error = "\"scripts\" is not an object";
        return false;
    }
    for (const NamedSection& named : SectionNames) {
        if (!named.script && !ReadSection (json, named, part, error))
            return false;
        if (named.script && scripts != json.MemberEnd () && !ReadSection (scripts->value, named, part, error))
            return false;
    }
    return true;
}

// Passing the allocator makes rapidjson copy the bytes; without it the value would point into the
// local string, which is gone on return.
rapidjson::Value Utf16Value (const std::u16string& text, rapidjson::Document::AllocatorType& allocator)
{
    std::string utf8 = UTF16ToUTF8 (text);
    return rapidjson::Value (utf8.c_str (), static_cast<rapidjson::SizeType> (utf8.size ()), allocator);
}

// Writes the members that ReadSizesAndParams reads, for a whole part as well as for a parameter
// section on its own. A new member has to be added to both.
void AddSizesAndParams (const LibPartData& part, rapidjson::Value& json, rapidjson::Document::AllocatorType& allocator)
{
    json.AddMember ("a", part.a, allocator);
    json.AddMember ("b", part.b, allocator);
    rapidjson::Value details (rapidjson::kObjectType);
    details.AddMember ("fixSize", part.fixSize, allocator);
    details.AddMember ("autoHotspot", part.autoHotspot, allocator);
    // AddMember moves the value and leaves details null, so its own members have to be added
    // before this.
    json.AddMember ("details", details, allocator);
    rapidjson::Value params;
    ParamsToJson (part.params, params, allocator);
    json.AddMember ("parameters", params, allocator);
}

// Indents by four spaces and ends the text with a line feed. The size comes from the buffer, so
// the text is taken whole.
std::string Pretty (const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer (buffer);
    writer.SetIndent (' ', 4);
    value.Accept (writer);
    return std::string (buffer.GetString (), buffer.GetSize ()) + "\n";
}

} // namespace

// 77 is two GUIDs of 38 characters with a hyphen between them: the first fills 0 to 37, the hyphen
// stands at 38, the second begins at 39. The size test also guards the access to unId[38].
bool IsWellFormedUnId (const std::string& unId)
{
    return unId.size () == 77 && IsGuidInBraces (unId, 0) && unId[38] == '-' && IsGuidInBraces (unId, 39);
}

std::string MainGuidOf (const std::string& unId)
{
    return IsWellFormedUnId (unId) ? unId.substr (0, 38) : std::string ();
}

// Resets library first, so nothing of an earlier content survives, even on failure. "parts" must
// be present but may be an empty array; "name" may be missing.
bool ParseLibraryText (const std::string& text, LibraryFileData& library, std::string& error)
{
    library = LibraryFileData ();
    rapidjson::Document doc;
    if (!ParseJsonText (text, "", JsonSyntax::HandWritten, doc, error))
        return false;
    if (!doc.IsObject ()) {
        error = "the library is not a JSON object";
        return false;
    }
    if (!ReadText (doc, "name", library.name, error) || !CheckName ("name", library.name, error))
        return false;
    auto parts = doc.FindMember ("parts");
    if (parts == doc.MemberEnd () || !parts->value.IsArray ()) {
        error = "\"parts\" missing or not an array";
        return false;
    }
    std::unordered_set<std::string> unIds;
    for (rapidjson::SizeType i = 0; i < parts->value.Size (); ++i) {
        LibPartData part;
        std::string reason;
        if (!ReadPart (parts->value[i], part, reason)) {
            error = PartLabel (i, part.name) + ": " + reason;
            // Drops the parts read so far, so that a caller does not get half a library after an
            // error.
            library = LibraryFileData ();
            return false;
        }
        // The set keeps its own copy of the id, and insert reports false if it was there already.
        // This must happen before the part is moved into the list, which takes its strings away.
        if (!unIds.insert (part.unId).second) {
            error = PartLabel (i, part.name) + ": \"unId\" " + part.unId + " is used twice";
            library = LibraryFileData ();
            return false;
        }
        library.parts.push_back (std::move (part));
    }
    return true;
}

// Puts the path in front of parse errors, because ParseLibraryText sees only the text. A failed
// read passes on the error as ReadInputFile left it.
bool ReadLibraryFile (const std::string& path, LibraryFileData& library, std::string& error)
{
    std::string text;
    if (!ReadInputFile (path, text, error))
        return false;
    if (!ParseLibraryText (text, library, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Builds the JSON that ParseLibraryText reads. Empty names are left out, but "parts" is written
// even when there are none, since the reader insists on it.
std::string LibraryText (const LibraryFileData& library)
{
    rapidjson::Document doc (rapidjson::kObjectType);
    auto& allocator = doc.GetAllocator ();
    if (!library.name.empty ())
        doc.AddMember ("name", Utf16Value (library.name, allocator), allocator);
    rapidjson::Value parts (rapidjson::kArrayType);
    for (const LibPartData& part : library.parts) {
        rapidjson::Value json (rapidjson::kObjectType);
        json.AddMember ("unId", rapidjson::Value (part.unId.c_str (), allocator), allocator);
        json.AddMember ("name", Utf16Value (part.name, allocator), allocator);
        if (!part.fileName.empty ())
            json.AddMember ("fileName", Utf16Value (part.fileName, allocator), allocator);
        // StringRef stores only the pointer. That is enough here because LibTypeName answers
        // string literals, which live as long as the program.
        json.AddMember ("type", rapidjson::StringRef (LibTypeName (part.type)), allocator);
        json.AddMember ("placeable", part.placeable, allocator);
        rapidjson::Value scripts (rapidjson::kObjectType);
        // The outer loop runs over the table, so the output follows its order and not that of
        // part.sections. Sections with a type outside the table or another subIdent are not
        // written.
        for (const NamedSection& named : SectionNames) {
            for (const LibPartSection& s : part.sections) {
                if (s.type != named.type || s.subIdent != 0)
                    continue;
                rapidjson::Value text (s.data.c_str (), static_cast<rapidjson::SizeType> (s.data.size ()), allocator);
                if (named.script)
                    scripts.AddMember (rapidjson::StringRef (named.key), text, allocator);
                else
                    json.AddMember (rapidjson::StringRef (named.key), text, allocator);
            }
        }
        // Avoids an empty "scripts" object for parts without scripts.
        if (scripts.MemberCount () > 0)
            json.AddMember ("scripts", scripts, allocator);
        AddSizesAndParams (part, json, allocator);
        // Moves json into the array, so it must be complete by now.
        parts.PushBack (json, allocator);
    }
    doc.AddMember ("parts", parts, allocator);
    return Pretty (doc);
}

bool WriteLibraryFile (const std::string& path, const LibraryFileData& library, std::string& error)
{
    return WriteOutputFile (path, LibraryText (library), error);
}

// The document itself serves as the object to fill, so a, b, "details" and "parameters" stand at
// the top level and not inside a part.
std::string ParamSectionText (const LibPartData& part)
{
    rapidjson::Document doc (rapidjson::kObjectType);
    AddSizesAndParams (part, doc, doc.GetAllocator ());
    return Pretty (doc);
}

// Replaces only the sizes, the two flags and the parameters; id, names, type and sections stay. On
// failure part is unchanged.
bool ParamSectionFromText (const std::string& text, LibPartData& part, std::string& error)
{
    rapidjson::Document doc;
    if (!ParseJsonText (text, "", JsonSyntax::HandWritten, doc, error))
        return false;
    if (!doc.IsObject ()) {
        error = "the parameter section is not a JSON object";
        return false;
    }
    // Works on a copy because ReadSizesAndParams may fail halfway. Starting from part also lets a
    // missing "a", "b" or flag keep its present value.
    LibPartData read = part;
    if (!ReadSizesAndParams (doc, read, error))
        return false;
    part = std::move (read);
    return true;
}

// The pointer refers to a literal and must not be freed. A type outside the table gives "Unknown",
// not null, so the result can be used as a text directly.
const char* LibTypeName (API_LibTypeID type)
{
    for (const NamedType& t : LibTypeNames)
        if (t.type == type)
            return t.name;
    return "Unknown";
}

} // namespace host

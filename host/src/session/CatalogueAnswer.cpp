/*
 * Turns the add-on's JSON answer for one catalogue kind into counts and decoded image files.
 * ReadCatalogueAnswer parses the text, checks its outer shape and hands each record to an
 * AnswerReader, which walks the icon objects and passes each data URL to DecodePngDataUrl. The
 * images gather in the caller's summary while the records are read, so a failure partway empties
 * the summary again, and the reader's error text names the place. Pens go another way: only the
 * array's length is taken.
 */
#include "session/CatalogueAnswer.hpp"

#include <algorithm>
#include <cstring>

#include <glib.h>
#include <rapidjson/document.h>

#include "files/InputFile.hpp"

namespace host {

namespace {

const char* const DataUrlPrefix = "data:image/png;base64,";
const char* const PngSignature = "\x89PNG\r\n\x1a\n";
constexpr size_t PngSignatureSize = 8;

// These names become parts of file names, so a size or slot outside the lists is refused before a
// name is built from it.
const std::vector<std::string> SizeNames = {"small", "normal", "large", "unknown"};
const std::vector<std::string> SlotNames = {"button", "list", "tooltip"};
// Members of a record that are fill references with icons of their own.
const char* const FillMembers[] = {"fill", "cutFill"};

bool OneOf (const std::vector<std::string>& names, const std::string& name)
{
    return std::find (names.begin (), names.end (), name) != names.end ();
}

bool IsBase64Character (char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// GLib's decoder skips what it does not know; the text is checked first.
bool IsStrictBase64 (const char* text, size_t length)
{
    // A length that passes is at least 4, so the padding loop below may look at the last two
    // characters.
    if (length == 0 || length % 4 != 0)
        return false;
    // At most two '=' count as padding. In "A===" the third one is left to the character check,
    // which refuses it.
    size_t padding = 0;
    while (padding < 2 && text[length - 1 - padding] == '=')
        ++padding;
    for (size_t i = 0; i < length - padding; ++i)
        if (!IsBase64Character (text[i]))
            return false;
    return true;
}

std::string Name (const rapidjson::Value& name)
{
    // Taken by length, so a name with an embedded NUL is not cut short and mistaken for a known
    // one.
    return std::string (name.GetString (), name.GetStringLength ());
}

class AnswerReader {
public:
    AnswerReader (const std::string& kind, CatalogueSummary& summary) : kind (kind), summary (summary) {}

    bool Record (const rapidjson::Value& record, const std::string& where)
    {
        if (!record.IsObject ())
            return Fail (where, "expected an object");
        const auto index = record.FindMember ("index");
        if (index == record.MemberEnd () || !index->value.IsInt ())
            return Fail (where, "expected an integer \"index\"");
        // Kind "layers" and index 3 give "layers-3-"; Icons completes it to, say,
        // "layers-3-small-button.png".
        const std::string prefix = kind + "-" + std::to_string (index->value.GetInt ()) + "-";
        // Every "icons" member: a record may hold the name twice.
        for (auto m = record.MemberBegin (); m != record.MemberEnd (); ++m) {
            const std::string name = Name (m->name);
            if (name == "icons" && !Icons (m->value, where + ".icons", prefix))
                return false;
            for (const char* fill : FillMembers) {
                // A fill member that is no object is passed over, not refused.
                if (name != fill || !m->value.IsObject ())
                    continue;
                for (auto f = m->value.MemberBegin (); f != m->value.MemberEnd (); ++f)
                    if (Name (f->name) == "icons" && !Icons (f->value, where + "." + fill + ".icons", prefix))
                        return false;
            }
        }
        return true;
    }

    std::string error;

private:
    // Appends each image as soon as it is decoded, so after a false return the summary may already
    // hold some. An empty object passes and adds nothing.
    bool Icons (const rapidjson::Value& icons, const std::string& where, const std::string& prefix)
    {
        if (!icons.IsObject ())
            return Fail (where, "expected an object of sizes");
        for (auto size = icons.MemberBegin (); size != icons.MemberEnd (); ++size) {
            const std::string sizeName = Name (size->name);
            const std::string at = where + "." + sizeName;
            if (!OneOf (SizeNames, sizeName))
                return Fail (at, "expected a size (small, normal, large, unknown)");
            if (!size->value.IsObject ())
                return Fail (at, "expected an object of images");
            for (auto slot = size->value.MemberBegin (); slot != size->value.MemberEnd (); ++slot) {
                const std::string slotName = Name (slot->name);
                const std::string image = at + "." + slotName;
                if (!OneOf (SlotNames, slotName))
                    return Fail (image, "expected an image (button, list, tooltip)");
                CatalogueImage decoded;
                decoded.file = prefix + sizeName + "-" + slotName + ".png";
                if (!slot->value.IsString () ||
                    !DecodePngDataUrl (std::string (slot->value.GetString (), slot->value.GetStringLength ()), decoded.png))
                    return Fail (image, "expected a PNG data URL");
                summary.images.push_back (std::move (decoded));
            }
        }
        return true;
    }

    bool Fail (const std::string& where, const std::string& what)
    {
        error = "the add-on's answer: " + where + ": " + what;
        return false;
    }

    // Both are references: the kind and the summary must outlive the reader.
    const std::string& kind;
    CatalogueSummary& summary;
};

} // namespace

const std::vector<std::string>& CatalogueKinds ()
{
    static const std::vector<std::string> kinds = {"pens", "layers", "lines", "fills", "composites", "materials",
                                                   "buildingMaterials", "profiles"};
    return kinds;
}

bool IsCatalogueKind (const std::string& kind)
{
    return OneOf (CatalogueKinds (), kind);
}

bool DecodePngDataUrl (const std::string& text, std::string& png)
{
    png.clear ();
    const size_t prefix = std::strlen (DataUrlPrefix);
    // The order matters: a text shorter than the prefix fails the comparison, so the subtraction
    // of the sizes cannot wrap around.
    if (text.compare (0, prefix, DataUrlPrefix) != 0 || !IsStrictBase64 (text.data () + prefix, text.size () - prefix))
        return false;
    // The decoder wants a NUL-terminated string. The check above let no NUL through, so it reads
    // the whole copy.
    const std::string base64 = text.substr (prefix);
    gsize length = 0;
    guchar* bytes = g_base64_decode (base64.c_str (), &length);
    png.assign (reinterpret_cast<const char*> (bytes), length);
    g_free (bytes);
    // Fewer than eight decoded bytes compare as unequal too, and "png" is then handed back empty.
    if (png.compare (0, PngSignatureSize, PngSignature, PngSignatureSize) == 0)
        return true;
    png.clear ();
    return false;
}

bool ReadCatalogueAnswer (const std::string& kind, const std::string& text, CatalogueSummary& summary,
                          std::string& error)
{
    // Whatever the caller's summary held is dropped first, so no early return leaves old counts or
    // images behind.
    summary = CatalogueSummary ();
    rapidjson::Document answer;
    std::string reason;
    if (!ParseJsonText (text, "", JsonSyntax::Strict, answer, reason)) {
        error = "the add-on's answer is not JSON: " + reason;
        return false;
    }
    // The pens themselves are not looked at; folders and images stay at zero.
    if (kind == "pens") {
        if (!answer.IsArray ()) {
            error = "the add-on's answer: expected an array of pens";
            return false;
        }
        summary.attributes = answer.Size ();
        return true;
    }
    const rapidjson::Value* records = nullptr;
    const rapidjson::Value* folders = nullptr;
    // FindMember may be called on an object only. For any other value both pointers stay null and
    // the check below reports it.
    if (answer.IsObject ()) {
        const auto a = answer.FindMember ("attributes");
        const auto f = answer.FindMember ("folders");
        records = a != answer.MemberEnd () && a->value.IsArray () ? &a->value : nullptr;
        folders = f != answer.MemberEnd () && f->value.IsArray () ? &f->value : nullptr;
    }
    if (records == nullptr || folders == nullptr) {
        error = "the add-on's answer: expected an object of \"attributes\" and \"folders\" lists";
        return false;
    }
    AnswerReader reader (kind, summary);
    for (rapidjson::SizeType i = 0; i < records->Size (); ++i) {
        if (!reader.Record ((*records)[i], "attributes[" + std::to_string (i) + "]")) {
            error = reader.error;
            summary = CatalogueSummary ();
            return false;
        }
    }
    // The counts are set only once each record has passed.
    summary.attributes = records->Size ();
    summary.folders = folders->Size ();
    return true;
}

} // namespace host

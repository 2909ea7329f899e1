#include "session/AttributeSteps.hpp"

#include <cstdio>
#include <sstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "addon/AddOn.hpp"
#include "files/OutputFile.hpp"
#include "session/CatalogueAnswer.hpp"

namespace host {

namespace {

typedef int (*CatalogueProc) (const char* kind, const char* iconSizes, size_t length,
                              void (*answer) (const char* text, size_t length, void* context), void* context);

std::string KindNames ()
{
    std::string names;
    for (const std::string& kind : CatalogueKinds ())
        names += (names.empty () ? "" : ", ") + kind;
    return names;
}

std::string Hex (int code)
{
    char text[16];
    std::snprintf (text, sizeof (text), "0x%08X", static_cast<unsigned> (code));
    return text;
}

// A path field: absent gives the empty text, given it may not be empty.
std::string PathField (SessionStep& step, const char* name)
{
    const JsonValue* v = step.fields.Find (name);
    if (v == nullptr)
        return std::string ();
    const std::string path = step.fields.StringOf (*v, name);
    if (path.empty ())
        step.fields.Fail (name, "expected a path");
    return path;
}

} // namespace

// Until the pages ask for the catalogue themselves: the add-on's debug entry reads one
// kind with its folders, drawing icons for the requests a page would send, and answers
// the JSON text a page would get. It changes nothing in the project.
SessionAction AttributeCatalogueStep (SessionStep& step)
{
    const std::string kind = step.fields.String ("kind");
    if (!IsCatalogueKind (kind))
        step.fields.Fail ("kind", "unknown kind '" + Printable (kind) + "' (" + KindNames () + ")");
    // The requests go over as the JSON text a page sends; none given, none sent.
    bool hasIconSizes = false;
    std::string iconSizes;
    if (const JsonValue* v = step.fields.Find ("iconSizes")) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        v->Accept (writer);
        iconSizes.assign (buffer.GetString (), buffer.GetSize ());
        hasIconSizes = true;
    }
    const std::string file = PathField (step, "file");
    const std::string iconFolder = PathField (step, "iconFolder");
    auto read = reinterpret_cast<CatalogueProc> (TheAddOn ().Symbol ("ArdenoDebug_AttributeCatalogue"));
    if (read == nullptr)
        step.Fail ("the add-on has no attribute catalogue entry");
    return [&step, read, kind, hasIconSizes, iconSizes, file, iconFolder] () {
        std::string text;
        auto take = [] (const char* answer, size_t length, void* out) {
            static_cast<std::string*> (out)->assign (answer, length);
        };
        const int err = read (kind.c_str (), hasIconSizes ? iconSizes.data () : nullptr, iconSizes.size (), take, &text);
        if (err != 0)
            step.Fail ("the add-on could not read the " + kind + " catalogue (" + Hex (err) + ")");
        CatalogueSummary summary;
        std::string error;
        if (!ReadCatalogueAnswer (kind, text, summary, error))
            step.Fail (error);
        // The images and the answer's file go in together: a failure writes none of them.
        std::vector<OutputFile> files;
        if (!iconFolder.empty ()) {
            if (!MakeOutputFolder (iconFolder, error))
                step.Fail (error);
            for (const CatalogueImage& image : summary.images)
                files.emplace_back (iconFolder + "/" + image.file, image.png);
        }
        if (!file.empty ())
            files.emplace_back (file, text);
        if (!WriteOutputFiles (files, error))
            step.Fail (error);
        if (file.empty ()) {
            step.out << "Attribute catalogue (" << kind << "):\n";
            std::istringstream lines (text);
            std::string line;
            while (std::getline (lines, line))
                step.out << "  " << line << "\n";
        }
        step.out << kind << ": " << summary.attributes << " attributes, " << summary.folders << " folders, "
                 << summary.images.size () << " images\n";
    };
}

} // namespace host

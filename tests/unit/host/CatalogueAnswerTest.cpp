// The attribute catalogue step's reading of the add-on's answer: what is counted, which
// image files it names, and the answers it refuses; and the files it writes together.
#include <gtest/gtest.h>

#include <cairo.h>
#include <glib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/OutputFile.hpp"
#include "session/CatalogueAnswer.hpp"
#include "ScratchFolder.hpp"

namespace {

// A real PNG file of w x h pixels.
std::string Png (int w, int h)
{
    // Nothing is painted, and cairo starts an image surface with all pixels cleared, so the bytes
    // depend on the size alone. Tests that need to tell two images apart therefore ask for
    // different sizes.
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h);
    std::string bytes;
    // Cairo hands over the file in pieces, in order, so each piece is appended rather than
    // assigned. The callback is a plain C function pointer, which a lambda can become only without
    // captures; the string therefore travels through the closure pointer given as the last
    // argument.
    cairo_surface_write_to_png_stream (surface, [] (void* out, const unsigned char* data, unsigned length) {
        static_cast<std::string*> (out)->append (reinterpret_cast<const char*> (data), length);
        return CAIRO_STATUS_SUCCESS;
    }, &bytes);
    cairo_surface_destroy (surface);
    return bytes;
}

std::string Base64 (const std::string& bytes)
{
    // GLib returns a newly allocated, zero-terminated text in the standard alphabet, padded and
    // without line breaks. It is copied into a string before being freed, since the caller owns
    // it.
    gchar* text = g_base64_encode (reinterpret_cast<const guchar*> (bytes.data ()), bytes.size ());
    std::string out (text);
    g_free (text);
    return out;
}

std::string DataUrl (const std::string& png)
{
    return "data:image/png;base64," + Base64 (png);
}

// Each refused case departs from an acceptable data URL in one respect where possible, so that a
// reader which drops one check fails on a case that names it. Decoding without error is not
// enough: the decoded bytes must also begin as a PNG does.
TEST (CatalogueAnswer, OnlyStrictBase64OfAPngIsAnImage)
{
    const std::string png = Png (2, 3);
    const std::string base64 = Base64 (png);
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    // Several texts keep a length that is a multiple of 4 so that the length check cannot hide the
    // rule meant: "A===" has 4 characters and fails for its padding, "AB=CAAAA" has 8 and fails
    // for the place of its padding. The cut signature is 6 of the 8 signature bytes, which encode
    // to 8 characters with no padding, so only the look at the decoded bytes can refuse it.
    const std::vector<Case> cases = {
        {"a PNG data URL", "data:image/png;base64," + base64, true},
        {"no prefix", base64, false},
        {"another media type", "data:image/jpeg;base64," + base64, false},
        {"the prefix alone", "data:image/png;base64,", false},
        {"a line break inside", "data:image/png;base64," + base64.substr (0, 8) + "\n" + base64.substr (8), false},
        {"a blank at the end", "data:image/png;base64," + base64 + " ", false},
        {"padding inside", "data:image/png;base64,AB=CAAAA", false},
        {"three padding characters", "data:image/png;base64,A===", false},
        {"a length that is no multiple of 4", "data:image/png;base64," + base64.substr (0, base64.size () - 1), false},
        {"URL-safe letters", "data:image/png;base64,iVBORw0K-_oo", false},
        {"Base64 of other bytes", "data:image/png;base64,aGVsbG8gd29ybGQ=", false},
        {"a PNG signature cut short", "data:image/png;base64," + Base64 (png.substr (0, 6)), false},
    };
    for (const Case& c : cases) {
        // The output starts filled so that a refusal has to empty it; a reader that merely
        // returned false would leave the old text and fail the second check.
        std::string decoded = "left over";
        EXPECT_EQ (host::DecodePngDataUrl (c.text, decoded), c.read) << c.what;
        EXPECT_EQ (decoded, c.read ? png : std::string ()) << c.what;
    }
}

TEST (CatalogueAnswer, CountsRecordsFoldersAndImagesAndNamesEachImageFile)
{
    // The two sizes give different bytes, so an image stored under the wrong file name shows up in
    // the comparison.
    const std::string a = Png (16, 16);
    const std::string b = Png (20, 10);
    // The raw string is closed and opened again around each data URL to splice it in. The last
    // record carries the key "icons" twice, and the images of both are expected, in the order of
    // the text.
    const std::string text = R"({
        "attributes": [
            {"index": 1, "name": "Solid", "icons": {"normal": {"button": ")" + DataUrl (a) + R"(", "list": ")" + DataUrl (b) + R"("}}},
            {"index": 7, "name": "Huge", "icons": {"normal": {}}},
            {"index": 12, "name": "Brick", "cutFill": {"index": 1, "name": "Solid", "icons": {"small": {"tooltip": ")" + DataUrl (a) + R"("}}}},
            {"index": 3, "name": "Clay", "fill": {"index": 1, "name": "Solid", "icons": {"large": {"list": ")" + DataUrl (b) + R"("}}}},
            {"index": -2, "icons": {"unknown": {"button": ")" + DataUrl (b) + R"("}}, "icons": {"small": {"list": ")" + DataUrl (a) + R"("}}}
        ],
        "folders": [{"path": []}, {"path": ["Hatches"]}]
    })";
    host::CatalogueSummary summary;
    std::string error;
    ASSERT_TRUE (host::ReadCatalogueAnswer ("fills", text, summary, error)) << error;
    // Only the entries of the outer list count. The cut fill of record 12 and the fill of record 3
    // are records in themselves, yet the total stays 5.
    EXPECT_EQ (summary.attributes, 5u);
    EXPECT_EQ (summary.folders, 2u);
    // A name is made of the kind, the index of the outer record, the size and the slot. The image
    // inside the cut fill of record 12 is named with 12, not with the cut fill's own index 1,
    // which would otherwise collide with names of the first record. A negative index keeps its
    // sign, hence the two hyphens in "fills--2". The pointers refer to the strings above, which
    // outlive the list.
    const std::vector<std::pair<std::string, const std::string*>> expected = {
        {"fills-1-normal-button.png", &a}, {"fills-1-normal-list.png", &b}, {"fills-12-small-tooltip.png", &a},
        {"fills-3-large-list.png", &b}, {"fills--2-unknown-button.png", &b}, {"fills--2-small-list.png", &a}};
    // This has to stop the test on a mismatch, because the loop indexes both lists by the same
    // number.
    ASSERT_EQ (summary.images.size (), expected.size ());
    for (size_t i = 0; i < expected.size (); ++i) {
        EXPECT_EQ (summary.images[i].file, expected[i].first) << i;
        // The comparison is made inside EXPECT_TRUE so that a failure prints the file name and not
        // the binary contents.
        EXPECT_TRUE (summary.images[i].png == *expected[i].second) << expected[i].first;
    }

    // The same summary is used again on purpose: the earlier 5 attributes, 2 folders and 6 images
    // must be replaced, not added to. Pens come as a bare array, so their folder count is 0.
    ASSERT_TRUE (host::ReadCatalogueAnswer ("pens", R"([{"index": 1}, {"index": 2}, {"index": 3}])", summary, error)) << error;
    EXPECT_EQ (summary.attributes, 3u);
    EXPECT_EQ (summary.folders, 0u);
    EXPECT_TRUE (summary.images.empty ());
}

TEST (CatalogueAnswer, RefusesWhatIsNotTheKindsAnswerNamingThePlace)
{
    // A valid image is needed for the case of the bad slot name, so that the name is the only
    // thing left to refuse.
    const std::string image = DataUrl (Png (1, 1));
    struct Case {
        const char* what;
        const char* kind;
        std::string text;
        const char* error;
    };
    // The unfinished object has 16 characters, so its error is expected at column 17, just past
    // the end. Places are joined with dots, which is why the size "../x" under "icons" reads
    // "icons.../x". Names of sizes and slots become part of file names, so one that holds a path
    // has to be refused and not merely skipped. The cut fill in the last case has no index, and
    // the error expected is still that of its image.
    const std::vector<Case> cases = {
        {"not JSON", "fills", "{\"attributes\": [", "the add-on's answer is not JSON: line 1, column 17: "},
        {"a number that is not finite", "fills", "{\"attributes\": [], \"folders\": [], \"x\": NaN}",
         "the add-on's answer is not JSON: "},
        {"text after the value", "fills", "{\"attributes\": [], \"folders\": []} {}", "the add-on's answer is not JSON: "},
        {"invalid UTF-8", "pens", "[{\"description\": \"\xC3\"}]", "the add-on's answer is not JSON: "},
        {"pens as an object", "pens", "{\"attributes\": [], \"folders\": []}", "the add-on's answer: expected an array of pens"},
        {"an array for a kind with folders", "layers", "[]",
         "the add-on's answer: expected an object of \"attributes\" and \"folders\" lists"},
        {"no folders", "layers", "{\"attributes\": []}",
         "the add-on's answer: expected an object of \"attributes\" and \"folders\" lists"},
        {"a record that is no object", "lines", "{\"attributes\": [1], \"folders\": []}",
         "the add-on's answer: attributes[0]: expected an object"},
        {"a record without index", "lines", "{\"attributes\": [{\"index\": 1}, {\"name\": \"x\"}], \"folders\": []}",
         "the add-on's answer: attributes[1]: expected an integer \"index\""},
        {"an index that is no integer", "lines", "{\"attributes\": [{\"index\": 1.5}], \"folders\": []}",
         "the add-on's answer: attributes[0]: expected an integer \"index\""},
        {"icons that are no object", "lines", "{\"attributes\": [{\"index\": 1, \"icons\": []}], \"folders\": []}",
         "the add-on's answer: attributes[0].icons: expected an object of sizes"},
        {"a size that names a folder", "lines",
         "{\"attributes\": [{\"index\": 1, \"icons\": {\"../x\": {}}}], \"folders\": []}",
         "the add-on's answer: attributes[0].icons.../x: expected a size (small, normal, large, unknown)"},
        {"a slot that names a folder", "lines",
         "{\"attributes\": [{\"index\": 1, \"icons\": {\"small\": {\"/tmp/x\": \"" + image + "\"}}}], \"folders\": []}",
         "the add-on's answer: attributes[0].icons.small./tmp/x: expected an image (button, list, tooltip)"},
        {"an empty image", "composites",
         "{\"attributes\": [{\"index\": 4, \"icons\": {\"normal\": {\"list\": \"\"}}}], \"folders\": []}",
         "the add-on's answer: attributes[0].icons.normal.list: expected a PNG data URL"},
        {"a bad image of a building material's cut fill", "buildingMaterials",
         "{\"attributes\": [{\"index\": 4, \"cutFill\": {\"icons\": {\"normal\": {\"button\": \"data:image/png;base64,AAAA\"}}}}], "
         "\"folders\": []}",
         "the add-on's answer: attributes[0].cutFill.icons.normal.button: expected a PNG data URL"},
    };
    for (const Case& c : cases) {
        host::CatalogueSummary summary;
        // A count left from before must not survive a refusal, so the summary starts with a value
        // that no case could produce.
        summary.attributes = 99;
        std::string error;
        EXPECT_FALSE (host::ReadCatalogueAnswer (c.kind, c.text, summary, error)) << c.what;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It leaves room for the JSON parser's own wording after the fixed part.
        EXPECT_EQ (error.rfind (c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ (summary.attributes, 0u) << c.what;
        EXPECT_TRUE (summary.images.empty ()) << c.what;
    }
}

using OutputFiles = ScratchFolderTest;

TEST_F (OutputFiles, AreWrittenTogetherOrNotAtAll)
{
    // The folder "none" does not exist and is not made by the writer, so the second path fails
    // while the first could have been written. The old contents must still be there, which means
    // that no file may be replaced before every one is known to be writable.
    std::string error;
    ASSERT_TRUE (host::WriteOutputFile (root + "/kept.json", "old", error)) << error;
    // One path cannot be written: nothing is put in place, nothing is left beside.
    EXPECT_FALSE (host::WriteOutputFiles ({{root + "/kept.json", "new"}, {root + "/none/a.png", "x"}}, error));
    EXPECT_EQ (error, root + "/none/a.png: cannot write the file (No such file or directory)");
    EXPECT_EQ (Read (root + "/kept.json"), "old");
    // New contents wait under this name beside the target; after a failure it has to be gone as
    // well.
    EXPECT_FALSE (std::filesystem::exists (root + "/kept.json.saving"));

    // Bytes as given, a zero byte included; a path given twice keeps its last bytes.
    const std::string bytes ("a\0b", 3);
    // Three entries name two files. The length given with the bytes keeps the zero inside them;
    // built from the literal alone, the string would end after "a".
    ASSERT_TRUE (host::WriteOutputFiles ({{root + "/kept.json", "new"}, {root + "/b.png", "first"}, {root + "/b.png", bytes}}, error)) << error;
    EXPECT_EQ (Read (root + "/kept.json"), "new");
    EXPECT_EQ (Read (root + "/b.png"), bytes);
    // Just the two targets remain, so a successful write leaves no waiting file behind either.
    EXPECT_EQ (std::distance (std::filesystem::directory_iterator (root), std::filesystem::directory_iterator ()), 2);
}

TEST_F (OutputFiles, FoldersAreMadeWithTheirParentsOrRefusedByTheirPath)
{
    std::string error;
    // Neither "icons" nor "fills" exists yet, so both levels have to be made by one call.
    EXPECT_TRUE (host::MakeOutputFolder (root + "/icons/fills", error)) << error;
    EXPECT_TRUE (std::filesystem::is_directory (root + "/icons/fills"));
    // Asking again is a success, so a caller need not look first whether the folder is there.
    EXPECT_TRUE (host::MakeOutputFolder (root + "/icons/fills", error)) << "an existing folder";
    ASSERT_TRUE (host::WriteOutputFile (root + "/file", "x", error)) << error;
    // A plain file stands in the way in two manners: as the folder itself and as its parent. In
    // both the error must begin with the path that was asked for, even where the parent is what
    // prevents it.
    for (const std::string& folder : {root + "/file", root + "/file/icons"}) {
        EXPECT_FALSE (host::MakeOutputFolder (folder, error)) << folder;
        EXPECT_EQ (error.rfind (folder + ": cannot make the folder", 0), 0u) << error;
    }
}

} // namespace

// The libraries a project keeps: saved relative to the bundle or the project's folder,
// loaded again when the project opens, and refused when a path could lead elsewhere.
#include "HostDbFixture.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <rapidjson/document.h>
#include <unistd.h>

#include "library/LibraryManager.hpp"

namespace hostdb {

namespace {

namespace fs = std::filesystem;

const char* const TileLibrary = R"({"name": "Parts", "parts": [{"unId":
    "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}", "name": "Tile",
    "parameters": [{"name": "fam", "type": "String", "value": "CLASSIC"}]}]})";
const char* const OwnLibrary = R"({"name": "Own", "parts": [{"unId":
    "{66666666-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}", "name": "Ridge"}]})";
const char* const UnusedLibrary = R"({"name": "Unused", "parts": [{"unId":
    "{77777777-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}", "name": "Vent"}]})";

void WriteFile (const fs::path& path, const std::string& text)
{
    fs::create_directories (path.parent_path ());
    std::ofstream (path, std::ios::binary) << text;
}

// A scratch folder of the case's own: a project folder with parts/tile.lib, a bundle
// folder with own.lib, and outside.lib beside both.
class ProjectLibraries : public HostDb {
protected:
    void SetUp () override
    {
        HostDb::SetUp ();
        char pattern[] = "/tmp/ardeno-libraries-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        root = pattern;
        WriteFile (root / "project" / "parts" / "tile.lib", TileLibrary);
        WriteFile (root / "bundle" / "own.lib", OwnLibrary);
        WriteFile (root / "project" / "unused.lib", UnusedLibrary);
        WriteFile (root / "outside.lib", TileLibrary);
        host::Libraries ().SetBundleFolder ((root / "bundle").string ());
    }
    void TearDown () override
    {
        std::error_code ignored;
        fs::remove_all (root, ignored);
        HostDb::TearDown ();
    }

    std::string ProjectFile () const { return (root / "project" / "house.json").string (); }

    fs::path root;
};

struct RefusedLibrary {
    const char* what;
    std::string libraries;
    const char* message;
};

// What the selection handler read of the object selected when it was told.
std::vector<Int32> heardLibIndices;

GSErrCode ReadSelectedObjectsPart (const API_Neig* neig)
{
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = neig->guid;
    heardLibIndices.push_back (ACAPI_Element_Get (&element, 0) == NoError ? element.object.libInd : -1);
    return NoError;
}

} // namespace

// The selection a project opens with is told once its libraries are in: a handler that
// reads the selected object finds its library part, as the add-on's menus need it.
TEST_F (ProjectLibraries, TheOpeningSelectionIsToldOnceTheObjectsHaveTheirParts)
{
    heardLibIndices.clear ();
    ASSERT_EQ (ACAPI_Notification_CatchSelectionChange (ReadSelectedObjectsPart), NoError);
    WriteFile (ProjectFile (), R"({"libraries": [{"file": "parts/tile.lib"}],
        "elements": [{"id": "O1", "type": "object", "libraryPart": "Tile", "position": [1, 1]}],
        "selection": ["O1"]})");
    std::string error;
    ASSERT_TRUE (host::LoadProjectFile (ProjectFile (), error)) << error;
    ASSERT_EQ (heardLibIndices.size (), 1u);
    EXPECT_EQ (heardLibIndices[0], host::Libraries ().FindByName (u"Tile")->index);
}

TEST_F (ProjectLibraries, KeptLibrariesComeBackWithTheProject)
{
    ASSERT_EQ (host::Libraries ().Add (IO::Location ((root / "project" / "parts" / "tile.lib").c_str ())), NoError);
    ASSERT_EQ (host::Libraries ().Add (IO::Location ((root / "project" / "unused.lib").c_str ())), NoError);
    ASSERT_EQ (host::Libraries ().Add (IO::Location ((root / "bundle" / "own.lib").c_str ())), NoError);
    // O1 and O2 took "Tile" from tile.lib as it came; a ridge comes from the bundle's library.
    host::ProjectElement ridge = *host::Project ().FindByFileId ("O2");
    ridge.fileId = "O3";
    ridge.guid = APINULLGuid;
    ridge.object.libInd = host::Libraries ().FindByName (u"Ridge")->index;
    ridge.object.libPartName = u"Ridge";
    ridge.object.libPartUnId.clear ();
    host::Project ().BeginStep ("Place");
    ASSERT_EQ (host::Project ().CreateElement (ridge), host::DbError::None);
    host::Project ().EndStep (true);
    const std::string saved = host::WriteProject (host::Project (), ProjectFile ());
    rapidjson::Document doc;
    doc.Parse (saved.c_str ());
    ASSERT_TRUE (doc.IsObject () && doc.HasMember ("libraries")) << saved;
    ASSERT_EQ (doc["libraries"].Size (), 2u);
    EXPECT_STREQ (doc["libraries"][0]["file"].GetString (), "parts/tile.lib");
    EXPECT_STREQ (doc["libraries"][1]["bundle"].GetString (), "own.lib");
    WriteFile (ProjectFile (), saved);

    // A new host run: nothing loaded until the project brings its libraries.
    testhost::ResetHost ();
    host::Libraries ().SetBundleFolder ((root / "bundle").string ());
    std::string error;
    ASSERT_TRUE (host::LoadProjectFile (ProjectFile (), error)) << error;
    // Only those the objects come from: unused.lib was loaded but holds none of them.
    EXPECT_EQ (host::Libraries ().LoadedLibraries ().size (), 2u);
    // The objects know their part from the start.
    API_LibPart part;
    std::memset (&part, 0, sizeof part);
    part.index = Read ("O1").object.libInd;
    ASSERT_EQ (ACAPI_LibraryPart_Get (&part), NoError);
    EXPECT_STREQ (part.ownUnID, "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}");
    delete part.location;
    EXPECT_EQ (host::WriteProject (host::Project (), ProjectFile ()), saved);
}

TEST_F (ProjectLibraries, LibrariesTheFileCannotNameOrTheProjectDoesNotUseAreLeftOut)
{
    const std::string before = host::WriteProject (host::Project (), ProjectFile ());
    // Loaded by a command that placed nothing: the project is as it was.
    ASSERT_EQ (host::Libraries ().Add (IO::Location ((root / "project" / "unused.lib").c_str ())), NoError);
    EXPECT_EQ (host::WriteProject (host::Project (), ProjectFile ()), before);
    // O1 and O2 take "Tile" from a library outside both folders: the file cannot name it.
    ASSERT_EQ (host::Libraries ().Add (IO::Location ((root / "outside.lib").c_str ())), NoError);
    EXPECT_GT (Read ("O1").object.libInd, 0);
    EXPECT_EQ (host::WriteProject (host::Project (), ProjectFile ()).find ("\"libraries\""), std::string::npos);
}

TEST_F (ProjectLibraries, PathsThatCouldLeadElsewhereAreRefused)
{
    fs::create_symlink (root / "outside.lib", root / "project" / "link.lib");
    fs::create_symlink (root / "outside.lib", root / "bundle" / "link.lib");
    WriteFile (root / "project" / "junk.lib", "{\"parts\": 3}");
    const RefusedLibrary cases[] = {
        {"an absolute path", R"({"file": "/etc/passwd"})", "field 'libraries[0].file': expected a path relative to its folder, not an absolute one"},
        {"a way up", R"({"file": "../outside.lib"})", "field 'libraries[0].file': the path cannot hold an empty, '.' or '..' part"},
        {"a way up inside", R"({"file": "parts/../../outside.lib"})", "the path cannot hold an empty, '.' or '..' part"},
        {"an empty part", R"({"file": "parts//tile.lib"})", "the path cannot hold an empty, '.' or '..' part"},
        {"an empty path", R"({"bundle": ""})", "field 'libraries[0].bundle': expected a path, not an empty text"},
        {"a link out of the project's folder", R"({"file": "link.lib"})", "field 'libraries[0].file': the library lies outside the project's folder"},
        {"a link out of the bundle", R"({"bundle": "link.lib"})", "field 'libraries[0].bundle': the library lies outside the bundle's folder"},
        {"a missing file", R"({"file": "parts/none.lib"})", "cannot find the library (No such file or directory)"},
        {"a folder", R"({"file": "parts"})", "not a regular file"},
        {"no library", R"({"file": "junk.lib"})", "field 'libraries[0].file': "},
        {"both kinds", R"({"file": "parts/tile.lib", "bundle": "own.lib"})", "field 'libraries[0]': give either 'bundle' or 'file'"},
        {"neither kind", R"({})", "give either 'bundle' or 'file'"},
        {"given twice", R"({"bundle": "own.lib"}, {"bundle": "own.lib"})", "field 'libraries[1].bundle': the library is given twice"},
        {"an unknown member", R"({"bundle": "own.lib", "path": "x"})", "field 'libraries[0].path': unknown field"},
        {"the second one bad", R"({"bundle": "own.lib"}, {"file": "parts/none.lib"})", "field 'libraries[1].file': cannot find"},
    };
    const std::string before = Text ();
    for (const RefusedLibrary& c : cases) {
        WriteFile (ProjectFile (), R"({"elements": [], "libraries": [)" + c.libraries + "]}");
        std::string error;
        EXPECT_FALSE (host::LoadProjectFile (ProjectFile (), error)) << c.what;
        EXPECT_NE (error.find (c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ (error.rfind (ProjectFile () + ": ", 0), 0u) << c.what << ": " << error;
        // Nothing of the refused project: neither its elements nor any of its libraries.
        EXPECT_EQ (Text (), before) << c.what;
        EXPECT_TRUE (host::Libraries ().LoadedLibraries ().empty ()) << c.what;
    }
    host::Libraries ().SetBundleFolder ("");
    WriteFile (ProjectFile (), R"({"libraries": [{"bundle": "own.lib"}]})");
    std::string error;
    EXPECT_FALSE (host::LoadProjectFile (ProjectFile (), error));
    EXPECT_NE (error.find ("no add-on bundle is loaded to find the library in"), std::string::npos) << error;
}

} // namespace hostdb

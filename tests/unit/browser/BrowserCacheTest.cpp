// The page library's folder utilities: listing sub-folders and deleting a cache folder
// with all it holds, keeping the sub-folders named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Browser.hpp"
#include "BrowserUtils.hpp"
#include "TestHost.hpp"

namespace fs = std::filesystem;

namespace {

// Works on real files in a fresh temporary folder, one per test, which is deleted with its
// contents afterwards. A test lays out a tree with Make, calls the library on locations built by
// At, and compares what remains, as listed by Left, with the expected paths. All paths in the
// tests are relative to that folder.
class BrowserCache : public testing::Test {
protected:
    void SetUp () override
    {
        testhost::BindHost ();
        // This must be a writable array, because mkdtemp replaces the final X characters in place.
        // The finished name is then taken from the same array.
        char pattern[] = "/tmp/ardeno-cache-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        root = pattern;
    }
    void TearDown () override { fs::remove_all (root); }

    // Makes each path under the root: a folder when it ends with "/", else a file.
    void Make (const std::vector<std::string>& paths) const
    {
        for (const std::string& path : paths) {
            const fs::path full = root / path;
            if (path.back () == '/') {
                fs::create_directories (full);
            } else {
                // Parent folders come into being with the file, so a test need not list them:
                // "c/sub/b.txt" alone makes c and c/sub.
                fs::create_directories (full.parent_path ());
                std::ofstream (full) << "x";
            }
        }
    }
    // Every path under the root, sorted, folders with a final "/".
    std::vector<std::string> Left () const
    {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator (root))
            left.push_back (fs::relative (entry.path (), root).string () + (entry.is_directory () ? "/" : ""));
        // Directory iteration has no defined order, so the list is sorted to be comparable with a
        // fixed one.
        std::sort (left.begin (), left.end ());
        return left;
    }
    IO::Location At (const std::string& path) const { return IO::Location ((root / path).string ().c_str ()); }

    fs::path root;
};

TEST_F (BrowserCache, ChildFolderNamesAreTheSubFoldersOnly)
{
    struct Case {
        const char* what;
        std::vector<std::string> made;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a missing folder", {}, {}},
        {"files only", {"c/a.txt", "c/b"}, {}},
        {"folders and files, in name order", {"c/b/", "c/a.txt", "c/a/x.txt", "c/1/"}, {"1", "a", "b"}},
    };
    for (const Case& c : cases) {
        // Each row starts without the folder c. The first row makes nothing, so there the library
        // is asked about a folder that does not exist and must answer with an empty list.
        fs::remove_all (root / "c");
        Make (c.made);
        std::vector<std::string> names;
        for (const GS::UniString& name : vemrox::BrowserUtils::GetFolderChildFolderNames (At ("c")))
            names.push_back (name.ToUTF8 ());
        EXPECT_EQ (names, c.names) << c.what;
    }
}

TEST_F (BrowserCache, DeleteFolderRemovesEverythingBeneathFirst)
{
    // The tree mixes files at three depths with empty folders, and has one file beside c that must
    // survive. A folder can be removed only once it is empty, so the deepest entries have to go
    // first.
    Make ({"keep.txt", "c/a.txt", "c/sub/b.txt", "c/sub/deeper/c.txt", "c/1/", "c/empty/"});
    EXPECT_EQ (vemrox::Browser::DeleteFolder (IO::Folder (At ("c"))), NoError);
    EXPECT_EQ (Left (), std::vector<std::string> ({"keep.txt"}));
}

TEST_F (BrowserCache, ClearingKeepsTheNamedSubFolders)
{
    Make ({"top.txt", "old/a.txt", "older/deep/b.txt", "kept/c.txt", "also kept/"});
    GS::Array<GS::UniString> keep;
    keep.Push ("kept");
    keep.Push ("also kept");
    // Only sub-folders are cleared: the root and the file directly in it stay. A kept folder keeps
    // its contents, and a name with a blank in it is matched as well.
    vemrox::Browser::ClearCacheOnInitImp (GS::UniString::FromUTF8 (root.string ()), keep);
    EXPECT_EQ (Left (), std::vector<std::string> ({"also kept/", "kept/", "kept/c.txt", "top.txt"}));
}

TEST (BrowserUtils, SmallAnswers)
{
    EXPECT_EQ (vemrox::BrowserUtils::GetCurProcessId (), UInt32 (getpid ()));
    EXPECT_TRUE (vemrox::BrowserUtils::GetPIDsByProcessName ("Archicad.app").IsEmpty ());
    GS::Array<UInt32> pids;
    pids.Push (7);
    // The largest 32-bit value shows that the number is written as unsigned; read as signed it
    // would come out as -1.
    pids.Push (4294967295u);
    const GS::Array<GS::UniString> texts = vemrox::BrowserUtils::PIDsToString (pids);
    ASSERT_EQ (texts.GetSize (), 2u);
    EXPECT_EQ (texts[0].ToUTF8 (), "7");
    EXPECT_EQ (texts[1].ToUTF8 (), "4294967295");
    EXPECT_EQ (vemrox::BrowserUtils::GetArchicadProcessName ().ToUTF8 (), "Archicad.app");
}

} // namespace

// Files the host writes replace only regular files, never through a link planted beside
// them, and a refusal leaves every file as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "files/OutputFile.hpp"
#include "ScratchFolder.hpp"

namespace {

// Checks what the host's file writing does to places that are not plain files. Each test builds
// its files, links and folders in the scratch folder, calls WriteOutputFile or WriteOutputFiles,
// and then compares contents, the kind of entry at the path and the number of entries. The count
// matters as much as the contents, since it shows a helper file left behind.
class OutputPlaces : public ScratchFolderTest {
protected:
    static void Put (const std::string& path, const std::string& bytes) { std::ofstream (path, std::ios::binary) << bytes; }
    static mode_t KindAt (const std::string& path)
    {
        // lstat looks at the entry itself, so a link is reported as a link and not as what it
        // leads to. A missing entry gives 0.
        struct stat info {};
        return ::lstat (path.c_str (), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
    }
    size_t EntryCount () const
    {
        // Counts the direct entries of the folder; a subfolder counts as one, whatever it holds.
        return static_cast<size_t> (std::distance (std::filesystem::directory_iterator (root), std::filesystem::directory_iterator ()));
    }
};

struct PlaceCase {
    const char* what;
    const char* name;
    std::function<bool (const std::string& path)> make;     // false: cannot be made here
    const char* reason;
};

TEST_F (OutputPlaces, WhatIsNoRegularFileIsRefusedAndNothingChanges)
{
    const PlaceCase cases[] = {
        {"a folder", "folder", [] (const std::string& p) { return ::mkdir (p.c_str (), 0700) == 0; }, "not a regular file"},
        {"a named pipe", "pipe", [] (const std::string& p) { return ::mkfifo (p.c_str (), 0600) == 0; }, "not a regular file"},
        {"a device like /dev/null", "null",
         [] (const std::string& p) { return ::mknod (p.c_str (), S_IFCHR | 0600, makedev (1, 3)) == 0; }, "not a regular file"},
        {"a link to a folder", "link-folder",
         [this] (const std::string& p) { return ::mkdir ((root + "/dir").c_str (), 0700) == 0 && ::symlink ("dir", p.c_str ()) == 0; },
         "not a regular file"},
        {"a link that leads nowhere", "dangling", [] (const std::string& p) { return ::symlink ("missing", p.c_str ()) == 0; },
         "not a regular file (a link that leads nowhere)"},
    };
    for (const PlaceCase& c : cases) {
        const std::string path = root + "/" + c.name;
        // Some places need rights the test may lack, such as the device made with mknod; that case
        // is skipped with a printed line, not failed.
        if (!c.make (path)) {
            std::printf ("(%s cannot be made here)\n", c.what);
            continue;
        }
        // The good file is listed ahead of the refused one, so it would already hold "new" if
        // files were replaced one by one without checking all places first.
        Put (root + "/kept.json", "old");
        // Counted after the place and kept.json exist, so entries left by earlier cases are
        // included and any growth comes from the call.
        const size_t entries = EntryCount ();
        const mode_t kind = KindAt (path);
        std::string error;
        EXPECT_FALSE (host::WriteOutputFiles ({{root + "/kept.json", "new"}, {path, "x"}}, error)) << c.what;
        EXPECT_EQ (error, path + ": " + c.reason) << c.what;
        EXPECT_EQ (KindAt (path), kind) << c.what;
        EXPECT_EQ (Read (root + "/kept.json"), "old") << c.what;
        EXPECT_EQ (EntryCount (), entries) << c.what;
    }
}

// A link planted where the file beside its place would be written is never followed:
// what it leads to is left alone.
TEST_F (OutputPlaces, ALinkPlantedAtTheWritingNameIsNotFollowed)
{
    const std::string victim = root + "/victim";
    Put (victim, "precious");
    const std::string path = root + "/out.json";
    // The link sits at the output path with ".saving" added and leads to the victim, so a write
    // that followed it would replace "precious".
    ASSERT_EQ (::symlink (victim.c_str (), (path + ".saving").c_str ()), 0);
    std::string error;
    ASSERT_TRUE (host::WriteOutputFile (path, "saved", error)) << error;
    EXPECT_EQ (Read (path), "saved");
    EXPECT_EQ (Read (victim), "precious");
    EXPECT_EQ (KindAt (path + ".saving"), S_IFLNK);
    // The victim, the planted link and out.json: the write left no helper file under another name.
    EXPECT_EQ (EntryCount (), 3u);
}

// A link to a regular file is written through, as editors do: the link stays, its file
// takes the bytes and keeps its permissions.
TEST_F (OutputPlaces, ALinkToARegularFileIsWrittenThrough)
{
    ASSERT_EQ (::mkdir ((root + "/real").c_str (), 0700), 0);
    const std::string file = root + "/real/project.json";
    Put (file, "old");
    // A mode set explicitly, so that the check below shows it was kept and not just given afresh
    // by default.
    ASSERT_EQ (::chmod (file.c_str (), 0640), 0);
    const std::string link = root + "/project.json";
    ASSERT_EQ (::symlink ("real/project.json", link.c_str ()), 0);
    std::string error;
    ASSERT_TRUE (host::WriteOutputFile (link, "new", error)) << error;
    EXPECT_EQ (KindAt (link), S_IFLNK);
    EXPECT_EQ (Read (file), "new");
    // stat is called on the file itself, and the mask drops the file type, leaving the permission
    // bits to compare with 0640.
    struct stat info {};
    ASSERT_EQ (::stat (file.c_str (), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0640u);
    EXPECT_EQ (EntryCount (), 2u);
    // The linked file's own folder is counted too, since a helper file could be left beside the
    // target instead of beside the link.
    EXPECT_EQ (std::distance (std::filesystem::directory_iterator (root + "/real"), std::filesystem::directory_iterator ()), 1);
}

} // namespace

// Whole files, folders and names: texts and paths pass unchanged, failures are reported
// with the path as it stands, and a failed write leaves the old file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "File.hpp"
#include "ScratchFolder.hpp"
#include "TestHost.hpp"
#include "gsroot/FileFailures.hpp"
#include "report/ReportWindow.hpp"
#include "utils/FileSystem.hpp"
#include "utils/IOUtils.hpp"

namespace {

// Holds two-byte and three-byte UTF-8 sequences and ends in a newline, so its 18 characters take
// 25 bytes. A writer that mixed up character count and byte count would cut the text or add to it.
const char* const roofText = "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C \xE5\xB1\x8B\xE6\xA0\xB9\n";   // Ziegel rot ÄÖÜ 屋根

// Gives each test a fresh host and an empty folder with a wide name. Put, Content and Entries work
// on that folder through the standard library, so a mistake shared by the tested reader and writer
// cannot hide itself.
class Files : public ScratchFolderTest {
protected:
    void SetUp () override
    {
        // The reset comes first, so that reports left by an earlier test do not enter the counts
        // taken here. The base SetUp has to run before the lines below, which build their paths on
        // root.
        testhost::ResetHost ();
        testhost::BindHost ();
        ScratchFolderTest::SetUp ();
        // A folder "Dächer/屋根": every path below holds both kinds of letters.
        folderPath = root + "/D\xC3\xA4" "cher/\xE5\xB1\x8B\xE6\xA0\xB9";
        // The parent is created before the nested folder. The literal is split before "cher"
        // because a hex escape takes in every hex digit that follows, and the c would become part
        // of \xA4. A failed assertion here keeps the test body from running.
        ASSERT_EQ (IO::fileSystem.CreateFolder (IO::Location ((root + "/D\xC3\xA4" "cher").c_str ())), NoError);
        ASSERT_EQ (IO::fileSystem.CreateFolder (IO::Location (folderPath.c_str ())), NoError);
    }
    void TearDown () override
    {
        // Undoes SetUp in reverse: the scratch folder goes first, the host state last.
        ScratchFolderTest::TearDown ();
        testhost::ResetHost ();
    }

    IO::Location At (const std::string& name) const { return IO::Location ((folderPath + "/" + name).c_str ()); }
    // Returns the raw bytes of the file. A file that cannot be opened also gives an empty string,
    // so a test that expects empty content must check separately that the file exists.
    std::string Content (const std::string& name) const
    {
        std::ifstream in (folderPath + "/" + name, std::ios::binary);
        return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ());
    }
    // Creates the file or replaces what it held. The stream is a temporary, so it is flushed and
    // closed at the end of the statement, before the tested code opens the same path.
    void Put (const std::string& name, const std::string& bytes) const
    {
        std::ofstream (folderPath + "/" + name, std::ios::binary) << bytes;
    }
    // Lists every name in the folder, hidden ones included, so a temporary file left by a writer
    // shows up as an extra entry. Directory order is unspecified, hence the sort before lists are
    // compared.
    std::vector<std::string> Entries () const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator (folderPath))
            names.push_back (e.path ().filename ().string ());
        std::sort (names.begin (), names.end ());
        return names;
    }
    // Returns a copy of the host's reports as they are now. Later calls add nothing to a copy
    // already taken, and clearing has to go through host::Reports ().
    static std::vector<host::Report> Reports () { return host::Reports ().Entries (); }

    std::string folderPath;
};

TEST_F (Files, TextAndBytesComeBackByteForByteInAFolderOfWideNames)
{
    ASSERT_EQ (vemrox::TextFileWrite (At ("Dach.txt"), roofText), NoError);
    EXPECT_EQ (Content ("Dach.txt"), roofText);
    GS::UniString text;
    ASSERT_EQ (vemrox::TextFileRead (At ("Dach.txt"), text), NoError);
    EXPECT_EQ (text.ToUTF8 (), roofText);

    // The array holds each byte value from 0 to 255 once. Zero bytes, line ends and bytes that are
    // not valid UTF-8 must all survive, which a detour through text would not allow.
    GS::Array<unsigned char> bytes;
    for (int b = 0; b < 256; ++b)
        bytes.Push (static_cast<unsigned char> (b));
    ASSERT_EQ (vemrox::FileWrite (At ("\xE5\xB1\x8B.bin"), bytes), NoError);
    GS::Array<unsigned char> back;
    ASSERT_EQ (vemrox::FileRead (At ("\xE5\xB1\x8B.bin"), back), NoError);
    EXPECT_TRUE (back == bytes);
    EXPECT_EQ (vemrox::GetFileSize (At ("\xE5\xB1\x8B.bin")), 256u);
    EXPECT_TRUE (Reports ().empty ());
    // Nothing but the two files is left beside them.
    EXPECT_EQ (Entries (), (std::vector<std::string> {"Dach.txt", "\xE5\xB1\x8B.bin"}));
}

TEST_F (Files, WritersReplaceTheContentAndAnEmptyTextLeavesAnEmptyFile)
{
    // The old content is longer than the new one, so a writer that overwrote without shortening
    // the file would leave a tail behind "new".
    Put ("a.txt", "a much longer old content");
    ASSERT_EQ (vemrox::TextFileWrite (At ("a.txt"), "new"), NoError);
    EXPECT_EQ (Content ("a.txt"), "new");
    ASSERT_EQ (vemrox::TextFileWrite (At ("a.txt"), ""), NoError);
    // Content gives an empty string for a missing file too, so this line is what tells an emptied
    // file from a deleted one.
    EXPECT_TRUE (vemrox::IsFileExist (At ("a.txt")));
    EXPECT_EQ (Content ("a.txt"), "");
}

// Readers hand over their result only on success. Text and bytes are filled beforehand, so that
// clearing them on failure would be noticed.
TEST_F (Files, ReadFailuresAreReportedWithThePathUnchangedAndLeaveTheOutputs)
{
    Put ("empty.txt", "");
    GS::UniString text ("kept");
    EXPECT_EQ (vemrox::TextFileRead (At ("empty.txt"), text), -7003);
    EXPECT_EQ (vemrox::TextFileRead (At ("missing.txt"), text), -7003);
    EXPECT_EQ (text, "kept");
    GS::Array<unsigned char> bytes {1, 2, 3};
    EXPECT_EQ (vemrox::FileRead (At ("missing.txt"), bytes), -7003);
    EXPECT_EQ (bytes.GetSize (), 3u);
    // A folder is not a file.
    EXPECT_EQ (vemrox::TextFileRead (IO::Location (folderPath.c_str ()), text), -7003);

    // Four failing calls give four reports in call order: the empty file, the missing file read as
    // text, the missing file read as bytes, and the folder. An empty file gives the same error
    // code as a missing one and differs just in the report.
    const std::vector<host::Report> reports = Reports ();
    ASSERT_EQ (reports.size (), 4u);
    EXPECT_EQ (reports[0].text, "File size is empty: '" + folderPath + "/empty.txt'");
    EXPECT_EQ (reports[1].text, "File is not openeable: '" + folderPath + "/missing.txt'");
    EXPECT_EQ (reports[3].text, "File is not openeable: '" + folderPath + "'");
    for (const host::Report& r : reports)
        EXPECT_TRUE (r.alert) << r.text;
}

// The size is 2^32 + 1, which cut to 32 bits would be 1. A reader with a 32-bit size would take
// the file for a single byte and succeed, so the error shows that the full size was looked at.
TEST_F (Files, AFileLongerThanThirtyTwoBitsIsRefusedBeforeItIsRead)
{
    const std::string path = folderPath + "/huge.bin";
    {
        // Creates the empty file first, because truncate works on an existing path and does not
        // make one.
        std::ofstream (path, std::ios::binary) << "";
    }
    // Growing the file this way writes no data, so a file system with sparse files stores almost
    // nothing. Where that size is refused the test is skipped, not failed.
    if (::truncate (path.c_str (), (1LL << 32) + 1) != 0)
        GTEST_SKIP () << "no sparse file of 4 GiB here";
    GS::UniString text ("kept");
    EXPECT_EQ (vemrox::TextFileRead (At ("huge.bin"), text), APIERR_GENERAL);
    EXPECT_EQ (text, "kept");
    // Asking for the size still works for a file too long to read, and it must give all 64 bits:
    // 4294967297.
    EXPECT_EQ (vemrox::GetFileSize (At ("huge.bin")), (1ULL << 32) + 1);
    ASSERT_EQ (Reports ().size (), 1u);
    EXPECT_EQ (Reports ()[0].text, "File size error: '" + path + "' #APIERR_GENERAL");
}

// One run of the failing write: how many bytes go through before the disk counts as full, which of
// the two writers is used, and how its report begins. The two writers word their reports
// differently.
struct WriteFailureCase {
    const char* what;
    UInt64 succeedingBytes;
    bool bytesWriter;
    const char* reportStart;
};

TEST_F (Files, AFailedWriteLeavesTheOldFileAndNoPartOfTheNewOne)
{
    const WriteFailureCase cases[] = {
        {"text, the disk full at once", 0, false, "File write error: '"},
        {"text, the disk full after three bytes", 3, false, "File write error: '"},
        {"bytes, the disk full after three bytes", 3, true, "File read write: '"},
    };
    for (const WriteFailureCase& c : cases) {
        // Every case starts from no reports and the old content, so the count of one and the
        // comparison with roofText hold for each run by itself.
        host::Reports ().Clear ();
        Put ("Dach.txt", roofText);
        GSErrCode error = NoError;
        {
            // The failure object lives just in this block, around the one write under test. With 3
            // succeeding bytes the 11 bytes of "new content" break off after "new", which is the
            // case where a half-written file could appear.
            host::FileWriteFailure failure (c.succeedingBytes);
            if (c.bytesWriter) {
                GS::Array<unsigned char> bytes;
                for (const char ch : std::string ("new content"))
                    bytes.Push (static_cast<unsigned char> (ch));
                error = vemrox::FileWrite (At ("Dach.txt"), bytes);
            } else {
                error = vemrox::TextFileWrite (At ("Dach.txt"), "new content");
            }
        }
        EXPECT_EQ (error, IO::DiskFull) << c.what;
        EXPECT_EQ (Content ("Dach.txt"), roofText) << c.what;
        // The old name must be the only entry: a partly written file under some other name would
        // also be a leftover.
        EXPECT_EQ (Entries (), std::vector<std::string> {"Dach.txt"}) << c.what;
        ASSERT_EQ (Reports ().size (), 1u) << c.what;
        // Searching backwards from position 0 can match at the very start only, so this is a
        // prefix test. The error text after the # is left open.
        EXPECT_EQ (Reports ()[0].text.rfind (std::string (c.reportStart) + folderPath + "/Dach.txt' #", 0), 0u)
            << c.what << ": " << Reports ()[0].text;
    }
}

TEST_F (Files, AWriteOverAFolderIsRefusedAndLeavesNothingBehind)
{
    ASSERT_EQ (IO::fileSystem.CreateFolder (At ("sub")), NoError);
    // Just failure is required here, not a particular code. The report has to come from the
    // replacing step, and the folder must outlive the attempt.
    EXPECT_NE (vemrox::TextFileWrite (At ("sub"), "x"), NoError);
    EXPECT_TRUE (vemrox::IsFolderExist (At ("sub")));
    EXPECT_EQ (Entries (), std::vector<std::string> {"sub"});
    ASSERT_EQ (Reports ().size (), 1u);
    EXPECT_EQ (Reports ()[0].text.rfind ("File replace error: '" + folderPath + "/sub' #", 0), 0u) << Reports ()[0].text;
}

// A pipe or a device in a file's place is neither read (a pipe would block for ever)
// nor replaced by a write (the rename would put a file where the device was).
TEST_F (Files, APipeOrADeviceIsNeitherReadNorReplaced)
{
    ASSERT_EQ (::mkfifo ((folderPath + "/pipe").c_str (), 0600), 0);
    // The pipe is always tested. The device is put in front of it when mknod succeeds, and the
    // closing count uses the size of this list, so it fits both situations.
    std::vector<std::string> names {"pipe"};
    // A device like /dev/null, made here where root may make one.
    if (::mknod ((folderPath + "/null").c_str (), S_IFCHR | 0600, makedev (1, 3)) == 0)
        names.insert (names.begin (), "null");
    for (const std::string& name : names) {
        host::Reports ().Clear ();
        GS::UniString text ("kept");
        EXPECT_EQ (vemrox::TextFileRead (At (name), text), -7003) << name;
        EXPECT_EQ (text, "kept");
        EXPECT_EQ (vemrox::TextFileWrite (At (name), "x"), IO::WrongKind) << name;
        // lstat describes the entry itself. If the refused write had put a regular file in its
        // place, S_ISREG would be true.
        struct stat info {};
        ASSERT_EQ (::lstat ((folderPath + "/" + name).c_str (), &info), 0);
        EXPECT_FALSE (S_ISREG (info.st_mode)) << name;
        // One report from the read and one from the write, in that order. The read speaks of
        // opening, the write of replacing.
        ASSERT_EQ (Reports ().size (), 2u) << name;
        EXPECT_EQ (Reports ()[0].text, "File is not openeable: '" + folderPath + "/" + name + "'");
        EXPECT_EQ (Reports ()[1].text.rfind ("File replace error: '" + folderPath + "/" + name + "' #", 0), 0u) << Reports ()[1].text;
    }
    EXPECT_EQ (Entries ().size (), names.size ());
}

// A link to a regular file is written through, as the host writes its own files: the link
// stays, the file it leads to takes the bytes and keeps its permissions, and nothing is
// left beside either.
TEST_F (Files, ALinkToARegularFileIsWrittenThroughAndKeepsThePermissions)
{
    // The target lies in another folder, so both places can be checked for leftovers: the one with
    // the link and the one with the file.
    const std::string real = root + "/real";
    ASSERT_EQ (::mkdir (real.c_str (), 0700), 0);
    std::ofstream (real + "/Dach.txt", std::ios::binary) << "old";
    // Set explicitly, because the mode of a newly created file depends on the umask. After the
    // write the same bits must be found again.
    ASSERT_EQ (::chmod ((real + "/Dach.txt").c_str (), 0640), 0);
    ASSERT_EQ (::symlink ((real + "/Dach.txt").c_str (), (folderPath + "/Dach.txt").c_str ()), 0);
    ASSERT_EQ (vemrox::TextFileWrite (At ("Dach.txt"), roofText), NoError);
    struct stat info {};
    // lstat does not follow the link, so this looks at the link, while the stat call further down
    // looks at the file it leads to.
    ASSERT_EQ (::lstat ((folderPath + "/Dach.txt").c_str (), &info), 0);
    EXPECT_TRUE (S_ISLNK (info.st_mode));
    EXPECT_EQ (Read (real + "/Dach.txt"), roofText);
    ASSERT_EQ (::stat ((real + "/Dach.txt").c_str (), &info), 0);
    // The mask removes the file type from st_mode and keeps the permission bits with the set-id
    // and sticky bits.
    EXPECT_EQ (info.st_mode & 07777, 0640u);
    EXPECT_EQ (Entries (), std::vector<std::string> {"Dach.txt"});
    EXPECT_EQ (std::distance (std::filesystem::directory_iterator (real), std::filesystem::directory_iterator ()), 1);
    EXPECT_TRUE (Reports ().empty ());
}

// A replaced file keeps its permission bits, a read-only one too; a new file gets the defaults.
TEST_F (Files, AReplacedFileKeepsItsPermissions)
{
    // 0400 has no write bit, so an ordinary user could not open such a file for writing, yet
    // replacing it must work. 0754 differs for owner, group and others, so a mix-up between them
    // would show.
    for (const mode_t mode : {mode_t (0600), mode_t (0400), mode_t (0754)}) {
        Put ("Dach.txt", "old");
        ASSERT_EQ (::chmod ((folderPath + "/Dach.txt").c_str (), mode), 0);
        ASSERT_EQ (vemrox::TextFileWrite (At ("Dach.txt"), "new"), NoError) << std::oct << mode;
        EXPECT_EQ (Content ("Dach.txt"), "new") << std::oct << mode;
        struct stat info {};
        ASSERT_EQ (::stat ((folderPath + "/Dach.txt").c_str (), &info), 0);
        EXPECT_EQ (info.st_mode & 07777, mode) << std::oct << mode;
    }
    EXPECT_TRUE (Reports ().empty ());
}

// A link that leads nowhere, to a folder or to a pipe is refused before anything is
// written: renaming over it would put a file where the link was.
TEST_F (Files, ALinkToNoRegularFileIsRefusedAndStays)
{
    ASSERT_EQ (::mkdir ((root + "/folder").c_str (), 0700), 0);
    ASSERT_EQ (::mkfifo ((root + "/pipe").c_str (), 0600), 0);
    // The relative target "loop" is resolved beside the link and so names the link itself, which
    // can never be followed to a file. The other three lead to nothing, to a folder and to a pipe.
    const struct {
        const char* name;
        std::string target;
    } cases[] = {
        {"nowhere", root + "/missing"},
        {"folder", root + "/folder"},
        {"pipe", root + "/pipe"},
        {"loop", "loop"},
    };
    for (const auto& c : cases) {
        host::Reports ().Clear ();
        const std::string link = folderPath + "/" + c.name;
        ASSERT_EQ (::symlink (c.target.c_str (), link.c_str ()), 0) << c.name;
        // Both writers must refuse in the same way. Each leaves one report, which makes the two
        // counted below.
        EXPECT_EQ (vemrox::TextFileWrite (At (c.name), "x"), IO::WrongKind) << c.name;
        GS::Array<unsigned char> bytes {1};
        EXPECT_EQ (vemrox::FileWrite (At (c.name), bytes), IO::WrongKind) << c.name;
        // readlink does not end its result with a zero. The zeroed buffer and the size less one
        // guarantee the end, so the target can be compared as a string.
        char target[4096] = {};
        ASSERT_GT (::readlink (link.c_str (), target, sizeof target - 1), 0) << c.name;
        EXPECT_EQ (target, c.target) << c.name;
        ASSERT_EQ (Reports ().size (), 2u) << c.name;
        for (const host::Report& r : Reports ())
            EXPECT_EQ (r.text.rfind ("File replace error: '" + link + "' #", 0), 0u) << r.text;
    }
    // Opening a dangling link for writing would create its target, so the missing file must still
    // be missing. The target folder must not have gained a file either.
    EXPECT_FALSE (std::filesystem::exists (root + "/missing"));
    EXPECT_TRUE (std::filesystem::is_empty (root + "/folder"));
    EXPECT_EQ (Entries ().size (), std::size (cases));
}

// Whole-file reads stop at 256 MiB: a bigger file is refused before it is read.
TEST_F (Files, AFileOverTheReadBoundIsRefusedBeforeItIsRead)
{
    const std::string path = folderPath + "/big.bin";
    std::ofstream (path, std::ios::binary) << "";
    // One byte over the bound: 268435457 bytes. The file is grown without writing data, so the
    // test stays cheap.
    ASSERT_EQ (::truncate (path.c_str (), (256LL << 20) + 1), 0);
    GS::Array<unsigned char> bytes {1};
    EXPECT_EQ (vemrox::FileRead (At ("big.bin"), bytes), APIERR_GENERAL);
    // The array keeps its one element, so the refusal came before the output was resized.
    EXPECT_EQ (bytes.GetSize (), 1u);
    ASSERT_EQ (Reports ().size (), 1u);
    EXPECT_EQ (Reports ()[0].text, "File size error: '" + path + "' #APIERR_GENERAL");
}

// One visited entry. Equality is defined so that whole lists can be compared, and it includes the
// folder flag.
struct Entry {
    std::string name;
    bool isFolder;
    bool operator== (const Entry& o) const { return name == o.name && isFolder == o.isFolder; }
};

// Travels through the untyped data pointer of the enumeration. The default limit is far above the
// five entries made here, so a listing that sets no limit runs to its end.
struct Listing {
    std::vector<Entry> entries;
    size_t stopAfter = 1000;
};

// Stores the entry first and then answers whether to go on. With stopAfter 2 the second call
// stores its entry and returns false, so exactly two are kept.
bool Collect (IO::Folder&, const IO::Name& name, bool isFolder, void* data)
{
    Listing& listing = *static_cast<Listing*> (data);
    listing.entries.push_back ({name.ToString ().ToUTF8 (), isFolder});
    return listing.entries.size () < listing.stopAfter;
}

// Adapter for the overload that passes a constant folder. Casting the const away does no harm
// because Collect leaves that parameter unnamed and never touches it.
bool CollectConst (const IO::Folder& folder, const IO::Name& name, bool isFolder, void* data)
{
    return Collect (const_cast<IO::Folder&> (folder), name, isFolder, data);
}

TEST_F (Files, EnumerateFolderGivesNamesAndFolderFlagsInNameOrderUntilToldToStop)
{
    Put ("b.txt", "b");
    Put ("\xC3\x84.txt", "");
    Put ("C", "");
    ASSERT_EQ (IO::fileSystem.CreateFolder (At ("a")), NoError);
    ASSERT_EQ (IO::fileSystem.CreateFolder (At ("\xE5\xB1\x8B")), NoError);
    // The order follows the bytes of the names, not a dictionary: C is 0x43, a is 0x61, Ä starts
    // with 0xC3 and 屋 with 0xE5. Folders are not grouped apart from files.
    const std::vector<Entry> all = {
        {"C", false}, {"a", true}, {"b.txt", false}, {"\xC3\x84.txt", false}, {"\xE5\xB1\x8B", true}};

    IO::Folder folder (IO::Location (folderPath.c_str ()));
    Listing listing;
    EXPECT_EQ (vemrox::FileSystem::EnumerateFolder (folder, Collect, &listing), NoError);
    EXPECT_EQ (listing.entries, all);

    const IO::Folder constant (IO::Location (folderPath.c_str ()));
    Listing firstTwo;
    firstTwo.stopAfter = 2;
    // Stopping early by the callback's answer counts as success, not as an error.
    EXPECT_EQ (vemrox::FileSystem::EnumerateFolder (constant, CollectConst, &firstTwo), NoError);
    EXPECT_EQ (firstTwo.entries, std::vector<Entry> (all.begin (), all.begin () + 2));

    IO::Folder missing (At ("none"));
    Listing none;
    // For a missing folder the callback must not be called at all, which the empty listing shows.
    EXPECT_EQ (vemrox::FileSystem::EnumerateFolder (missing, Collect, &none), IO::FileNotFound);
    EXPECT_TRUE (none.entries.empty ());
}

TEST (FileSizeText, IsComputedInSinglePrecision)
{
    // The unit is chosen before rounding: 1048575 is below 1024 * 1024, so it stays in KB, and
    // 1023.999 is then printed as 1024.00. TB is the last unit, so 2^50 gives 1024 of them and
    // 2^60 gives 1048576.
    const struct { UInt64 size; const char* text; } cases[] = {
        {0, "0.00 B"}, {1023, "1023.00 B"}, {1024, "1.00 KB"}, {1536, "1.50 KB"},
        {1048575, "1024.00 KB"}, {1048576, "1.00 MB"}, {1ULL << 40, "1.00 TB"},
        {1ULL << 50, "1024.00 TB"}, {1ULL << 60, "1048576.00 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (vemrox::FileSizeToStr (c.size).ToUTF8 (), c.text) << c.size;
}

TEST (FileNames, IllegalNamesBecomeLegalWithUnderscores)
{
    // Each illegal character becomes one underscore, so "a\tb\x7F" turns into "a_b_". The names
    // "." and ".." are replaced as a whole by a single underscore, and an empty name becomes one
    // too. Three dots are an ordinary name.
    const struct { const char* name; bool legal; const char* made; } cases[] = {
        {"", false, "_"}, {".", false, "_"}, {"..", false, "_"},
        {"a/b", false, "a_b"}, {"a\tb\x7F", false, "a_b_"}, {"/", false, "_"},
        {"...", true, "..."}, {".hidden", true, ".hidden"},
        {"Ziegel rot \xC3\x84\xC3\x96\xC3\x9C", true, "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C"}, {"\xE5\xB1\x8B\xE6\xA0\xB9", true, "\xE5\xB1\x8B\xE6\xA0\xB9"},
    };
    for (const auto& c : cases) {
        const GS::UniString text (c.name, CC_UTF8);
        EXPECT_EQ (IO::Name (text).IsLegal (), c.legal) << c.name;
        EXPECT_EQ (vemrox::ConvertToValidFilename (text).ToUTF8 (), c.made) << c.name;
    }
}

TEST (Paths, AppendAndTheTemporaryFolder)
{
    // An empty base adds no separator; otherwise the result would be "/a b", an absolute path.
    EXPECT_EQ (vemrox::AppendPath (GS::UniString (), GS::UniString ("a b")), "a b");
    EXPECT_EQ (vemrox::AppendPath (GS::UniString ("/x/y"), GS::UniString ("z")), "/x/y/z");
    EXPECT_EQ (vemrox::AppendPath (IO::Location ("/x"), GS::UniString ("y"), GS::UniString ("z")), "/x/y/z");
    const char* saved = std::getenv ("TMPDIR");
    // The value is copied because changing the environment may invalidate the pointer from getenv.
    // Afterwards saved serves just to tell whether the variable was set.
    const std::string kept = saved != nullptr ? saved : "";
    ::unsetenv ("TMPDIR");
    EXPECT_EQ (vemrox::GetSystemTempPath (), "/tmp");
    ::setenv ("TMPDIR", "/var/t\xC3\xA4mp", 1);
    EXPECT_EQ (vemrox::GetSystemTempPath ().ToUTF8 (), "/var/t\xC3\xA4mp");
    // The environment belongs to the whole test process, so the old state is put back for later
    // tests. An unset variable is removed again and not set to an empty string. The checks above
    // are non-fatal, so this runs even when one fails.
    if (saved != nullptr)
        ::setenv ("TMPDIR", kept.c_str (), 1);
    else
        ::unsetenv ("TMPDIR");
}

} // namespace

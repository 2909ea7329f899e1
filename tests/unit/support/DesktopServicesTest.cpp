// Desktop services through the host: fonts, standard folders, the default browser and
// the process window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "TestHost.hpp"
#include "environment/Environment.hpp"
#include "platform/DefaultBrowser.hpp"
#include "platform/FolderManager.hpp"
#include "platform/FontUtils.hpp"
#include "utils/IOUtils.hpp"
#include "utils/ProcessWindow.hpp"

namespace {

// Binds the host but does not start the add-on, as the services are called directly. The tests
// steer and read the desktop through the host's environment, which is reset before and after each
// test.
class DesktopServices : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        testhost::BindHost ();
    }
    void TearDown () override { testhost::ResetHost (); }
    static host::Desktop& Desktop () { return host::TheEnvironment ().desktop; }
};

// Turns host strings into plain UTF-8, so whole lists can be compared at once.
std::vector<std::string> Utf8 (const GS::Array<GS::UniString>& texts)
{
    std::vector<std::string> out;
    for (const GS::UniString& t : texts)
        out.push_back (t.ToUTF8 ());
    return out;
}

TEST_F (DesktopServices, FixedFontsComeBackOnceEachInTheHostsTextOrder)
{
    Desktop ().fontsFixed = true;
    // Six names with one exact duplicate give five. The order goes by character value: capitals,
    // then small letters, then the umlaut, then the Japanese name. Upper and lower case stay
    // apart, so Arial and arial are two fonts.
    Desktop ().fonts = {"Zapfino", "Arial", "\xE5\xB1\x8B\xE6\xA0\xB9\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "arial",
                        "\xC3\x84rial", "Arial"};
    EXPECT_EQ (Utf8 (vemrox::FontUtils::GetSystemFonts ()),
               (std::vector<std::string> {"Arial", "Zapfino", "arial", "\xC3\x84rial",
                                          "\xE5\xB1\x8B\xE6\xA0\xB9\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"}));
}

// fontconfig told to know only a folder of test fonts (two faces of one family among
// them, in an order of its own): each family comes back once, in the host's text order.
TEST_F (DesktopServices, InstalledFontsAreSortedWithoutDuplicates)
{
    const std::string installed = "/usr/share/fonts/truetype/dejavu/";
    // Has to be a writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/ardeno-fonts-XXXXXX";
    ASSERT_NE (::mkdtemp (pattern), nullptr);
    const std::string root = pattern;
    std::filesystem::create_directory (root + "/fonts");
    // Four files but three families, as DejaVuSans and DejaVuSans-Bold belong to the same one. The
    // fonts must be installed on the machine; the message of the ASSERT names the package.
    for (const char* file : {"DejaVuSerif.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSans.ttf"}) {
        std::error_code error;
        std::filesystem::copy_file (installed + file, root + "/fonts/" + file, error);
        ASSERT_FALSE (error) << installed << file << " (fonts-dejavu-core, tools/install-deps.sh): " << error.message ();
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before fontconfig reads it. The cache is placed in the same folder and goes away with it.
    std::ofstream (root + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                         << "<fontconfig><dir>" << root << "/fonts</dir><cachedir>" << root
                                         << "/cache</cachedir></fontconfig>\n";
    const char* before = std::getenv ("FONTCONFIG_FILE");
    // Copied before setenv, which may make the pointer from getenv invalid. The pointer itself is
    // used afterwards only to tell whether the variable was set.
    const std::string kept = before != nullptr ? before : "";
    setenv ("FONTCONFIG_FILE", (root + "/fonts.conf").c_str (), 1);
    const std::vector<std::string> fonts = Utf8 (vemrox::FontUtils::GetSystemFonts ());
    // A variable that was not set before is removed again rather than left empty, so later tests
    // find the environment as it was.
    if (before != nullptr)
        setenv ("FONTCONFIG_FILE", kept.c_str (), 1);
    else
        unsetenv ("FONTCONFIG_FILE");
    std::filesystem::remove_all (root);
    EXPECT_EQ (fonts, (std::vector<std::string> {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}));
}

TEST_F (DesktopServices, StandardFolders)
{
    EXPECT_STREQ (fm::FolderManager::pathForDirectory (fm::ApplicationDirectory, fm::LocalDomainMask), "/opt");
    EXPECT_EQ (vemrox::GetProgramsPath (), "/opt");
    // A folder that does not exist for the given domain, or an unknown number such as 42 below,
    // gives a null pointer and not an empty path.
    EXPECT_EQ (fm::FolderManager::pathForDirectory (fm::ApplicationDirectory, fm::UserDomainMask), nullptr);
    EXPECT_EQ (fm::FolderManager::pathForDirectory (fm::CachesDirectory, fm::LocalDomainMask), nullptr);
    EXPECT_EQ (fm::FolderManager::pathForDirectory (42, fm::UserDomainMask), nullptr);
    // These paths depend on the user who runs the tests, so only their being absolute is checked.
    for (int directory : {fm::ApplicationSupportDirectory, fm::CachesDirectory}) {
        const char* path = fm::FolderManager::pathForDirectory (directory, fm::UserDomainMask);
        ASSERT_NE (path, nullptr) << directory;
        EXPECT_EQ (path[0], '/') << directory;
    }
}

TEST_F (DesktopServices, TheFolderForAnItemIsANewFolderBesideIt)
{
    char pattern[] = "/tmp/ardeno-item-XXXXXX";
    ASSERT_NE (::mkdtemp (pattern), nullptr);
    // The literal is split after the umlaut because c is a hex digit and would otherwise be read
    // as part of the escape. The item itself is never created; only its path is needed.
    const std::string item = std::string (pattern) + "/D\xC3\xA4" "cher.json";
    // Kept as a string of its own, so the second call cannot change the first result through the
    // returned pointer.
    std::string first = fm::FolderManager::pathForDirectoryAppropriateForItemAtPath (
        fm::ItemReplacementDirectory, fm::UserDomainMask, item.c_str (), true);
    const char* second = fm::FolderManager::pathForDirectoryAppropriateForItemAtPath (
        fm::ItemReplacementDirectory, fm::UserDomainMask, item.c_str (), true);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first, second);
    for (const std::string& folder : {first, std::string (second)}) {
        // Searching backwards from position 0 can only match at the beginning, so this checks that
        // the folder lies beside the item.
        EXPECT_EQ (folder.rfind (std::string (pattern) + "/", 0), 0u) << folder;
        EXPECT_TRUE (std::filesystem::is_directory (folder)) << folder;
    }
    std::filesystem::remove_all (pattern);
}

TEST_F (DesktopServices, OnlyAbsoluteWebAddressesWithAHostReachTheBrowser)
{
    // The accepted addresses show what may vary: the case of the scheme, a user, a port and an
    // IPv6 host in brackets. The refused ones have another scheme, no host, a port with a letter
    // (8o), an open bracket, a character outside ASCII, white space or a backslash.
    const struct { const char* url; bool opened; } cases[] = {
        {"https://example.com/update?v=7.0.2", true},
        {"HTTP://Example.com", true},
        {"http://user@example.com:8080/a#b", true},
        {"http://[::1]:8080/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://exa mple.com", false},
        {"https://", false},
        {"http:///path", false},
        {"http:example.com", false},
        {"https://:80/", false},
        {"https://user@/", false},
        {"https://example.com:8o/", false},
        {"http://[::1/", false},
        {"https://ex\xC3\xA4mple.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\t", false},
        {"https://example.com\\@evil.com", false},
        {"mailto:roof@example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Cleared for each address, so the count is 1 or 0 for this case alone.
        Desktop ().addresses.clear ();
        vemrox::OpenBrowser (GS::UniString (c.url, CC_UTF8));
        EXPECT_EQ (Desktop ().addresses.size (), c.opened ? 1u : 0u) << c.url;
        if (c.opened && !Desktop ().addresses.empty ()) {
            EXPECT_EQ (Desktop ().addresses[0], c.url);
        }
    }
}

// The opener gets the address as one argument, without a shell, and the call does not wait
// for it: the opener here waits for a sign that only comes after OpenBrowser returned.
TEST_F (DesktopServices, TheOpenerGetsTheAddressAsItStandsAndRunsOnItsOwn)
{
    char pattern[] = "/tmp/ardeno-open-XXXXXX";
    ASSERT_NE (::mkdtemp (pattern), nullptr);
    const std::string folder = pattern;
    const std::string opener = folder + "/opener";
    {
        // The inner block closes the file before it is run. Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script (opener);
        // The script waits for the file go, at most 100 times 0.1 seconds, then writes its first
        // argument. It writes under another name and renames the result, so the test never reads a
        // half-written file.
        script << "#!/bin/sh\n"
               << "i=0; while [ ! -e '" << folder << "/go' ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
               << "printf '%s' \"$1\" > '" << folder << "/opened.tmp' && mv '" << folder << "/opened.tmp' '" << folder << "/opened'\n";
    }
    ASSERT_EQ (::chmod (opener.c_str (), 0755), 0);
    Desktop ().openUrls = true;
    Desktop ().opener = opener;
    // Holds a command substitution, a semicolon and backquotes. A shell that interpreted the
    // address would change it and create the file pwned; passed as a plain argument, it arrives
    // character for character.
    const std::string url = "https://example.com/$(touch${IFS}" + folder + "/pwned);`id`";
    vemrox::OpenBrowser (GS::UniString (url.c_str (), CC_UTF8));
    std::ofstream (folder + "/go") << "";
    // The opener runs on its own, so its result has to be waited for: up to 200 times 50
    // milliseconds, 10 seconds in all, ending as soon as the file is there.
    for (int i = 0; i < 200 && !std::filesystem::exists (folder + "/opened"); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    std::ifstream in (folder + "/opened");
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of reading the file.
    const std::string opened ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
    EXPECT_EQ (opened, url);
    EXPECT_FALSE (std::filesystem::exists (folder + "/pwned"));
    std::filesystem::remove_all (folder);
}

TEST_F (DesktopServices, TheProcessWindowKeepsItsTitleAndSwitchSettings)
{
    const std::string title = "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C \xE5\xB1\x8B\xE6\xA0\xB9";
    // The title mixes umlauts and Japanese characters, so a conversion through a narrower encoding
    // would show when it is compared below.
    ASSERT_EQ (vemrox::ProcessWindow::Init (GS::UniString (title.c_str (), CC_UTF8), 2, API_MenuCommandDisabled), NoError);
    ASSERT_EQ (vemrox::ProcessWindow::Next (GS::UniString ("\xE5\xB1\x8B", CC_UTF8), 10, nullptr), NoError);
    EXPECT_EQ (vemrox::ProcessWindow::SetValue (4), NoError);
    EXPECT_EQ (vemrox::ProcessWindow::Show (), NoError);
    EXPECT_EQ (vemrox::ProcessWindow::Hide (), NoError);
    const host::ProcessWindow& window = host::TheEnvironment ().processWindow;
    EXPECT_EQ (window.title, title);
    EXPECT_EQ (window.phases, std::vector<std::string> {"\xE5\xB1\x8B"});
    EXPECT_EQ (window.controlType, API_MenuCommandDisabled);
    EXPECT_EQ (window.value, 4);
    // Show and Hide are recorded in the order of the calls, as true and then false.
    EXPECT_EQ (window.switches, (std::vector<bool> {true, false}));
    EXPECT_EQ (vemrox::ProcessWindow::Close (), NoError);
    // Asked after Close, when no window is open any more: the answer must be that nothing was
    // cancelled.
    EXPECT_FALSE (vemrox::ProcessWindow::IsCancelled ());
}

} // namespace

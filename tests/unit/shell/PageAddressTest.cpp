// The pages' addresses: the bundle folder and the page path percent-encoded so that only
// real delimiters survive, and the address the page-opening command keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "Browser.hpp"
#include "Services/OpenPages.hpp"
#include "Services/PagesOverride.hpp"
#include "report/ReportWindow.hpp"
#include "TestHost.hpp"

namespace {

// Takes the folder as UTF-8 and gives the address back as UTF-8, so rows can be compared byte by
// byte.
std::string Address (const char* folder, short type)
{
    return vemrox::PageAddress (GS::UniString::FromUTF8 (folder), type).ToUTF8 ();
}

} // namespace

TEST (PageAddress, FolderAndPagePathAreEscapedKeepingTheirDelimiters)
{
    testhost::BindHost ();
    struct Case {
        const char* what;
        // The non-ASCII row splits its literal after \xA4 because the next letter, c, is a hex
        // digit and would otherwise be read as part of the escape.
        const char* folder;
        short type;
        const char* address;
    };
    // In a folder only the slashes stay as delimiters: "/data/50%=x" becomes "/data/50%25%3Dx".
    // The ? of the page path stays as well, since it starts the query, while a ? in a folder turns
    // into %3F. Escaping happens once; a second pass would turn the %20 of "My Host" into %2520.
    const Case cases[] = {
        {"tile page", "/data/My Host/Ardeno.bundle", vemrox::TilePage,
         "file:///data/My%20Host/Ardeno.bundle/pages/tiles.html"},
        {"placing page: query kept, its = escaped", "/data/My Host/Ardeno.bundle", vemrox::PlaceAccessoriesPage,
         "file:///data/My%20Host/Ardeno.bundle/pages/accessories.html?mode%3Dplace"},
        {"removal page", "/data/My Host/Ardeno.bundle", vemrox::DeleteAccessoriesPage,
         "file:///data/My%20Host/Ardeno.bundle/pages/accessories.html?mode%3Ddelete"},
        {"any other type is the removal page", "/b", 0, "file:///b/pages/accessories.html?mode%3Ddelete"},
        {"non-ASCII folder, byte by byte from UTF-8", "/data/D\xC3\xA4" "cher", vemrox::TilePage,
         "file:///data/D%C3%A4cher/pages/tiles.html"},
        {"marker-like text in a folder stays", "/data/xAaAaAay", vemrox::TilePage,
         "file:///data/xAaAaAay/pages/tiles.html"},
        {"all marker-like texts in a folder stay", "/AaAaAaBbBbBbCcCcCcDdDdDd", vemrox::TilePage,
         "file:///AaAaAaBbBbBbCcCcCcDdDdDd/pages/tiles.html"},
        {"# in a folder cuts nothing", "/data/a#b", vemrox::TilePage, "file:///data/a%23b/pages/tiles.html"},
        {"? and : in a folder are escaped", "/data/a?b:c", vemrox::TilePage,
         "file:///data/a%3Fb%3Ac/pages/tiles.html"},
        {"% and = in a folder are escaped", "/data/50%=x", vemrox::TilePage, "file:///data/50%25%3Dx/pages/tiles.html"},
        {"backslashes become slashes", "\\data\\win", vemrox::TilePage, "file:///data/win/pages/tiles.html"},
        {"unreserved characters stay", "/a-b.c_d~e", vemrox::TilePage, "file:///a-b.c_d~e/pages/tiles.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (Address (c.folder, c.type), c.address) << c.what;
}

TEST (PageAddress, OpeningAPageKeepsTheAddressBesideTheBundle)
{
    testhost::ResetHost ();
    std::string error;
    // Pages are opened through the add-on's own command below, so it has to be running first.
    ASSERT_TRUE (testhost::StartAddOn (error)) << error;
    const GS::UniString folder = GS::UniString::FromUTF8 (ARDENO_BUNDLE_DIR);
    // 7 is none of the named page types and takes the same way as removal, ending at the
    // accessories page with mode%3Ddelete.
    for (short type : {vemrox::TilePage, vemrox::PlaceAccessoriesPage, short (7)}) {
        ASSERT_EQ (vemrox::DoOpenBrowser (type), NoError) << type;
        // Placing and removal are looked up under one guid. The round with 7 therefore also shows
        // that the accessories page holds the new address and not the placing one from the round
        // before.
        const vemrox::Browser* page =
            vemrox::Browser::GetInstance (type == vemrox::TilePage ? vemrox::roofTilingGuid : vemrox::accessoriesGuid);
        ASSERT_NE (page, nullptr) << type;
        EXPECT_EQ (page->GetUrl ().ToUTF8 (), vemrox::PageAddress (folder, type).ToUTF8 ()) << type;
        EXPECT_EQ (page->GetUrl ().ToUTF8 ().rfind ("file:///", 0), 0u) << page->GetUrl ().ToUTF8 ();
    }
    testhost::ResetHost ();
}

// Each refusal names its reason with a text of the resources.
TEST (PagesOverride, OnlyHttpsOrHttpToLoopbackIsAccepted)
{
    // The host is bound first because the reasons are read from its resources.
    testhost::BindHost ();
    const char* const ascii = "the address may hold only visible ASCII characters";
    const char* const query = "the address may not hold a query or a fragment";
    const char* const noScheme = "the address has no scheme";
    const char* const scheme = "only https, or http to 127.0.0.1, ::1 or localhost, is allowed";
    const char* const user = "the address may not hold a user part";
    const char* const incomplete = "the address's host is not complete";
    const char* const port = "the address's port is not a number from 1 to 65535";
    const char* const noHost = "the address has no host";
    const char* const http = "http is allowed only to 127.0.0.1, ::1 or localhost";
    struct Case {
        const char* url;
        const char* hostOrReason;   // the host when accepted, else the reason
        bool accepted;
    };
    const Case cases[] = {
        {"https://pages.example", "pages.example", true},
        {"https://Pages.Example:8443/base/", "pages.example", true},
        {"HTTPS://pages.example/x", "pages.example", true},
        {"HTTPS://pages.example/x?y#z", query, false},     // the page path would follow the fragment
        {"https://pages.example?v=2", query, false},
        {"https://pages.example/#", query, false},
        {"http://127.0.0.1:8080", "127.0.0.1", true},
        {"http://localhost/pages", "localhost", true},
        {"http://[::1]:9000/", "::1", true},
        {"https://[::1]", "::1", true},
        {"http://example.com", http, false},
        {"http://127.0.0.2", http, false},
        {"http://localhost.example.com", http, false},
        {"http://localhost@example.com", user, false},     // the host is example.com
        {"https://user@pages.example", user, false},
        {"ftp://127.0.0.1", scheme, false},
        {"file:///data/pages", scheme, false},
        {"javascript:alert(1)", noScheme, false},
        {"pages.example", noScheme, false},
        {"https://", noHost, false},
        {"https://:443/", noHost, false},
        {"https://[]:443/", noHost, false},
        {"https://pages.example:", port, false},
        {"https://[::1]:", port, false},
        {"https://pages.example:0", port, false},
        {"https://pages.example:65536", port, false},
        {"https://pages.example:8a", port, false},
        {"http://[::1", incomplete, false},
        {"http://[::1]x", incomplete, false},
        {"http://::1/", noHost, false},
        {"https://pages.example/a b", ascii, false},
        {"https://pages.example/\n", ascii, false},
        {"https://p\xC3\xA4ges.example", ascii, false},
    };
    for (const Case& c : cases) {
        // Fresh strings for each row, so a host or reason left from the row before cannot satisfy
        // this one.
        std::string host;
        std::string reason;
        EXPECT_EQ (vemrox::CheckPagesOverride (c.url, host, reason), c.accepted) << c.url << ": " << reason;
        // Only the string that belongs to the outcome is compared: the host after acceptance, the
        // reason after refusal.
        EXPECT_EQ (c.accepted ? host : reason, c.hostOrReason) << c.url;
    }
}

TEST (PagesOverride, ReplacesTheSchemeAndFolderAndKeepsThePagePath)
{
    testhost::BindHost ();
    struct Case {
        const char* base;
        short type;
        const char* address;
    };
    // The first two rows differ only in the final slash of the base and must give the same
    // address, with exactly one slash before "pages". The query's = is escaped here just as in a
    // file address.
    const Case cases[] = {
        {"https://pages.example/base/", vemrox::TilePage, "https://pages.example/base/pages/tiles.html"},
        {"https://pages.example/base", vemrox::TilePage, "https://pages.example/base/pages/tiles.html"},
        {"http://127.0.0.1:8080", vemrox::PlaceAccessoriesPage, "http://127.0.0.1:8080/pages/accessories.html?mode%3Dplace"},
    };
    for (const Case& c : cases) {
        GS::UniString address;
        std::string host;
        std::string reason;
        // A refused base leaves no address worth comparing, so the test stops here with the
        // reason.
        ASSERT_TRUE (vemrox::OverriddenPageAddress (c.base, c.type, address, host, reason)) << c.base << ": " << reason;
        EXPECT_EQ (address.ToUTF8 (), c.address);
    }
}

TEST (PagesOverride, ARefusedOverrideOrCertificateIsReportedAndOpensNoPage)
{
    testhost::ResetHost ();
    std::string error;
    ASSERT_TRUE (testhost::StartAddOn (error)) << error;
    struct Case {
        const char* what;
        const char* url;
        std::string certificate;   // empty: none
        std::string report;
    };
    // mkdtemp writes the folder's real name over the six X characters, so this must be a writable
    // array and not a pointer to a literal.
    char folder[] = "/tmp/ardeno-cert-XXXXXX";
    ASSERT_NE (::mkdtemp (folder), nullptr);
    // A named pipe as the certificate: read without bound, it would block for ever.
    const std::string pipe = std::string (folder) + "/cert.pem";
    ASSERT_EQ (::mkfifo (pipe.c_str (), 0600), 0);
    // Sparse: nothing is written.
    const std::string huge = std::string (folder) + "/huge.pem";
    // Creates the empty file and closes it at the end of the statement; truncate needs a file that
    // exists.
    std::ofstream (huge) << "";
    // 256 << 20 is 268435456 bytes, so this is the smallest size over the bound.
    ASSERT_EQ (::truncate (huge.c_str (), (256LL << 20) + 1), 0);
    // Only the name is made up, never the file, so reading it fails with the system's own message.
    const std::string missing = std::string (folder) + "/none.pem";
    // An accepted base is reported as the full page address. A refused one, as in the later rows,
    // is reported as it was given, because no page address was built from it.
    const std::string withCertificate = "The page could not be opened (https://127.0.0.1:1/pages/tiles.html): ";
    // The certificate rows use a base that passes the address rules, so that the certificate is
    // what stops the page.
    const Case cases[] = {
        {"a named pipe as the certificate", "https://127.0.0.1:1", pipe, withCertificate + pipe + ": not a regular file"},
        {"a certificate over the bound", "https://127.0.0.1:1", huge, withCertificate + huge + ": the file is larger than 256 MB"},
        {"a certificate that is not there", "https://127.0.0.1:1", missing,
         withCertificate + missing + ": cannot read the file (No such file or directory)"},
        {"http to another host", "http://example.com", "",
         "The page could not be opened (http://example.com): http is allowed only to 127.0.0.1, ::1 or localhost"},
        {"a scheme that is not allowed", "file:///elsewhere", "",
         "The page could not be opened (file:///elsewhere): only https, or http to 127.0.0.1, ::1 or localhost, is allowed"},
        {"a base with a query", "https://pages.example/base?v=2", "",
         "The page could not be opened (https://pages.example/base?v=2): the address may not hold a query or a fragment"},
        {"a base with a fragment", "http://127.0.0.1:8080/#top", "",
         "The page could not be opened (http://127.0.0.1:8080/#top): the address may not hold a query or a fragment"},
    };
    for (const Case& c : cases) {
        setenv ("ARDENO_PAGES_URL", c.url, 1);
        // Left unset for an empty name, so those rows run without a certificate setting at all.
        if (!c.certificate.empty ())
            setenv ("ARDENO_PAGES_CERT", c.certificate.c_str (), 1);
        // Cleared before the call, so the last entry read below can only come from this row.
        host::Reports ().Clear ();
        EXPECT_NE (vemrox::DoOpenBrowser (vemrox::TilePage), NoError) << c.what;
        // Both variables go right after the call, ahead of the ASSERT below. A failing ASSERT
        // leaves the function at once and would otherwise keep the override in force for later
        // tests in the same process.
        unsetenv ("ARDENO_PAGES_URL");
        unsetenv ("ARDENO_PAGES_CERT");
        EXPECT_FALSE (vemrox::Browser::IsPageOpen (vemrox::roofTilingGuid)) << c.what;
        const auto& reports = host::Reports ().Entries ();
        // back () on an empty list is undefined, so the test stops here if nothing was reported.
        ASSERT_FALSE (reports.empty ()) << c.what;
        EXPECT_TRUE (reports.back ().alert) << c.what;
        EXPECT_EQ (reports.back ().text, c.report) << c.what;
    }
    // Removes the pipe and the large file with the folder; deleting a pipe does not open it, so
    // this cannot block.
    std::filesystem::remove_all (folder);
    testhost::ResetHost ();
}

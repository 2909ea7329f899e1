// The pages' addresses: the bundle folder and the page path percent-encoded so that only
// real delimiters survive, and the address the page-opening command keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "Browser.hpp"
#include "Services/OpenPages.hpp"
#include "Services/PagesOverride.hpp"
#include "report/ReportWindow.hpp"
#include "TestHost.hpp"

namespace {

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
        const char* folder;
        short type;
        const char* address;
    };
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
    ASSERT_TRUE (testhost::StartAddOn (error)) << error;
    const GS::UniString folder = GS::UniString::FromUTF8 (ARDENO_BUNDLE_DIR);
    for (short type : {vemrox::TilePage, vemrox::PlaceAccessoriesPage, short (7)}) {
        ASSERT_EQ (vemrox::DoOpenBrowser (type), NoError) << type;
        const vemrox::Browser* page =
            vemrox::Browser::GetInstance (type == vemrox::TilePage ? vemrox::roofTilingGuid : vemrox::accessoriesGuid);
        ASSERT_NE (page, nullptr) << type;
        EXPECT_EQ (page->GetUrl ().ToUTF8 (), vemrox::PageAddress (folder, type).ToUTF8 ()) << type;
        EXPECT_EQ (page->GetUrl ().ToUTF8 ().rfind ("file:///", 0), 0u) << page->GetUrl ().ToUTF8 ();
    }
    testhost::ResetHost ();
}

TEST (PagesOverride, OnlyHttpsOrHttpToLoopbackIsAccepted)
{
    struct Case {
        const char* url;
        bool accepted;
        const char* host;   // when accepted
    };
    const Case cases[] = {
        {"https://pages.example", true, "pages.example"},
        {"https://Pages.Example:8443/base/", true, "pages.example"},
        {"HTTPS://pages.example/x", true, "pages.example"},
        {"HTTPS://pages.example/x?y#z", false, ""},     // the page path would follow the fragment
        {"https://pages.example?v=2", false, ""},
        {"https://pages.example/#", false, ""},
        {"http://127.0.0.1:8080", true, "127.0.0.1"},
        {"http://localhost/pages", true, "localhost"},
        {"http://[::1]:9000/", true, "::1"},
        {"https://[::1]", true, "::1"},
        {"http://example.com", false, ""},
        {"http://127.0.0.2", false, ""},
        {"http://localhost.example.com", false, ""},
        {"http://localhost@example.com", false, ""},     // the host is example.com
        {"https://user@pages.example", false, ""},
        {"ftp://127.0.0.1", false, ""},
        {"file:///data/pages", false, ""},
        {"javascript:alert(1)", false, ""},
        {"pages.example", false, ""},
        {"https://", false, ""},
        {"https://:443/", false, ""},
        {"https://pages.example:", false, ""},
        {"https://pages.example:0", false, ""},
        {"https://pages.example:65536", false, ""},
        {"https://pages.example:8a", false, ""},
        {"http://[::1", false, ""},
        {"http://::1/", false, ""},
        {"https://pages.example/a b", false, ""},
        {"https://pages.example/\n", false, ""},
        {"https://p\xC3\xA4ges.example", false, ""},
    };
    for (const Case& c : cases) {
        std::string host;
        std::string reason;
        EXPECT_EQ (vemrox::CheckPagesOverride (c.url, host, reason), c.accepted) << c.url << ": " << reason;
        if (c.accepted)
            EXPECT_EQ (host, c.host) << c.url;
        else
            EXPECT_FALSE (reason.empty ()) << c.url;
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
    const Case cases[] = {
        {"https://pages.example/base/", vemrox::TilePage, "https://pages.example/base/pages/tiles.html"},
        {"https://pages.example/base", vemrox::TilePage, "https://pages.example/base/pages/tiles.html"},
        {"http://127.0.0.1:8080", vemrox::PlaceAccessoriesPage, "http://127.0.0.1:8080/pages/accessories.html?mode%3Dplace"},
    };
    for (const Case& c : cases) {
        GS::UniString address;
        std::string host;
        std::string reason;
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
        const char* certificate;
        const char* reportStart;
    };
    // A named pipe as the certificate: read without bound, it would block for ever.
    char folder[] = "/tmp/ardeno-cert-XXXXXX";
    ASSERT_NE (::mkdtemp (folder), nullptr);
    const std::string pipe = std::string (folder) + "/cert.pem";
    ASSERT_EQ (::mkfifo (pipe.c_str (), 0600), 0);
    const std::string pipeReport = "The page could not be opened (https://127.0.0.1:1/pages/tiles.html): " + pipe + ": not a regular file";
    const Case cases[] = {
        {"a named pipe as the certificate", "https://127.0.0.1:1", pipe.c_str (), pipeReport.c_str ()},
        {"http to another host", "http://example.com", nullptr,
         "The page could not be opened (http://example.com): http is allowed only"},
        {"a scheme that is not allowed", "file:///elsewhere", nullptr, "The page could not be opened (file:///elsewhere): only https"},
        {"a base with a query", "https://pages.example/base?v=2", nullptr,
         "The page could not be opened (https://pages.example/base?v=2): the address may not hold "},
        {"a base with a fragment", "http://127.0.0.1:8080/#top", nullptr,
         "The page could not be opened (http://127.0.0.1:8080/#top): the address may not hold "},
        {"a certificate that cannot be read", "https://127.0.0.1:1", "/no/such/certificate.pem",
         "The page could not be opened (https://127.0.0.1:1/pages/tiles.html): "},
    };
    for (const Case& c : cases) {
        setenv ("ARDENO_PAGES_URL", c.url, 1);
        if (c.certificate != nullptr)
            setenv ("ARDENO_PAGES_CERT", c.certificate, 1);
        host::Reports ().Clear ();
        EXPECT_NE (vemrox::DoOpenBrowser (vemrox::TilePage), NoError) << c.what;
        unsetenv ("ARDENO_PAGES_URL");
        unsetenv ("ARDENO_PAGES_CERT");
        EXPECT_FALSE (vemrox::Browser::IsPageOpen (vemrox::roofTilingGuid)) << c.what;
        const auto& reports = host::Reports ().Entries ();
        ASSERT_FALSE (reports.empty ()) << c.what;
        EXPECT_TRUE (reports.back ().alert) << c.what;
        EXPECT_EQ (reports.back ().text.rfind (c.reportStart, 0), 0u) << c.what << ": " << reports.back ().text;
        if (c.reportStart != pipeReport.c_str ()) {
            EXPECT_GT (reports.back ().text.size (), std::string (c.reportStart).size ()) << c.what << ": no reason";
        }
    }
    ::unlink (pipe.c_str ());
    ::rmdir (folder);
    testhost::ResetHost ();
}

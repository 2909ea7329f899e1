// The pages' addresses: the bundle folder and the page path percent-encoded so that only
// real delimiters survive, and the address the page-opening command keeps.
#include <gtest/gtest.h>

#include <string>

#include "Browser.hpp"
#include "Services/OpenPages.hpp"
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

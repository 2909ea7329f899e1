// Shared pieces of the library and parameter tests: a fresh host library manager,
// temporary library files and the object library of the bundle.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ACAPinc.h"
#include "TestHost.hpp"
#include "library/LibraryManager.hpp"

namespace libtest {

constexpr const char* TileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000000}";
constexpr const char* RidgeGuid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}-{00000000-0000-0000-0000-000000000000}";
constexpr const char* ReviewGuid = "{87E846A9-898D-47D3-80C6-82561FFA3251}-{00000000-0000-0000-0000-000000000000}";

inline std::string BundleLibraryPath ()
{
    return std::string (ARDENO_BUNDLE_DIR) + "/Ardeno.lib";
}

// A folder of its own for the files one test writes; removed afterwards.
class TempDir {
public:
    TempDir ()
    {
        char pattern[] = "/tmp/ardeno-libtest-XXXXXX";
        const char* made = mkdtemp (pattern);
        path = made != nullptr ? made : "/tmp";
    }
    ~TempDir ()
    {
        std::string command = "rm -rf '" + path + "'";
        if (path != "/tmp" && std::system (command.c_str ()) != 0)
            std::fprintf (stderr, "could not remove %s\n", path.c_str ());
    }
    std::string Write (const std::string& name, const std::string& text) const
    {
        const std::string file = path + "/" + name;
        std::ofstream (file, std::ios::binary) << text;
        return file;
    }
    std::string File (const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// Every test starts with a host that has no libraries.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::BindHost ();
        host::Libraries ().Clear ();
    }
    void TearDown () override { host::Libraries ().Clear (); }

    // Adds the bundle's object library; its parts get indices 1 (tile), 2 (ridge), 3 (review).
    void AddArdenoLibrary ()
    {
        ASSERT_EQ (host::Libraries ().Add (IO::Location (BundleLibraryPath ().c_str ())), NoError)
            << host::Libraries ().LastError ();
    }
};

// A part's default parameters in an element memo, as objects carry them; freed at the end.
struct PartMemo {
    explicit PartMemo (Int32 libInd)
    {
        std::memset (static_cast<void*> (&memo), 0, sizeof (memo));
        double a = 0.0, b = 0.0;
        result = ACAPI_LibraryPart_GetParams (libInd, &a, &b, &count, &memo.params);
    }
    ~PartMemo () { ACAPI_DisposeAddParHdl (&memo.params); }
    PartMemo (const PartMemo&) = delete;
    PartMemo& operator= (const PartMemo&) = delete;

    API_AddParType& Record (int i) { return (*memo.params)[i]; }

    API_ElementMemo memo;
    Int32 count = 0;
    GSErrCode result = NoError;
};

} // namespace libtest

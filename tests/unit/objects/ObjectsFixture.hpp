// Tile and ridge records against the real host: a project with stories and layers, the
// add-on placed in the bundle folder (so that its object library lies beside it), and a
// count of the libraries the add-on adds.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ACAPinc.h"
#include "TestHost.hpp"
#include "TileObjects.hpp"
#include "library/LibraryManager.hpp"
#include "project/Project.hpp"
#include "report/ReportWindow.hpp"
#include "support/HostTablePatch.hpp"

namespace objtest {

// Where the add-on lies in these tests; empty: nowhere the host knows.
inline std::string& AddOnPath ()
{
    static std::string path;
    return path;
}

inline int& LibrariesAdded ()
{
    static int count = 0;
    return count;
}

inline GSErrCode OwnLocation (IO::Location* location)
{
    *location = IO::Location (AddOnPath ().c_str ());
    return NoError;
}

inline GSErrCode CountedAddLibrary (const IO::Location& location)
{
    ++LibrariesAdded ();
    return host::GetFunctionTable ().ACAPI_LibraryManagement_AddLibraries (location);
}

// Stories 0 (level 0) and 1 (level 3); layers 1 "Default Layer", 2 "Walls", 3 "Tiles",
// 4 "Locked" (locked).
inline std::string ProjectWith (const std::string& elements)
{
    return R"({"stories": [{"index": 0, "level": 0}, {"index": 1, "level": 3}],
               "layers": [{"name": "Walls"}, {"name": "Tiles"}, {"name": "Locked", "locked": true}],
               "elements": [)" +
           elements + "]}";
}

class ObjectRecords : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::BindHost ();
        host::Libraries ().Clear ();
        host::Project ().Clear ();
        host::Reports ().Clear ();
        AddOnPath () = std::string (ARDENO_BUNDLE_DIR) + "/libArdeno.so";
        LibrariesAdded () = 0;
        patch.Table ().ACAPI_GetOwnLocation = &OwnLocation;
        patch.Table ().ACAPI_LibraryManagement_AddLibraries = &CountedAddLibrary;
        patch.Apply ();
    }
    void TearDown () override
    {
        host::Project ().Clear ();
        host::Libraries ().Clear ();
        host::Reports ().Clear ();
    }

    void Load (const std::string& elements)
    {
        std::string error;
        ASSERT_TRUE (testhost::LoadProject (ProjectWith (elements), error)) << error;
    }

    static API_Guid Guid (const char* id)
    {
        const host::ProjectElement* e = host::Project ().FindByFileId (id);
        EXPECT_NE (e, nullptr) << id;
        return e != nullptr ? e->guid : APINULLGuid;
    }

    // The element as the host keeps it, its library part bound (as any read binds it).
    static const host::ProjectElement& Element (const API_Guid& guid)
    {
        static const host::ProjectElement none;
        API_Element bind;
        std::memset (static_cast<void*> (&bind), 0, sizeof bind);
        bind.header.guid = guid;
        ACAPI_Element_Get (&bind, 0);
        const host::ProjectElement* e = host::Project ().Find (guid);
        EXPECT_NE (e, nullptr);
        return e != nullptr ? *e : none;
    }

    // Runs the call as one undo step, as a command of the add-on would.
    template <class Call>
    static GSErrCode InUndoStep (Call call)
    {
        return ACAPI_CallUndoableCommand (GS::UniString ("test"), [&] () -> GSErrCode { return call (); });
    }

    testhost::HostTablePatch patch;
};

// Two parameter lists hold the same values, types and shapes.
inline bool SameParams (const std::vector<host::ObjectParam>& a, const std::vector<host::ObjectParam>& b, std::string& diff)
{
    if (a.size () != b.size ()) {
        diff = "counts differ";
        return false;
    }
    for (size_t i = 0; i < a.size (); ++i) {
        const host::ObjectParam& x = a[i];
        const host::ObjectParam& y = b[i];
        if (x.name != y.name || x.type != y.type || x.typeMod != y.typeMod || x.dim1 != y.dim1 || x.dim2 != y.dim2 ||
            x.real != y.real || x.text != y.text || x.array != y.array) {
            diff = "parameter " + x.name;
            return false;
        }
    }
    return true;
}

} // namespace objtest

// Stand-ins for host answers and read-outs of the host that several unit tests share.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoofTiling.hpp"
#include "report/ReportWindow.hpp"

namespace testhost {

// The host's libraries as a patched table answers them: the add-on's own library is
// loaded, whatever an earlier test left in the add-on's state.
inline GSErrCode AddOnLibraryLoaded (GS::Array<API_LibraryInfo>* libraries, Int32*)
{
    API_LibraryInfo info;
    info.location = addOnInfo.libraryFile;
    info.libraryType = API_LocalLibrary;
    libraries->Clear ();
    libraries->Push (info);
    return NoError;
}

// The report window's texts, none of which may be an alert; the window is emptied.
inline std::vector<std::string> TakeReportTexts ()
{
    std::vector<std::string> texts;
    for (const host::Report& r : host::Reports ().Entries ()) {
        EXPECT_FALSE (r.alert) << r.text;
        texts.push_back (r.text);
    }
    host::Reports ().Clear ();
    return texts;
}

} // namespace testhost

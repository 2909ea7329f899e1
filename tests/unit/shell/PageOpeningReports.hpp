// Every page opening writes the same three report lines; tests of what a command reports
// look past them.
#pragma once

#include <string>
#include <vector>

#include "report/ReportWindow.hpp"

inline std::vector<host::Report> ReportsBesidesPageOpenings ()
{
    std::vector<host::Report> rest;
    for (const host::Report& r : host::Reports ().Entries ())
        if (r.alert || (r.text != std::string (73, '-') && r.text != "User command >> Open browser"))
            rest.push_back (r);
    return rest;
}

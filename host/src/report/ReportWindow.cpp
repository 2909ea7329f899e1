/*
 * Appends reports to one shared list and, while echo is on, also prints them to standard output.
 */
#include "report/ReportWindow.hpp"

#include <cstdio>

namespace host {

void ReportWindow::Write (const std::string& text, bool alert)
{
    entries.push_back ({text, alert});
    if (echo)
        std::printf ("%s%s\n", alert ? "[alert] " : "", text.c_str ());
}

ReportWindow& Reports ()
{
    static ReportWindow window;
    return window;
}

} // namespace host

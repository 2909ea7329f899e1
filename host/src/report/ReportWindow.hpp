// The host's report window: every report in order, with its alert flag.
#pragma once

#include <string>
#include <vector>

namespace host {

struct Report {
    std::string text;   // UTF-8
    bool        alert;
};

class ReportWindow {
public:
    void Write (const std::string& text, bool alert);
    const std::vector<Report>& Entries () const { return entries; }
    void Clear () { entries.clear (); }
    void SetEcho (bool on) { echo = on; }
private:
    std::vector<Report> entries;
    bool echo = false;
};

ReportWindow& Reports ();

} // namespace host

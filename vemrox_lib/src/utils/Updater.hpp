// Asks the maker's update service whether a newer version of the add-on exists.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace vemrox {

class Updater {
public:
    // Larger answers are refused: the service sends a few hundred bytes.
    static constexpr size_t MaxAnswerBytes = 64 * 1024;

    static Updater& instance ();

    // The service address, a second text kept with the settings, and the installed version.
    void Setup (const std::string& address, const std::string& extra, unsigned int major, unsigned int minor, unsigned int patch);
    // Whether a newer version exists, and where its update page is (empty when none was
    // read or it is no https address). Each failure leaves one line on stderr.
    std::pair<bool, std::string> CheckUpdate ();

    // libcurl's write callback: appends to the std::string that user names; takes nothing
    // (ending the transfer) once the text would grow past MaxAnswerBytes.
    static size_t WriteCallback (char* data, size_t size, size_t count, void* user);

    // Test support: how many checks have been asked for since the add-on was loaded.
    unsigned int CheckCount () const { return checkCount; }

private:
    Updater () = default;

    bool ready = false;
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned int patch = 0;
    std::string address;
    std::string extra;
    std::string answer;
    unsigned int checkCount = 0;
};

struct UpdateAnswer {
    bool newer = false;
    std::string location;  // an absolute https address with a host, or empty
    std::string problem;   // why the answer was refused in whole or part; empty when it was not
};

// Evaluates the service's answer bytes against the installed version.
UpdateAnswer EvaluateUpdateAnswer (const char* data, size_t length, unsigned int major, unsigned int minor,
                                   unsigned int patch);

// Whether text is an absolute https address with a host.
bool IsHttpsAddress (const std::string& text);

} // namespace vemrox

// Asks the maker's update service whether a newer version of the add-on exists.
#pragma once

#include <string>
#include <utility>

namespace vemrox {

class Updater {
public:
    static Updater& instance ();

    // The service address, a second text kept with the settings, and the installed version.
    void Setup (const std::string& address, const std::string& extra, unsigned int major, unsigned int minor, unsigned int patch);
    // Whether a newer version exists, and where its update page is (empty when none was read).
    std::pair<bool, std::string> CheckUpdate ();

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

} // namespace vemrox

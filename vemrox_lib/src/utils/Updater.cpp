#include "utils/Updater.hpp"

namespace vemrox {

Updater& Updater::instance ()
{
    static Updater updater;
    return updater;
}

void Updater::Setup (const std::string& newAddress, const std::string& newExtra, unsigned int newMajor, unsigned int newMinor,
                     unsigned int newPatch)
{
    address = newAddress;
    extra = newExtra;
    major = newMajor;
    minor = newMinor;
    patch = newPatch;
    ready = true;
}

// No request is made yet: the answer is always "no newer version".
std::pair<bool, std::string> Updater::CheckUpdate ()
{
    ++checkCount;
    return {false, std::string ()};
}

} // namespace vemrox

// One loaded add-on bundle: its shared library, entry points and identity.
#pragma once

#include <string>
#include "HostFunctionTable.h"

namespace host {

class AddOn {
public:
    // Loads bundleDir/libArdeno.so and the resources of bundleDir/Resources, binds the
    // glue and runs CheckEnvironment, RegisterInterface and Initialize in that order.
    bool Load (const std::string& bundleDir, std::string& error);
    // Runs FreeData and closes the library.
    void Unload ();
    bool IsLoaded () const { return handle != nullptr || linkedIn; }

    // For test binaries that link the add-on's sources directly instead of loading a bundle.
    bool StartLinked (const AddOnEntryPoints& entries, const std::string& bundleDir, std::string& error);

    const std::string& BundleDir () const { return bundleDir; }
    const std::string& LibraryPath () const { return libraryPath; }
    const API_EnvirParams& Environment () const { return envir; }
    API_AddonType Type () const { return type; }
    GSErrCode RegisterResult () const { return registerResult; }
    GSErrCode InitializeResult () const { return initializeResult; }
    bool KeptInMemory () const { return keepInMemory; }
    // An exported symbol of the loaded bundle; null when there is none (or the add-on is linked in).
    void* Symbol (const char* name) const;
    void SetKeepInMemory (bool keep) { keepInMemory = keep; }

private:
    bool Start (std::string& error);

    void* handle = nullptr;
    bool linkedIn = false;
    AddOnEntryPoints entries {};
    std::string bundleDir;
    std::string libraryPath;
    API_EnvirParams envir;
    API_AddonType type = APIAddon_Unknown;
    GSErrCode registerResult = NoError;
    GSErrCode initializeResult = NoError;
    bool keepInMemory = false;
};

AddOn& TheAddOn ();

} // namespace host

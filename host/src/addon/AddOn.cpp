/*
 * Brings an add-on up, either from a shared library on disk or from entry points already linked
 * into the process, and takes it down again. Both routes note the bundle folder, load its
 * resources and then meet in Start, which calls the entry points in order and stops at the first
 * refusal. Unload undoes either route and also cleans up after a library that cannot be bound.
 */
#include "addon/AddOn.hpp"

#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>

#include "api/AttributeEvents.hpp"
#include "api/FunctionTable.hpp"
#include "library/LibraryManager.hpp"
#include "mainloop/MainLoop.hpp"
#include "resources/ResourceStore.hpp"

namespace host {

namespace {
typedef GSErrCode (*GetExportedFuncAddrsProc) (AddOnEntryPoints*);
typedef GSErrCode (*SetImportedFuncAddrsProc) (const HostFunctionTable*);
}

bool AddOn::Load (const std::string& dir, std::string& error)
{
    // The add-on is told where it lies as a full path, as the real host tells it.
    char* absolute = realpath (dir.c_str (), nullptr);
    // realpath answers null for a folder that does not exist; the path then stays as it was given.
    // Its buffer is allocated with malloc, hence the free, which accepts null too.
    bundleDir = absolute != nullptr ? absolute : dir;
    std::free (absolute);
    libraryPath = bundleDir + "/libArdeno.so";
    Libraries ().SetBundleFolder (bundleDir);
    if (!Resources ().LoadFolder (dir + "/Resources", error))
        return false;
    // RTLD_NOW resolves all undefined functions at once, so a missing one fails here with a
    // dlerror text and not at its first call. RTLD_LOCAL keeps the bundle's symbols out of the
    // lookups of libraries loaded later.
    handle = dlopen (libraryPath.c_str (), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = std::string ("cannot load the add-on: ") + dlerror ();
        return false;
    }
    auto getExported = reinterpret_cast<GetExportedFuncAddrsProc> (dlsym (handle, "GetExportedFuncAddrs"));
    auto setImported = reinterpret_cast<SetImportedFuncAddrsProc> (dlsym (handle, "SetImportedFuncAddrs"));
    if (getExported == nullptr || setImported == nullptr) {
        error = libraryPath + ": the add-on exports no glue functions";
        Unload ();
        return false;
    }
    if (getExported (&entries) != NoError || setImported (&GetFunctionTable ()) != NoError) {
        error = libraryPath + ": the glue refused to bind";
        Unload ();
        return false;
    }
    // A refusal in Start leaves the library open and IsLoaded true, so FreeData and dlclose then
    // wait for a call of Unload.
    return Start (error);
}

void* AddOn::Symbol (const char* name) const
{
    return handle != nullptr ? dlsym (handle, name) : nullptr;
}

bool AddOn::StartLinked (const AddOnEntryPoints& linkedEntries, const std::string& dir, std::string& error)
{
    // The add-on is told where it lies as a full path, as the real host tells it.
    char* absolute = realpath (dir.c_str (), nullptr);
    bundleDir = absolute != nullptr ? absolute : dir;
    std::free (absolute);
    libraryPath = bundleDir + "/libArdeno.so";
    Libraries ().SetBundleFolder (bundleDir);
    Resources ().Clear ();
    if (!Resources ().LoadFolder (dir + "/Resources", error))
        return false;
    // There is no handle on this route, so linkedIn alone makes IsLoaded true and lets ResetHost
    // unload the add-on.
    entries = linkedEntries;
    linkedIn = true;
    return Start (error);
}

bool AddOn::Start (std::string& error)
{
    // From now on the catalogue's changes are told, and queued tasks run with the main loop.
    AttributeEvents ();
    InstallExecutorSource ();
    envir = API_EnvirParams ();
    type = entries.checkEnvironment (&envir);
    if (type == APIAddon_DontRegister || type == APIAddon_Unknown) {
        error = "the add-on declined to load (CheckEnvironment answered " + std::to_string (type) + ")";
        return false;
    }
    registerResult = entries.registerInterface ();
    if (registerResult != NoError) {
        error = "RegisterInterface failed with code " + std::to_string (registerResult);
        return false;
    }
    initializeResult = entries.initialize ();
    if (initializeResult != NoError) {
        error = "Initialize failed with code " + std::to_string (initializeResult);
        return false;
    }
    return true;
}

void AddOn::Unload ()
{
    // FreeData is code of the bundle and has to run before dlclose unmaps it.
    if (entries.freeData != nullptr)
        entries.freeData ();
    // The handlers' code lies in the bundle.
    AttributeEvents ().DestroyAll ();
    // Emptying the entries drops pointers into the closed library and keeps a second Unload from
    // calling FreeData again.
    entries = AddOnEntryPoints ();
    if (handle != nullptr)
        dlclose (handle);
    handle = nullptr;
    linkedIn = false;
}

AddOn& TheAddOn ()
{
    static AddOn addOn;
    return addOn;
}

} // namespace host

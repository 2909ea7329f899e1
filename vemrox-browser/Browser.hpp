// Web pages shown in host dialogs, known by the GUID of their dialog. A page instance
// owns its controller and forwards to it; the registry keeps every instance until the
// add-on is unloaded (FreeAll).
#pragma once

#include <memory>

#include "BrowserOptions.hpp"
#include "File.hpp"
#include "GSFastLock.hpp"
#include "GSRoot.hpp"
#include "GuidRegistry.hpp"

namespace vemrox {

class BrowserController;

class Browser {
public:
    explicit Browser (const BrowserOptions& options);
    ~Browser ();
    Browser (const Browser&) = delete;
    Browser& operator= (const Browser&) = delete;

    // Registers an instance for the options' dialog GUID unless one exists; an existing
    // instance keeps its first options.
    static void CreateInstance (const BrowserOptions& options);
    // The instance registered for the dialog GUID, or null.
    static Browser* GetInstance (const GS::Guid& dlgGuid);
    // Whether an instance is registered for the dialog GUID.
    static bool HasInstance (const GS::Guid& dlgGuid);
    // Whether the page of the dialog GUID is open: its dialog exists.
    static bool IsPageOpen (const GS::Guid& dlgGuid);
    // Closes every page, in the order the instances were created; they stay registered.
    static void CloseAll ();
    // At unload: closes every page and empties the page and dialog registries while the
    // host and the toolkit are still there (the registries are never destroyed at exit).
    static void FreeAll ();

    // The controller's result; APIERR_GENERAL without a controller. A modal page returns
    // once its dialog has closed.
    GSErrCode Show (const GS::UniString& url);
    void Hide ();
    void Close ();
    void Reload ();
    void LoadUrl (const GS::UniString& url);
    BrowserController* GetController () const { return controller.get (); }
    // The address last shown.
    GS::UniString GetUrl () const;

    // Clearing the pages' cache does nothing on this platform.
    static void ClearCacheOnInit ();
    static void ClearCacheOnInit (const GS::UniString& cachePath);
    static void ClearCacheOnClose ();
    // Deletes every sub-folder of the cache folder not named in `keep`.
    static void ClearCacheOnInitImp (const GS::UniString& cachePath, const GS::Array<GS::UniString>& keep);
    // Deletes the folder with all it holds; the result of the last delete.
    static GSErrCode DeleteFolder (const IO::Folder& folder);
    static bool EnumCallBack (const IO::Folder& folder, const IO::Name& name, bool isFolder, void* userData);

private:
    std::unique_ptr<BrowserController> controller;

    // Emptied by FreeAll at unload; what is left at exit stays alive.
    static GuidRegistry<Browser> m_instances;
    static GS::FastLock m_instancesLock;
};

} // namespace vemrox

// Web pages shown in host dialogs, known by the GUID of their dialog.
//
// Until pages run in real dialogs an instance only knows whether it is shown: Show marks
// it open and returns at once, Hide and Close end that. HasInstance is true only while
// the instance is shown, so a command that closed its page finds none.
#pragma once

#include <map>
#include <memory>

#include "GSRoot.hpp"

namespace vemrox {

enum class BrowserDialogType : Int32 {
    Modeless = 0,
    Palette = 1,
    Modal = 2
};

class BrowserOptions {
public:
    BrowserOptions (BrowserDialogType dialogType, short dlgResourceId, const GS::Guid& dlgGuid,
                    const GS::UniString& bridgeName, bool browserDebug);

    BrowserDialogType GetDialogType () const { return dialogType; }
    short GetDlgResourceId () const { return dlgResourceId; }
    short GetDlgIconId () const { return dlgIconId; }
    const GS::Guid& GetDlgGuid () const { return dlgGuid; }
    const GS::UniString& GetBridgeName () const { return bridgeName; }
    bool IsBrowserDebug () const { return browserDebug; }
    bool IsModeless () const { return static_cast<Int32> (dialogType) < 2; }
    bool IsModal () const { return dialogType == BrowserDialogType::Modal; }

private:
    BrowserDialogType dialogType;
    short dlgResourceId;
    short dlgIconId;
    GS::Guid dlgGuid;
    GS::UniString bridgeName;
    bool browserDebug;
};

// The host knows a modeless page window by a 32-bit reference id: the sum, wrapping, of
// the GUID's four 32-bit words, each read little-endian from its bytes in text order. The
// null GUID gives 0; different GUIDs may give the same id.
Int32 DialogRefId (const GS::Guid& dlgGuid);

class Browser {
public:
    explicit Browser (const BrowserOptions& options) : options (options) {}

    // Registers an instance for the options' dialog GUID unless one exists; an existing
    // instance keeps its first options.
    static void CreateInstance (const BrowserOptions& options);
    // The instance registered for the dialog GUID, or null.
    static Browser* GetInstance (const GS::Guid& dlgGuid);
    // Whether the dialog GUID has an instance that is shown.
    static bool HasInstance (const GS::Guid& dlgGuid);

    // Marks the page shown; 0.
    GSErrCode Show (const GS::UniString& url);
    void Hide ();
    void Close ();

    const BrowserOptions& GetOptions () const { return options; }
    const GS::UniString& GetUrl () const { return url; }

    // Clearing the pages' cache at start-up does nothing on this platform.
    static void ClearCacheOnInit ();
    static void ClearCacheOnInit (const GS::UniString& cachePath);

private:
    BrowserOptions options;
    GS::UniString url;
    bool shown = false;
};

} // namespace vemrox

// How a page and the host dialog that shows it are set up.
#pragma once

#include "GSRoot.hpp"

namespace vemrox {

// Types 0 and 1 are modeless, 2 modal; any other value has no dialog class.
enum class BrowserDialogType : Int32 {
    Modeless = 0,
    Palette = 1,
    Modal = 2
};

// Given by the caller that opens a page; the dialog GUID names the page everywhere.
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

// What every dialog object of a page is made with.
class BrowserDlgOptions {
public:
    BrowserDlgOptions (BrowserDialogType dialogType, short dlgResourceId, short dlgIconId, const GS::Guid& dlgGuid)
        : dialogType (dialogType), dlgResourceId (dlgResourceId), dlgIconId (dlgIconId), dlgGuid (dlgGuid)
    {
    }

    BrowserDialogType GetDialogType () const { return dialogType; }
    short GetDlgResourceId () const { return dlgResourceId; }
    short GetDlgIconId () const { return dlgIconId; }
    const GS::Guid& GetDlgGuid () const { return dlgGuid; }

private:
    BrowserDialogType dialogType;
    short dlgResourceId;
    short dlgIconId;
    GS::Guid dlgGuid;
};

} // namespace vemrox

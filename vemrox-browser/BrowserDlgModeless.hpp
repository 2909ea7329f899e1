// Modeless pages: palettes beside the model, registered with the host as modeless
// windows so that they take its palette-control messages.
#pragma once

#include <map>

#include "BrowserDlgBase.hpp"
#include "BrowserDlgKeyboardHandler.hpp"
#include "GSFastLock.hpp"
#include "GSHashSet.hpp"
#include "GuidRegistry.hpp"

namespace vemrox {

class BrowserWrapper;

// The host knows a modeless page window by a 32-bit reference id: the sum, wrapping, of
// the GUID's four 32-bit words, each read little-endian from its bytes in text order. The
// null GUID gives 0; different GUIDs may give the same id.
Int32 DialogRefId (const GS::Guid& dlgGuid);

class BrowserDlgModelessBase : public BrowserDlgBase, public BrowserDlgKeyboardHandler {
public:
    // The control flags and the reference dialog value the host is given.
    static constexpr API_PaletteControlFlags ControlFlags = 2039;
    static constexpr short ShowReference = -32768;

    BrowserDlgModelessBase (const BrowserDlgOptions& options, DG::ModelessBase* palette, BrowserWrapper* wrapper);
    ~BrowserDlgModelessBase () override;

    // Registers an observer that owns the palette unless the GUID has one (then the
    // palette stays with the caller).
    static void CreateInstance (const BrowserDlgOptions& options, DG::ModelessBase* palette, BrowserWrapper* wrapper);
    static void DeleteInstance (const GS::Guid& dlgGuid);
    static BrowserDlgModelessBase* GetInstance (const GS::Guid& dlgGuid);
    static bool HasInstance (const GS::Guid& dlgGuid);
    // At unload.
    static void DeleteAllInstances ();

    void ShowDlg () override;
    void HideDlg () override;
    void EnableItems ();
    void DisableItems ();
    bool IsVisible () const;
    // The close box only hides the page.
    void PanelCloseRequested (const DG::PanelCloseRequestEvent& event, bool* accepted) override;

    // Reference-id book-keeping: the GUID once registered, and the GUID each id names
    // (a later GUID of an equal id takes it over). Both only grow.
    static void SetPaletteGuid (const GS::Guid& dlgGuid);
    // The GUID when it was registered, else the null GUID.
    static GS::Guid DialogGuid (const GS::Guid& dlgGuid);
    // The reference id of DialogGuid's answer.
    static Int32 DialogRefId (const GS::Guid& dlgGuid);
    static void RegisterPaletteControlCallBack (const GS::Guid& dlgGuid);
    static void UnRegisterPaletteControlCallBack (const GS::Guid& dlgGuid);
    // The host's palette-control messages 1 to 7; always 0.
    static GSErrCode PaletteAPIControlCallBack (Int32 referenceID, API_PaletteMessageID messageID, IntPtr param);

private:
    DG::ModelessBase* palette;

    static GuidRegistry<BrowserDlgModelessBase> m_instances;
    static GS::FastLock m_instancesLock;
    static GS::HashSet<GS::Guid> m_guids;
    static std::map<Int32, GS::Guid> m_refIds;
    // The pages a hide-begin found visible, one flag per page.
    static GS::HashSet<GS::Guid> paletteOpenAtClose;
};

// Dialog type 0: a palette without a GUID.
class BrowserDlgModeless : public DG::Palette {
public:
    explicit BrowserDlgModeless (const BrowserDlgOptions& options);
};

// Dialog type 1: a palette that carries the dialog GUID.
class BrowserDlgPalette : public DG::Palette {
public:
    explicit BrowserDlgPalette (const BrowserDlgOptions& options);
};

} // namespace vemrox

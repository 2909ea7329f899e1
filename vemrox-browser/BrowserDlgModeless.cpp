/*
 * Runs modeless pages as host palettes: a page gets an observer, registered under its dialog GUID,
 * that turns the host's palette-control messages into show, hide, enable and disable calls. The
 * constructor records the GUID, registers the callback and starts event processing; the destructor
 * undoes the last two. The callback is given only a 32-bit id, so it goes from id to GUID through
 * m_refIds and from GUID to observer through m_instances. The id tables outlast the observers, so
 * a message for a deleted page is still recognised but finds no observer to act on.
 */
#include "BrowserDlgModeless.hpp"

namespace vemrox {

GuidRegistry<BrowserDlgModelessBase> BrowserDlgModelessBase::m_instances;
GS::FastLock BrowserDlgModelessBase::m_instancesLock;
GS::HashSet<GS::Guid> BrowserDlgModelessBase::m_guids;
std::map<Int32, GS::Guid> BrowserDlgModelessBase::m_refIds;
GS::HashSet<GS::Guid> BrowserDlgModelessBase::paletteOpenAtClose;

Int32 DialogRefId (const GS::Guid& dlgGuid)
{
    // Unsigned, so that overflow wraps instead of being undefined. With the first four bytes 01 02
    // 00 00 (513), the next four FF and the rest zero, 513 + 4294967295 wraps to 512.
    UInt32 sum = 0;
    for (int word = 0; word < 4; ++word) {
        const UInt8* b = dlgGuid.bytes + 4 * word;
        sum += UInt32 (b[0]) | UInt32 (b[1]) << 8 | UInt32 (b[2]) << 16 | UInt32 (b[3]) << 24;
    }
    return Int32 (sum);
}

BrowserDlgModelessBase::BrowserDlgModelessBase (const BrowserDlgOptions& options, DG::ModelessBase* palette,
                                                BrowserWrapper* wrapper)
    : BrowserDlgBase (options, palette), BrowserDlgKeyboardHandler (palette, wrapper), palette (palette)
{
    // Must come before the registration: the member DialogRefId answers 0 for a GUID not yet in
    // m_guids, and the window would be registered under id 0 with a null GUID.
    SetPaletteGuid (options.GetDlgGuid ());
    RegisterPaletteControlCallBack (options.GetDlgGuid ());
    if (palette != nullptr)
        palette->BeginEventProcessing ();
}

BrowserDlgModelessBase::~BrowserDlgModelessBase ()
{
    // The id can still be worked out here because m_guids never loses an entry.
    UnRegisterPaletteControlCallBack (Options ().GetDlgGuid ());
    if (palette != nullptr)
        palette->EndEventProcessing ();
}

void BrowserDlgModelessBase::CreateInstance (const BrowserDlgOptions& options, DG::ModelessBase* palette,
                                             BrowserWrapper* wrapper)
{
    GS::Guard<GS::FastLock> guard (m_instancesLock);
    // Check and add share one lock, and nothing is constructed for a known GUID, because the
    // constructor itself registers the window with the host.
    if (!m_instances.Contains (options.GetDlgGuid ()))
        m_instances.Add (options.GetDlgGuid (),
                         GS::Ref<BrowserDlgModelessBase> (new BrowserDlgModelessBase (options, palette, wrapper)));
}

void BrowserDlgModelessBase::DeleteInstance (const GS::Guid& dlgGuid)
{
    GS::Ref<BrowserDlgModelessBase> removed;
    {
        GS::Guard<GS::FastLock> guard (m_instancesLock);
        removed = m_instances.Remove (dlgGuid);
    }
}

BrowserDlgModelessBase* BrowserDlgModelessBase::GetInstance (const GS::Guid& dlgGuid)
{
    return m_instances.Get (dlgGuid);
}

bool BrowserDlgModelessBase::HasInstance (const GS::Guid& dlgGuid)
{
    return m_instances.Contains (dlgGuid);
}

void BrowserDlgModelessBase::DeleteAllInstances ()
{
    std::vector<GuidRegistry<BrowserDlgModelessBase>::Entry> all;
    {
        GS::Guard<GS::FastLock> guard (m_instancesLock);
        all = m_instances.TakeAll ();
    }
}

void BrowserDlgModelessBase::ShowDlg ()
{
    if (palette == nullptr)
        return;
    palette->Show (ShowReference);
    palette->BringToFront ();
}

void BrowserDlgModelessBase::HideDlg ()
{
    if (palette != nullptr)
        palette->Hide ();
}

void BrowserDlgModelessBase::EnableItems ()
{
    if (palette != nullptr)
        palette->EnableItems ();
}

void BrowserDlgModelessBase::DisableItems ()
{
    if (palette != nullptr)
        palette->DisableItems ();
}

bool BrowserDlgModelessBase::IsVisible () const
{
    return palette != nullptr && palette->IsVisible ();
}

void BrowserDlgModelessBase::PanelCloseRequested (const DG::PanelCloseRequestEvent&, bool* accepted)
{
    HideDlg ();
    *accepted = true;
}

void BrowserDlgModelessBase::SetPaletteGuid (const GS::Guid& dlgGuid)
{
    m_guids.Add (dlgGuid);
    m_refIds[DialogRefId (dlgGuid)] = dlgGuid;
}

GS::Guid BrowserDlgModelessBase::DialogGuid (const GS::Guid& dlgGuid)
{
    return m_guids.Contains (dlgGuid) ? dlgGuid : GS::Guid ();
}

Int32 BrowserDlgModelessBase::DialogRefId (const GS::Guid& dlgGuid)
{
    const GS::Guid known = DialogGuid (dlgGuid);
    // The qualified name picks the free function; unqualified, the call would find this member and
    // recurse without end.
    return known.IsNull () ? 0 : vemrox::DialogRefId (known);
}

void BrowserDlgModelessBase::RegisterPaletteControlCallBack (const GS::Guid& dlgGuid)
{
    ACAPI_RegisterModelessWindow (DialogRefId (dlgGuid), PaletteAPIControlCallBack, ControlFlags,
                                  GSGuid2APIGuid (DialogGuid (dlgGuid)));
}

void BrowserDlgModelessBase::UnRegisterPaletteControlCallBack (const GS::Guid& dlgGuid)
{
    ACAPI_UnregisterModelessWindow (DialogRefId (dlgGuid));
}

GSErrCode BrowserDlgModelessBase::PaletteAPIControlCallBack (Int32 referenceID, API_PaletteMessageID messageID, IntPtr param)
{
    // An id that was never recorded is answered with NoError and no action.
    const auto known = m_refIds.find (referenceID);
    if (known == m_refIds.end ())
        return NoError;
    const GS::Guid dlgGuid = known->second;
    BrowserDlgModelessBase* page = GetInstance (dlgGuid);
    // Taken once, before a case below hides or shows the page; the hide, disable and enable cases
    // decide by this state.
    const bool visible = page != nullptr && page->IsVisible ();
    switch (messageID) {
        case APIPalMsg_ClosePalette:
            if (page != nullptr)
                page->HideDlg ();
            break;
        case APIPalMsg_HidePalette_Begin:
            // Hide-begin remembers whether the page was open, and hide-end restores it. A visible
            // page is flagged and hidden, then shown again at the end; a page already hidden loses
            // any old flag, so the end message leaves it hidden.
            if (visible) {
                paletteOpenAtClose.Add (dlgGuid);
                page->HideDlg ();
            } else {
                paletteOpenAtClose.Delete (dlgGuid);
            }
            break;
        case APIPalMsg_HidePalette_End:
            // The flag stays set here; the next hide-begin sets it anew or removes it.
            if (paletteOpenAtClose.Contains (dlgGuid) && page != nullptr && !visible)
                page->ShowDlg ();
            break;
        case APIPalMsg_DisableItems_Begin:
            if (visible)
                page->DisableItems ();
            break;
        case APIPalMsg_DisableItems_End:
            if (visible)
                page->EnableItems ();
            break;
        case APIPalMsg_OpenPalette:
            if (page != nullptr)
                page->ShowDlg ();
            break;
        case APIPalMsg_IsPaletteVisible:
            // The answer goes back through param, which carries the address of a bool; a page
            // without an observer counts as not visible.
            if (param != 0)
                *reinterpret_cast<bool*> (param) = visible;
            break;
        default:
            break;
    }
    return NoError;
}

BrowserDlgModeless::BrowserDlgModeless (const BrowserDlgOptions& options)
    : DG::Palette (ACAPI_GetOwnResModule (), options.GetDlgResourceId (), ACAPI_GetOwnResModule ())
{
}

BrowserDlgPalette::BrowserDlgPalette (const BrowserDlgOptions& options)
    : DG::Palette (ACAPI_GetOwnResModule (), options.GetDlgResourceId (), ACAPI_GetOwnResModule (), options.GetDlgGuid ())
{
}

} // namespace vemrox

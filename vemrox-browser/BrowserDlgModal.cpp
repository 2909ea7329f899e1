/*
 * Keeps one observer per dialog GUID for modal pages and drives the dialog through it. ShowDlg
 * enters the dialog's loop, PanelOpened connects the page's controller once the window is open,
 * and HideDlg or the close box aborts the loop. The registry and its lock are static, shared by
 * the modal pages; the dialog itself only carries the target of its close box.
 */
#include "BrowserDlgModal.hpp"

#include "Browser.hpp"
#include "BrowserController.hpp"

namespace vemrox {

GuidRegistry<BrowserDlgModalBase> BrowserDlgModalBase::m_instances;
GS::FastLock BrowserDlgModalBase::m_instancesLock;

BrowserDlgModalBase::BrowserDlgModalBase (const BrowserDlgOptions& options, DG::ModalDialog* modalDialog)
    : BrowserDlgBase (options, modalDialog), modalDialog (modalDialog)
{
}

void BrowserDlgModalBase::CreateInstance (const BrowserDlgOptions& options, DG::ModalDialog* modalDialog)
{
    GS::Guard<GS::FastLock> guard (m_instancesLock);
    if (!m_instances.Contains (options.GetDlgGuid ()))
        m_instances.Add (options.GetDlgGuid (), GS::Ref<BrowserDlgModalBase> (new BrowserDlgModalBase (options, modalDialog)));
}

void BrowserDlgModalBase::DeleteInstance (const GS::Guid& dlgGuid)
{
    // Declared outside the locked block, so the reference taken from the registry is dropped after
    // the lock is released; a destructor run by that drop does not hold m_instancesLock.
    GS::Ref<BrowserDlgModalBase> removed;
    {
        GS::Guard<GS::FastLock> guard (m_instancesLock);
        removed = m_instances.Remove (dlgGuid);
    }
}

BrowserDlgModalBase* BrowserDlgModalBase::GetInstance (const GS::Guid& dlgGuid)
{
    return m_instances.Get (dlgGuid);
}

bool BrowserDlgModalBase::HasInstance (const GS::Guid& dlgGuid)
{
    return m_instances.Contains (dlgGuid);
}

void BrowserDlgModalBase::DeleteAllInstances ()
{
    std::vector<GuidRegistry<BrowserDlgModalBase>::Entry> all;
    {
        GS::Guard<GS::FastLock> guard (m_instancesLock);
        all = m_instances.TakeAll ();
    }
}

void BrowserDlgModalBase::ShowDlg ()
{
    if (modalDialog != nullptr)
        modalDialog->Invoke ();
}

void BrowserDlgModalBase::HideDlg ()
{
    if (modalDialog != nullptr)
        modalDialog->Abort ();
}

void BrowserDlgModalBase::PanelOpened (const DG::PanelOpenEvent& event)
{
    BrowserDlgBase::PanelOpened (event);
    // The page is looked up by the dialog's GUID at open time; without a page or a controller the
    // window opens unconnected.
    Browser* page = Browser::GetInstance (Options ().GetDlgGuid ());
    if (page != nullptr && page->GetController () != nullptr)
        page->GetController ()->ConnectDlg ();
}

BrowserDlgModal::BrowserDlgModal (const BrowserDlgOptions& options)
    : DG::ModalDialog (ACAPI_GetOwnResModule (), options.GetDlgResourceId (), ACAPI_GetOwnResModule ()),
      closeHelper ((new OsxCloseHelper)->initWithDialog (this))
{
    Attach (*closeHelper);
}

BrowserDlgModal::~BrowserDlgModal ()
{
    // Detached here because closeHelper, a member, is freed only after this body has run.
    Detach (*closeHelper);
}

} // namespace vemrox

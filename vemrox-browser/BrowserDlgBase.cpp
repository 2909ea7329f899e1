/*
 * Attaches a page's observer to its host dialog for as long as the observer lives, hides the
 * dialog's own items and settles who deletes the dialog.
 */
#include "BrowserDlgBase.hpp"

namespace vemrox {

BrowserDlgBase::BrowserDlgBase (const BrowserDlgOptions& options, DG::Dialog* dialog)
    : options (options), dialog (dialog)
{
    if (dialog == nullptr)
        return;
    // Dialog items are numbered from 1, so the last one equals the count.
    const short items = DGGetDialogItemCount (dialog->GetId ());
    for (short item = 1; item <= items; ++item)
        DGHideItem (dialog->GetId (), item);
    if (options.GetDlgIconId () > 0)
        dialog->SetIcon (ACAPI_GetOwnResModule (), options.GetDlgIconId ());
    dialog->Attach (*this);
}

BrowserDlgBase::~BrowserDlgBase ()
{
    if (dialog == nullptr)
        return;
    // Detached before the delete, while the dialog still exists. A modal dialog is left alone
    // because BrowserController holds it in a unique_ptr.
    dialog->Detach (*this);
    if (options.GetDialogType () != BrowserDialogType::Modal)
        delete dialog;
}

void BrowserDlgBase::PanelOpened (const DG::PanelOpenEvent&)
{
    DBPrintf ("Opened\n");
}

void* BrowserDlgBase::GetAcWindow (const DG::Dialog* dialog)
{
    return dialog != nullptr ? dialog->GetNativeWindow () : nullptr;
}

} // namespace vemrox

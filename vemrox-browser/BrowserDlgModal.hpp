// The modal dialog of a page: its loop runs inside the command that opens the page.
#pragma once

#include <memory>

#include "BrowserDlgBase.hpp"
#include "GSFastLock.hpp"
#include "GuidRegistry.hpp"

namespace vemrox {

class BrowserDlgModalBase : public BrowserDlgBase {
public:
    BrowserDlgModalBase (const BrowserDlgOptions& options, DG::ModalDialog* modalDialog);

    // Registers an observer of the dialog unless the GUID has one.
    static void CreateInstance (const BrowserDlgOptions& options, DG::ModalDialog* modalDialog);
    static void DeleteInstance (const GS::Guid& dlgGuid);
    static BrowserDlgModalBase* GetInstance (const GS::Guid& dlgGuid);
    static bool HasInstance (const GS::Guid& dlgGuid);
    // At unload.
    static void DeleteAllInstances ();

    // Runs the dialog's loop; returns when it ends.
    void ShowDlg () override;
    // Ends the loop.
    void HideDlg () override;
    // Loads the page once the window is there.
    void PanelOpened (const DG::PanelOpenEvent& event) override;

    DG::ModalDialog* GetModalDialog () const { return modalDialog; }

private:
    DG::ModalDialog* modalDialog;

    static GuidRegistry<BrowserDlgModalBase> m_instances;
    static GS::FastLock m_instancesLock;
};

} // namespace vemrox

// The target of the modal dialog's close box: the box ends the loop as HideDlg does.
class OsxCloseHelper : public DG::PanelObserver {
public:
    OsxCloseHelper* initWithDialog (DG::ModalDialog* dialog)
    {
        acDialogRef = dialog;
        return this;
    }
    void closeWindow ()
    {
        if (acDialogRef != nullptr)
            acDialogRef->Abort ();
    }
    DG::ModalDialog* acDialog () const { return acDialogRef; }

    // The window's close request: this target ends the loop itself.
    void PanelCloseRequested (const DG::PanelCloseRequestEvent&, bool* accepted) override
    {
        *accepted = false;
        closeWindow ();
    }

private:
    DG::ModalDialog* acDialogRef = nullptr;
};

namespace vemrox {

class BrowserDlgModal : public DG::ModalDialog {
public:
    explicit BrowserDlgModal (const BrowserDlgOptions& options);
    ~BrowserDlgModal () override;

private:
    std::unique_ptr<OsxCloseHelper> closeHelper;
};

} // namespace vemrox

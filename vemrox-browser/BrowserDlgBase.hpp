// The observer that ties a page to the host dialog showing it: the dialog's own items
// are hidden, so only the web view shows.
#pragma once

#include "BrowserOptions.hpp"
#include "DGPanel.hpp"

namespace vemrox {

class BrowserDlgBase : public DG::PanelObserver {
public:
    // `dialog` may be null; modeless kinds own it, the modal kind does not.
    BrowserDlgBase (const BrowserDlgOptions& options, DG::Dialog* dialog);
    ~BrowserDlgBase () override;
    BrowserDlgBase (const BrowserDlgBase&) = delete;
    BrowserDlgBase& operator= (const BrowserDlgBase&) = delete;

    void PanelOpened (const DG::PanelOpenEvent& event) override;
    void PanelResized (const DG::PanelResizeEvent&) override {}
    void PanelResizeExited (const DG::PanelResizeEvent&) override {}
    void PanelMoving (const DG::PanelMoveEvent&) override {}
    void PanelMoved (const DG::PanelMoveEvent&) override {}

    virtual void ShowDlg () = 0;
    virtual void HideDlg () = 0;

    const BrowserDlgOptions& Options () const { return options; }
    const BrowserDlgOptions& GetOptions () const { return options; }
    // The dialog's native window (a GtkWindow*), or null without a dialog.
    void* GetAcWindow () const { return GetAcWindow (dialog); }
    static void* GetAcWindow (const DG::Dialog* dialog);
    DG::Dialog* GetDialog () const { return dialog; }

    void SetBrowserWindow (void* window) { browserWindow = window; }
    void* GetBrowserWindow () const { return browserWindow; }
    void SetBrowserDlgSize (Int32, Int32) {}

private:
    BrowserDlgOptions options;
    void* browserWindow = nullptr;
    DG::Dialog* dialog;
};

} // namespace vemrox

// Keys typed into a modeless page's text fields. It does nothing yet: no modeless page
// is opened by the add-on.
#pragma once

#include "DGPanel.hpp"

namespace vemrox {

class BrowserWrapper;

class BrowserDlgKeyboardHandler {
public:
    BrowserDlgKeyboardHandler (DG::ModelessBase*, BrowserWrapper*) {}
    virtual ~BrowserDlgKeyboardHandler () = default;
};

} // namespace vemrox

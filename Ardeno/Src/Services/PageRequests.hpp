// A page's command as text, read as the page controller reads it, and the developer entry
// through which the host hands such texts to a page that has no web view (a headless
// page, docs/pages.md).
#pragma once

#include <cstddef>
#include <string>

#include "GSRoot.hpp"

namespace vemrox {

// Reads the command text as JSON (not JSON: status 0, "Command parse error") and runs it
// for the page of dlgGuid as the controller does: a built-in command of the page library,
// else the product's MessageToAddon. The status the command answers.
int RunPageRequest (const GS::Guid& dlgGuid, const std::string& commandText, std::string& response, std::string& errorText);

} // namespace vemrox

// Whether the page of that dialog resource (32602 the tile page, 32603 the accessory page)
// is open: its dialog exists, or a headless page (ARDENO_PAGES_HEADLESS) was shown.
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_PageOpen (short dialogId);

// Web views alive in the add-on (0 once every page is closed).
extern "C" __attribute__ ((visibility ("default"))) int ArdenoDebug_LiveViews ();

// Runs one command text of the open page of that dialog resource, as its requests run
// inside the command that opened it, and hands over the status, the response and the
// error text. False, with nothing run, when that page is not open.
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_PageRequest (
    short dialogId, const char* commandText, size_t length,
    void (*answer) (int status, const char* response, const char* errorText, void* context), void* context);

// The reply text of the last request the page of that dialog resource posted, then
// forgotten (empty: none), handed to `take`. A request that closes its page gets no reply
// in the page; a developer session still prints what the controller answered.
extern "C" __attribute__ ((visibility ("default"))) void ArdenoDebug_TakePageReply (
    short dialogId, void (*take) (const char* reply, void* context), void* context);

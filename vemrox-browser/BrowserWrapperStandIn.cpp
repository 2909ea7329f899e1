// Stand-in for the web view until the WebKitGTK view is merged: the view holder that
// shows nothing, so pages open as empty dialogs.
#include "BrowserWrapper.hpp"

namespace vemrox {

BrowserWrapper::BrowserWrapper () : cell (nullptr) {}
BrowserWrapper::~BrowserWrapper () = default;
void BrowserWrapper::LoadUrl (void*, const GS::UniString&) {}
void BrowserWrapper::LoadUrl (void*, const GS::UniString&, const GS::UniString&) {}
void BrowserWrapper::LoadUrl (void*, const GS::UniString&, const GS::UniString&, const GS::UniString&, const GS::UniString&) {}
void BrowserWrapper::Close () {}
void BrowserWrapper::Reload () const {}
void BrowserWrapper::ExecuteCadMessage (const CadRequest&) const {}
bool BrowserWrapper::ActiveElementIsInput () const { return false; }
bool BrowserWrapper::IsConnected () const { return false; }
void BrowserWrapper::SetLoadFailedHandler (LoadFailedHandler handler) { loadFailed = std::move (handler); }
int BrowserWrapper::LiveViewCount () { return 0; }
bool BrowserWrapper::AllowCertificateForHost (const std::string&, const std::string&, std::string& error)
{
    error = "this build has no web view";
    return false;
}

} // namespace vemrox

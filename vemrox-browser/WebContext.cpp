#include "WebContext.hpp"

#include <webkit2/webkit2.h>

#include "PageAlerts.hpp"
#include "utils/BoundedFile.hpp"

namespace vemrox {
namespace WebContext {

namespace {

WebKitWebContext* context = nullptr;

} // namespace

WebKitWebContext* Get ()
{
    if (context == nullptr) {
        context = webkit_web_context_new_ephemeral ();
        WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager (context);
        webkit_website_data_manager_set_tls_errors_policy (data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
        // Pages keep their state in memory only; the cache would be a file on disk.
        webkit_web_context_set_cache_model (context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    }
    return context;
}

bool AllowCertificateForHost (const std::string& pemFile, const std::string& host, std::string& error)
{
    error.clear ();
    if (host.empty ()) {
        error = PageAlerts::CertificateNoHostText ();
        return false;
    }
    // Read bounded as every file is: a pipe named here would block the menu command.
    std::string pem;
    if (!ReadBoundedFile (pemFile, pem, error))
        return false;
    GError* failure = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_pem (pem.data (), static_cast<gssize> (pem.size ()), &failure);
    if (certificate == nullptr) {
        error = failure != nullptr ? failure->message : PageAlerts::CertificateUnreadableText ();
        g_clear_error (&failure);
        return false;
    }
    webkit_web_context_allow_tls_certificate_for_host (Get (), certificate, host.c_str ());
    g_object_unref (certificate);
    return true;
}

void Release ()
{
    g_clear_object (&context);
}

} // namespace WebContext
} // namespace vemrox

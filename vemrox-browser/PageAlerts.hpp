// A page's alerts, confirmations and prompts as the host's alerts, and the texts of the
// page view (buttons, why a page could not be shown) from the add-on's resources.
#pragma once

#include <string>

typedef struct _WebKitScriptDialog WebKitScriptDialog;

namespace vemrox {
namespace PageAlerts {

// Shows the page's dialog and answers it before returning: an alert with "OK" (error
// style); a confirmation with "OK" and "Cancel" (warning style), confirmed exactly when
// "OK" was pressed; a prompt with "Submit" whose field starts empty with the default text
// as its placeholder. A page that is left is let go without asking. True: answered.
bool Run (WebKitScriptDialog* dialog);

// "HTTP status N".
std::string HttpStatusText (int status);
// The web engine put an empty page in place of the address without a failure.
std::string NotLoadedText ();
// Why the server's certificate was refused, from its TLS flags (GTlsCertificateFlags).
std::string CertificateText (unsigned flags);
// Why a certificate given for the pages' host was not taken: no host named, or a file
// the system could not read as a certificate without saying why.
std::string CertificateNoHostText ();
std::string CertificateUnreadableText ();

} // namespace PageAlerts
} // namespace vemrox

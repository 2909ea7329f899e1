// The one web context of the process: ephemeral (nothing is written under the user's
// home), TLS errors never ignored, file access from file addresses left off.
#pragma once

#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace vemrox {
namespace WebContext {

// The context every page view uses; made on first use.
WebKitWebContext* Get ();

// Accepts the certificate in the PEM file for that host only; false with the reason.
bool AllowCertificateForHost (const std::string& pemFile, const std::string& host, std::string& error);

// Drops the context (unloading the add-on); the next Get makes a fresh one, without
// the certificates accepted before.
void Release ();

} // namespace WebContext
} // namespace vemrox

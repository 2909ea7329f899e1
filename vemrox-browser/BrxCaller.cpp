#include "BrxCaller.hpp"

#include <map>
#include <utility>

#include "PageProtocol.hpp"
#include "WebUtils.hpp"

// The page controller comes with the page dialogs; until they are built in, a request
// gets the empty reply (the page hears "Result is empty").
#if __has_include("BrowserOptions.hpp")
#include "BrowserController.hpp"
#define ARDENO_HAS_PAGE_CONTROLLER 1
#endif

namespace vemrox {

namespace {

BrxCaller::Controller& Replacement ()
{
    static BrxCaller::Controller controller;
    return controller;
}

std::map<std::string, std::string>& LastReplies ()
{
    static std::map<std::string, std::string> replies;
    return replies;
}

std::string PageController (const std::string& dlgGuid, const std::string& requestText)
{
#ifdef ARDENO_HAS_PAGE_CONTROLLER
    return BrowserController::HiJackedMac (dlgGuid.c_str (), requestText.c_str ());
#else
    (void) dlgGuid;
    (void) requestText;
    return std::string ();
#endif
}

} // namespace

void BrxCaller::SendToCad (const std::string& kind, const std::string& dlgGuid, const std::string& command,
                           const Reply& reply)
{
    const std::string requestText = PageProtocol::RequestText (kind, WebUtils::UUIDString (), command);
    // A copy: the controller may replace itself while it runs.
    const Controller controller = Replacement ();
    const std::string replyText = controller ? controller (dlgGuid, requestText) : PageController (dlgGuid, requestText);
    LastReplies ()[dlgGuid] = replyText;
    if (reply)
        reply (replyText);
}

std::string BrxCaller::TakeLastReply (const std::string& dlgGuid)
{
    auto& replies = LastReplies ();
    auto it = replies.find (dlgGuid);
    if (it == replies.end ())
        return std::string ();
    std::string text = std::move (it->second);
    replies.erase (it);
    return text;
}

BrxCaller::Controller BrxCaller::SetController (Controller controller)
{
    std::swap (Replacement (), controller);
    return controller;
}

} // namespace vemrox

// The request path from a page's script to the page controller: the request text formed
// from the page's command, handed over synchronously, the reply handed back.
#pragma once

#include <functional>
#include <string>

namespace vemrox {

class BrxCaller {
public:
    // Answers a request text of the dialog GUID text with the reply text.
    typedef std::function<std::string (const std::string& dlgGuid, const std::string& requestText)> Controller;
    typedef std::function<void (const std::string& replyText)> Reply;

    // Forms the request text of the kind under a new request id with the command object
    // text, hands it to the controller and calls `reply` once, before returning, with the
    // reply text (the empty text included).
    static void SendToCad (const std::string& kind, const std::string& dlgGuid, const std::string& command,
                           const Reply& reply);

    // Puts another controller in place of the page controller (tests); an empty one
    // restores it. Returns the one that was in place.
    static Controller SetController (Controller controller);

    // The reply text of the last request of the dialog GUID text, then forgotten; also
    // when it never reached its page because the page closed meanwhile (developer
    // sessions print it). Empty when none.
    static std::string TakeLastReply (const std::string& dlgGuid);
};

} // namespace vemrox

/*
 * Runs a page command that arrives as text and offers C entry points for driving and watching the
 * pages from outside. A dialog resource id is first turned into the key of its page; the text is
 * then parsed and given to the page library's own commands or, if it is none of them, to the
 * product's. Results go back through callbacks whose text pointers are good only during the call,
 * so a caller must copy what it wants to keep.
 */
#include "Services/PageRequests.hpp"

#include <rapidjson/document.h>

#include "Browser.hpp"
#include "BrowserCommands.hpp"
#include "BrowserCommandsInternal.hpp"
#include "BrowserController.hpp"
#include "BrowserWrapper.hpp"
#include "BrxCaller.hpp"
#include "PageProtocol.hpp"
#include "ResourceIds.hpp"
#include "ResponseStatus.hpp"
#include "Services/ElementEvents.hpp"
#include "Services/OpenPages.hpp"

namespace vemrox {

namespace {

// Null for any other dialog id, which the callers must test. The pointer is to a global, so there
// is nothing to free.
const GS::Guid* PageOfDialog (short dialogId)
{
    if (dialogId == TilePageDialogId)
        return &roofTilingGuid;
    if (dialogId == AccessoryPageDialogId)
        return &accessoriesGuid;
    return nullptr;
}

} // namespace

int RunPageRequest (const GS::Guid& dlgGuid, const std::string& commandText, std::string& response, std::string& errorText)
{
    response.clear ();
    errorText.clear ();
    rapidjson::Document command;
    // Read as the controller reads a request's command: nesting limited, UTF-8 checked.
    if (!PageProtocol::ReadCommand (commandText, command)) {
        errorText = PageProtocol::CommandParseError;
        return static_cast<int> (ResponseStatus::Failed);
    }
    // The library's own commands first, as the controller runs them.
    if (BrowserCommandsInternal::IsInternalCommand (command)) {
        // Each step may be missing, and the null is passed on: the internal command is still run,
        // with no pipe client.
        const Browser* browser = Browser::GetInstance (dlgGuid);
        BrowserController* controller = browser != nullptr ? browser->GetController () : nullptr;
        PipeClient* pipeClient = controller != nullptr ? controller->GetPipeClient () : nullptr;
        return BrowserCommandsInternal::MessageToAddon (command, response, errorText, pipeClient);
    }
    return BrowserCommands::MessageToAddon (dlgGuid, command, response, errorText);
}

} // namespace vemrox

bool ArdenoDebug_PageOpen (short dialogId)
{
    // An unknown dialog id counts as a page that is not open.
    const GS::Guid* page = vemrox::PageOfDialog (dialogId);
    return page != nullptr && vemrox::Browser::IsPageOpen (*page);
}

void ArdenoDebug_TakePageReply (short dialogId, void (*take) (const char* reply, void* context), void* context)
{
    const GS::Guid* page = vemrox::PageOfDialog (dialogId);
    // Taken before the callback is tested, so the reply is forgotten even when take is null. An
    // unknown dialog id hands over an empty text.
    const std::string reply = page != nullptr ? vemrox::BrxCaller::TakeLastReply (page->ToUniString ().ToUTF8 ()) : std::string ();
    if (take != nullptr)
        take (reply.c_str (), context);
}

int ArdenoDebug_LiveViews ()
{
    return vemrox::BrowserWrapper::LiveViewCount ();
}

bool ArdenoDebug_PageRequest (short dialogId, const char* commandText, size_t length,
                              void (*answer) (int status, const char* response, const char* errorText, void* context), void* context)
{
    // Also guards the dereference below: a page that is open has a known dialog id.
    if (!ArdenoDebug_PageOpen (dialogId) || commandText == nullptr)
        return false;
    std::string response;
    std::string errorText;
    int status = 0;
    {
        // The page runs inside the menu command that opened it, and so do its actions.
        RefitBlocker ownChanges;
        // The length is given, so the text needs no closing zero. The block around this call ends
        // ownChanges before the answer callback runs.
        status = vemrox::RunPageRequest (*vemrox::PageOfDialog (dialogId), std::string (commandText, length), response, errorText);
    }
    if (answer != nullptr)
        answer (status, response.c_str (), errorText.c_str (), context);
    // True means that the command was run, not that it succeeded; the status handed to answer
    // tells that.
    return true;
}

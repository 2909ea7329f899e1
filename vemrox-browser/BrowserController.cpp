/*
 * Runs one page from showing to closing and answers the requests it sends. Show makes the dialog
 * for the configured type, runs or connects it, and reports a failure kept in a member that
 * CreateDialog and LoadFailed also write. Dialog instances are looked up by the dialog's GUID and
 * push channels by the generated bridge name; neither is trusted to outlive a call. Requests
 * arrive at the static HiJackedMac, which finds the controller by GUID, reads the request and
 * passes commands to CommandFunc. That tries the built-in commands first and the product's after
 * them, and wraps the outcome in a protocol reply.
 */
#include "BrowserController.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>

#include "Browser.hpp"
#include "BrowserCommands.hpp"
#include "BrowserCommandsInternal.hpp"
#include "BrowserDlgModal.hpp"
#include "BrowserDlgModeless.hpp"
#include "BrowserObservers.hpp"
#include "BrowserUtils.hpp"
#include "GSException.hpp"
#include "PipeClient.hpp"
#include "ResourceIds.hpp"
#include "ResponseStatus.hpp"
#include "utils/ProcessWindow.hpp"

namespace vemrox {

namespace {

const char* const NoInstance = "Doesn't have browser instace";
const char* const NoController = "BrowserController is null";
const char* const FatalError = "Fatal error";
const char* const UnknownFatalError = "Unknown Fatal error";
const char* const Dashes = "----------------------------------------------------------------------";

void Report (const std::string& text, bool withAlert)
{
    ACAPI_WriteReport (GS::UniString::FromUTF8 (text), withAlert);
}

} // namespace

// The channel's registry name joins bridge name, dialog GUID and process id with dots, as in
// "bridge.GUID.4711", so that two pages or two running processes do not share one.
BrowserController::BrowserController (const BrowserOptions& options)
    : options (options),
      generatedBridgeName (options.GetBridgeName () + "." + options.GetDlgGuid ().ToUniString () + "." +
                           GS::UniString::FromUTF8 (std::to_string (BrowserUtils::GetCurProcessId ())))
{
}

// Close comes first because the dialog instance refers to the modal dialog without owning it and
// detaches from it when destroyed; the dialog must still exist then.
BrowserController::~BrowserController ()
{
    Close ();
    modalDialog.reset ();
}

// Read from the environment at each call. With "without-display", an unset DISPLAY and an empty
// one count alike, and a value other than the two known ones means pages get windows.
bool BrowserController::HeadlessPages ()
{
    const char* headless = std::getenv ("ARDENO_PAGES_HEADLESS");
    if (headless == nullptr)
        return false;
    if (std::strcmp (headless, "1") == 0)
        return true;
    const char* display = std::getenv ("DISPLAY");
    return std::strcmp (headless, "without-display") == 0 && (display == nullptr || *display == '\0');
}

bool BrowserController::IsOpen () const
{
    return headlessOpen || GetBrowserDialog () != nullptr;
}

GSErrCode BrowserController::Show (const GS::UniString& pageUrl)
{
    // A modal dialog whose loop still runs is lower on the call stack, so freeing it here would
    // pull it from under that loop. A second Show is refused before anything is changed except the
    // failure text.
    if (modalDialog != nullptr && modalDialog->IsRunning ()) {
        failure = "the page is shown already";
        return APIERR_GENERAL;
    }
    Close ();
    modalDialog.reset ();
    url = pageUrl;
    // Cleared only after the old page is closed, so that the test at the end sees failures of this
    // Show alone.
    failure.clear ();
    if (HeadlessPages ()) {
        // No dialog, view or channel exists in this mode; the flag alone makes IsOpen answer true
        // until Hide or Close.
        headlessOpen = true;
        return NoError;
    }
    BrowserDlgBase* dialog = CreateDialog ();
    if (dialog == nullptr)
        return APIERR_GENERAL;
    // Set before the dialog is shown, since a modal page loads and may fail while ShowDlg is still
    // running its loop.
    wrapper.SetLoadFailedHandler ([this] (const std::string& reason) { LoadFailed (reason); });
    dialog->ShowDlg ();
    if (options.IsModal ()) {
        // The loop has returned: the page goes, and its dialog with it, outside the loop.
        Close ();
        modalDialog.reset ();
    } else {
        ConnectDlg ();
    }
    // For a modal page this covers the whole time it was open. For a modeless one, a load that
    // fails later no longer changes this result and shows only in GetFailure.
    return failure.empty () ? NoError : APIERR_GENERAL;
}

// Gives the dialog instance registered for the GUID, making it first if there is none. On failure
// the reason is in failure, the result is null and nothing was registered. Ownership differs by
// kind: the controller keeps the modal dialog, while the modeless instance takes over its palette.
BrowserDlgBase* BrowserController::CreateDialog ()
{
    const GS::Guid& guid = options.GetDlgGuid ();
    const BrowserDlgOptions dlgOptions (options.GetDialogType (), options.GetDlgResourceId (), options.GetDlgIconId (), guid);
    switch (options.GetDialogType ()) {
        case BrowserDialogType::Modal:
            if (!BrowserDlgModalBase::HasInstance (guid)) {
                auto dialog = std::make_unique<BrowserDlgModal> (dlgOptions);
                // Checked before the instance is created, so that an invalid dialog is simply
                // freed with the unique_ptr and no instance ever refers to it.
                if (!dialog->IsValid ()) {
                    failure = dialog->GetFailure ().ToUTF8 ();
                    return nullptr;
                }
                BrowserDlgModalBase::CreateInstance (dlgOptions, dialog.get ());
                modalDialog = std::move (dialog);
            }
            return BrowserDlgModalBase::GetInstance (guid);
        case BrowserDialogType::Palette:
        case BrowserDialogType::Modeless:
            if (!BrowserDlgModelessBase::HasInstance (guid)) {
                std::unique_ptr<DG::Palette> palette;
                if (options.GetDialogType () == BrowserDialogType::Palette)
                    palette.reset (new BrowserDlgPalette (dlgOptions));
                else
                    palette.reset (new BrowserDlgModeless (dlgOptions));
                if (!palette->IsValid ()) {
                    failure = palette->GetFailure ().ToUTF8 ();
                    return nullptr;
                }
                // The palette is released to the instance, whose BrowserDlgBase destructor deletes
                // it. The wrapper is passed along as a pointer to this controller's member, so the
                // instance must go before the controller does; Close sees to that.
                BrowserDlgModelessBase::CreateInstance (dlgOptions, palette.release (), &wrapper);
            }
            return BrowserDlgModelessBase::GetInstance (guid);
        default:
            failure = "no dialog is made for dialog type " + std::to_string (static_cast<Int32> (options.GetDialogType ()));
            return nullptr;
    }
}

// Called by the wrapper when the page does not load. The first reason is kept, as a later one may
// only follow from it, and an empty reason gets a stock text so that Show still sees a failure.
void BrowserController::LoadFailed (const std::string& reason)
{
    if (failure.empty ())
        failure = reason.empty () ? std::string ("the page did not load") : reason;
    // The view goes when the page closes: not from inside its own signal.
    if (BrowserDlgBase* dialog = GetBrowserDialog ())
        dialog->HideDlg ();
}

// Only takes the dialog off the screen: instance, view and channel stay, unlike after Close.
void BrowserController::Hide ()
{
    headlessOpen = false;
    if (BrowserDlgBase* dialog = GetBrowserDialog ())
        dialog->HideDlg ();
}

// Can be called repeatedly: each part is looked up or tested first, so a page already closed is
// left alone. The modal dialog object itself is not freed here, because a page's close request
// arrives while its loop is still running; Show and the destructor free it.
void BrowserController::Close ()
{
    headlessOpen = false;
    const GS::Guid& guid = options.GetDlgGuid ();
    if (options.IsModeless ()) {
        if (BrowserDlgModelessBase* dialog = BrowserDlgModelessBase::GetInstance (guid)) {
            dialog->HideDlg ();
            BrowserDlgModelessBase::DeleteInstance (guid);
        }
    } else if (options.IsModal ()) {
        if (BrowserDlgModalBase* dialog = BrowserDlgModalBase::GetInstance (guid)) {
            dialog->HideDlg ();
            BrowserDlgModalBase::DeleteInstance (guid);
        }
    }
    wrapper.Close ();
    // The page's channel goes with its view; showing the page again connects a new one.
    if (pipeClient != nullptr) {
        // Nulled along with the registry entry, so that GetPipeClient answers null and the next
        // ConnectDlg makes a new channel.
        pipeClient = nullptr;
        BrowserObservers::Remove (generatedBridgeName);
    }
}

// Loads the stored address into the dialog's window and, for modeless pages, sets up the push
// channel. Null means there was no dialog and nothing was loaded.
BrowserDlgBase* BrowserController::ConnectDlg ()
{
    BrowserDlgBase* dialog = GetBrowserDialog ();
    if (dialog == nullptr)
        return nullptr;
    wrapper.LoadUrl (dialog->GetAcWindow (), options.GetDlgGuid ().ToUniString (), url);
    if (options.IsModeless ()) {
        BrowserObservers::Init ();
        // Connecting again while the channel is registered keeps it, so the bridge name is not
        // added twice.
        if (GetPipeClient () == nullptr) {
            auto channel = std::make_unique<PipeClient> (options.GetDlgGuid (), generatedBridgeName, &wrapper,
                                                         options.IsBrowserDebug ());
            // Taken before Add, which may move the channel out of the unique_ptr and leave it
            // empty.
            PipeClient* made = channel.get ();
            // A channel the registry refuses is freed here, and the page gets no pushes.
            pipeClient = BrowserObservers::Add (channel) ? made : nullptr;
        }
    }
    return dialog;
}

// Looked up, not kept: the registry frees the channels at unload, before the pages close.
PipeClient* BrowserController::GetPipeClient () const
{
    return pipeClient != nullptr ? BrowserObservers::Find (generatedBridgeName) : nullptr;
}

// Goes through the push channel, so it does nothing for a modal or headless page or one whose
// channel is gone.
void BrowserController::Reload ()
{
    if (PipeClient* channel = GetPipeClient ())
        channel->SendRequest (CadRequest (CadRequestTarget::Window, CadRequestType::Reload));
}

// Sends the page elsewhere over the channel. The stored url is not changed, so GetUrl still gives
// the address of the last Show.
void BrowserController::LoadUrl (const GS::UniString& pageUrl)
{
    if (PipeClient* channel = GetPipeClient ())
        channel->SendRequest (CadRequest (CadRequestTarget::Window, CadRequestType::LoadUrl,
                                             PageProtocol::UrlObject (pageUrl.ToUTF8 ())));
}

GSErrCode BrowserController::DeleteCache ()
{
    return NoError;
}

GS::UniString BrowserController::GetGeneratedCacheFolder () const
{
    return GS::UniString ();
}

// Looked up by GUID at each call, so a dialog that was closed in the meantime gives null and not a
// stale pointer.
BrowserDlgBase* BrowserController::GetBrowserDialog () const
{
    switch (options.GetDialogType ()) {
        case BrowserDialogType::Modal:
            return BrowserDlgModalBase::GetInstance (options.GetDlgGuid ());
        case BrowserDialogType::Palette:
        case BrowserDialogType::Modeless:
            return BrowserDlgModelessBase::GetInstance (options.GetDlgGuid ());
        default:
            return nullptr;
    }
}

// Static, because the caller knows the page only by its GUID text. Null texts are read as empty.
// Errors found before the request is read have no request id, so their replies carry an empty one.
std::string BrowserController::HiJackedMac (const char* dlgGuidText, const char* requestText)
{
    GS::Guid guid;
    guid.ConvertFromString (dlgGuidText != nullptr ? dlgGuidText : "");
    if (!Browser::HasInstance (guid))
        return ErrorFunc (guid, "", nullptr, NoInstance);
    BrowserController* controller = Browser::GetInstance (guid)->GetController ();
    if (controller == nullptr) {
        Report (NoController, true);
        return ErrorFunc (guid, "", nullptr, NoController);
    }
    // A copy: the command may close the page.
    const BrowserOptions options = controller->GetOptions ();
    const std::string text = requestText != nullptr ? requestText : "";
    if (options.IsBrowserDebug ()) {
        Report (" ", false);
        Report (Dashes, false);
        BrowserUtils::PrintMessage (guid, "command", text);
    }
    PageProtocol::Request request;
    std::string errorReply;
    if (!PageProtocol::ReadRequest (text, request, errorReply)) {
        // The two known errors are recognised by comparing whole replies, since ReadRequest hands
        // back only the finished text. They go through ErrorFunc to be logged in debug mode; other
        // replies pass unchanged.
        for (const char* errorText : {PageProtocol::RequestParseError, PageProtocol::InvalidRequest})
            if (errorReply == PageProtocol::ErrorReply ("", errorText))
                return ErrorFunc (guid, "", &options, errorText);
        return errorReply;
    }
    // Needs no answer: the channel is made in ConnectDlg and not on the page's request.
    if (request.kind == PageProtocol::ConnectKind)
        return std::string ();
    if (request.kind == PageProtocol::CloseKind) {
        controller->Close ();
        return std::string ();
    }
    if (request.kind != PageProtocol::CommandKind)
        return std::string ();
    ProcessWindow::Show ();
    // The controller is used for the last time here, to find the channel. The command may close
    // the page, so what follows relies on locals and the copied options only. Exceptions thrown by
    // a command become replies inside CommandFunc, so Hide is still reached.
    const std::string reply = CommandFunc (guid, request.id, &options, request, controller->GetPipeClient ());
    ProcessWindow::Hide ();
    return reply;
}

std::string BrowserController::CommandFunc (const GS::Guid& dlgGuid, const std::string& id, const BrowserOptions* options,
                                            const PageProtocol::Request& request, PipeClient* pipeClient)
{
    rapidjson::Document command;
    std::string errorReply;
    if (!PageProtocol::ReadCommand (request, command, errorReply))
        return ErrorFunc (dlgGuid, id, options, PageProtocol::CommandParseError);
    try {
        std::string response;
        std::string errorText;
        // Built-in names win: a product command with the same name is never reached. Only built-in
        // commands get the channel.
        const int status = BrowserCommandsInternal::IsInternalCommand (command)
            ? BrowserCommandsInternal::MessageToAddon (command, response, errorText, pipeClient)
            : BrowserCommands::MessageToAddon (dlgGuid, command, response, errorText);
        const ResponseStatus responseStatus = static_cast<ResponseStatus> (status);
        if (options != nullptr && options->IsBrowserDebug ()) {
            BrowserUtils::PrintMessage (dlgGuid, "result", response, GS::UniString::FromUTF8 (ToString (responseStatus)));
            BrowserUtils::PrintMessage (dlgGuid, "errorMessage", errorText);
        }
        return PageProtocol::CommandReply (id, responseStatus, response, errorText);
    } catch (const GS::GSException& e) {
        const std::string reply = ErrorFunc (dlgGuid, id, options, FatalError);
        Report (e.GetMessage (), true);
        return reply;
    } catch (const std::exception& e) {
        const std::string reply = ErrorFunc (dlgGuid, id, options, FatalError);
        Report (e.what (), true);
        return reply;
    } catch (...) {
        const std::string reply = ErrorFunc (dlgGuid, id, options, UnknownFatalError);
        GS::UniString text;
        RSGetIndString (&text, PageCommandStrListId, PageUnknownFatalItem, ACAPI_GetOwnResModule ());
        ACAPI_WriteReport (text, true);
        return reply;
    }
}

// Builds the error reply and logs it when the page is in debug mode. Options may be null, as they
// are when no controller was found; then nothing is logged.
std::string BrowserController::ErrorFunc (const GS::Guid& dlgGuid, const std::string& id, const BrowserOptions* options,
                                          const std::string& errorText)
{
    if (options != nullptr && options->IsBrowserDebug ())
        BrowserUtils::PrintMessage (dlgGuid, "error", errorText);
    return PageProtocol::ErrorReply (id, errorText);
}

} // namespace vemrox

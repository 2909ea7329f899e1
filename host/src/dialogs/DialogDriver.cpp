/*
 * Stands in for the user in front of dialogs, alerts and palettes: answers queued beforehand are
 * taken from the front and played to the handlers as messages. A modal dialog goes through init, a
 * snapshot of its items, the typed inputs, click and close, while its handler reads and writes
 * items through the dialog id. Dialogs and alerts draw their numbers from one counter, by which
 * PrintDialogs merges the two records into one sequence. An answer that could not be given is
 * noted as a fault, which stays until TakeFault fetches it or Reset clears it.
 */
#include "dialogs/DialogDriver.hpp"

#include "panels/KeyDispatch.hpp"

#include "resources/ResourceStore.hpp"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace host {

namespace {

// The kind of item `item` of dialog `resId` as its resource writes it ("RealEdit",
// "CheckBox" ...); empty when the resources do not say.
std::string ItemKind (int resId, int item)
{
    const ResourceBlock* block = Resources ().Find ("GDLG", resId);
    if (block == nullptr)
        return {};
    std::istringstream body (block->body);
    std::string line;
    while (std::getline (body, line)) {
        const size_t open = line.find ('[');
        // Without an opening bracket the search starts at 0 only to stay valid; the next test
        // drops the line anyway.
        const size_t close = line.find (']', open == std::string::npos ? 0 : open);
        if (open == std::string::npos || close == std::string::npos)
            continue;
        char* end = nullptr;
        const std::string number = line.substr (open + 1, close - open - 1);
        const long n = std::strtol (number.c_str (), &end, 10);
        // A bracket without a number in it is skipped; otherwise strtol would give 0 and the line
        // would pass for item 0.
        if (end == number.c_str () || n != item)
            continue;
        const size_t comment = line.find ("*/", close);
        std::istringstream rest (line.substr (comment == std::string::npos ? close + 1 : comment + 2));
        std::string kind;
        rest >> kind;
        return kind;
    }
    return {};
}

// A typed text as a real-number item reads it: NaN unless the whole text is a number.
double TypedNumber (const std::string& text)
{
    const char* begin = text.c_str ();
    char* end = nullptr;
    const double value = std::strtod (begin, &end);
    if (end == begin)
        return std::numeric_limits<double>::quiet_NaN ();
    // Blanks after the number are allowed, and strtod itself skips those before it: " 2.5 " is
    // 2.5, while "2.5x" is NaN.
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0' ? value : std::numeric_limits<double>::quiet_NaN ();
}

} // namespace

// Open palettes are dropped without a close message, unlike in CloseAllPalettes. nextDialId is not
// set back, so ids go on rising across resets.
void DialogDriver::Reset ()
{
    dialogAnswers.clear ();
    alertAnswers.clear ();
    alerts.clear ();
    dialogs.clear ();
    modalStack.clear ();
    palettes.clear ();
    shownCount = 0;
    fault.clear ();
}

// The swap empties the stored fault, so each one is handed out once.
std::string DialogDriver::TakeFault ()
{
    std::string taken;
    taken.swap (fault);
    return taken;
}

// Joins texts, values and the disabled set by item number. An item in just one of them still gets
// an entry, and hasText and hasValue tell an item never set from one set to "" or 0.
std::map<int, ShownItem> DialogDriver::Snapshot (const OpenModal& m) const
{
    std::map<int, ShownItem> items;
    for (const auto& [item, text] : m.texts) {
        items[item].text = text;
        items[item].hasText = true;
    }
    for (const auto& [item, value] : m.values) {
        items[item].value = value;
        items[item].hasValue = true;
    }
    for (int item : m.disabled)
        items[item].disabled = true;
    return items;
}

short DialogDriver::RunModal (int resId, DGDialCallBack handler, DGUserData userData)
{
    ModalState modal;
    short dialId = nextDialId++;
    // On the stack before the init message, because the handler fills the items through dialId and
    // FindModal must find it.
    modalStack.push_back ({dialId, resId, {}, {}, {}});
    if (handler != nullptr)
        handler (DG_MSG_INIT, dialId, 0, userData, 0);
    // Taken after init and before any input: the items as the user would first see them.
    const std::map<int, ShownItem> opened = Snapshot (*FindModal (dialId));

    DialogAnswer answer;
    // An answer with dialogId 0 fits any dialog. One meant for another dialog stays at the front
    // of the queue, and this dialog runs with a default answer.
    if (!dialogAnswers.empty () && (dialogAnswers.front ().dialogId == 0 || dialogAnswers.front ().dialogId == resId)) {
        answer = dialogAnswers.front ();
        dialogAnswers.pop_front ();
    }
    // The items are typed into in the order the answer gives them: a check box may
    // enable the field typed into next.
    for (const DialogInput& input : answer.inputs) {
        // Looked up again for each input: a handler may open a dialog of its own, and growing
        // modalStack can move its entries.
        OpenModal* modal = FindModal (dialId);
        if (modal->disabled.count (input.item) != 0) {
            // Nobody can type into a disabled item: the dialog is left as if cancelled.
            fault = "the dialog " + std::to_string (resId) + ": item " + std::to_string (input.item) + " is disabled";
            if (handler != nullptr)
                handler (DG_MSG_CLOSE, dialId, 0, userData, 0);
            // The texts are fetched after the close message, so they include what the handler
            // wrote last. The result is 0, as for a dialog closed without an item.
            dialogs.push_back ({resId, FindModal (dialId)->texts, 0, opened, shownCount++});
            modalStack.pop_back ();
            return 0;
        }
        const std::string kind = ItemKind (resId, input.item);
        if (kind == "CheckBox") {
            // The tick is stored as exactly 1.0 or 0.0, so that it compares cleanly with the
            // stored one: an input of 2 ticks the box just as 1 does.
            const double ticked = (input.isText ? TypedNumber (input.text) : input.value) != 0.0 ? 1.0 : 0.0;
            auto it = modal->values.find (input.item);
            // A check box the handler never set counts as not ticked.
            const double before = it == modal->values.end () ? 0.0 : it->second;
            // Only a change of the tick is a change the handler hears of.
            if (ticked == before)
                continue;
            modal->values[input.item] = ticked;
        } else if (input.isText) {
            // A real-number item keeps both forms, so GetItemValue matches what was typed: "2.5"
            // also stores 2.5, and a text that is no number stores NaN. For other kinds only the
            // text changes.
            modal->texts[input.item] = input.text;
            if (kind == "RealEdit")
                modal->values[input.item] = TypedNumber (input.text);
        } else {
            modal->values[input.item] = input.value;
        }
        // Sent once the input is stored, so a handler that reads the item gets the new content.
        if (handler != nullptr)
            handler (DG_MSG_CHANGE, dialId, static_cast<short> (input.item), userData, 0);
    }
    // A handler closes the dialog by answering the click with a non-zero value; the dialog
    // manager then returns the item that closed it, the clicked one, not that value (a
    // Cancel answered with 1 is still item 2). A handler that keeps the dialog open is
    // overruled: the session has no other click to give.
    const short result = static_cast<short> (answer.click);
    if (handler != nullptr) {
        handler (DG_MSG_CLICK, dialId, result, userData, 0);
        handler (DG_MSG_CLOSE, dialId, result, userData, 0);
    }
    dialogs.push_back ({resId, FindModal (dialId)->texts, result, opened, shownCount++});
    // The last entry is this dialog: one opened by a handler has already taken itself off before
    // its RunModal returned.
    modalStack.pop_back ();
    return result;
}

short DialogDriver::Alert (short type, const std::string& title, const std::string& large, const std::string& small,
                           const std::vector<std::string>& buttons)
{
    ModalState modal;
    AlertAnswer answer;
    // Alert answers carry no id: the first in the queue goes to whichever alert or prompt comes
    // next, and an empty queue gives the default answer.
    if (!alertAnswers.empty ()) {
        answer = alertAnswers.front ();
        alertAnswers.pop_front ();
    }
    // Nobody can type into an alert without a field: the step that queued it was wrong.
    if (answer.hasText && fault.empty ())
        fault = "the alert \"" + title + "\" has no field to type " + "\"" + answer.text + "\" into";
    alerts.push_back ({type, title, large, small, buttons, answer.button, shownCount++, false, {}, {}});
    return answer.button;
}

short DialogDriver::Prompt (const std::string& title, const std::string& large, const std::string& small,
                            const std::string& placeholder, const std::string& button, std::string& typed)
{
    ModalState modal;
    AlertAnswer answer;
    if (!alertAnswers.empty ()) {
        answer = alertAnswers.front ();
        alertAnswers.pop_front ();
    }
    // Set even when no answer was queued, so the caller's earlier text does not survive.
    typed = answer.text;
    alerts.push_back ({DG_INFORMATION, title, large, small, {button}, answer.button, shownCount++, true, placeholder, typed});
    return answer.button;
}

// Returns the new dialog id, or 0 if the resources hold no such dialog; in that case nothing is
// opened and no message is sent.
short DialogDriver::OpenPalette (int resId, DGDialCallBack handler, DGUserData userData)
{
    if (Resources ().Find ("GDLG", resId) == nullptr)
        return 0;
    short dialId = nextDialId++;
    // Listed before the init message so that the handler can already set items through dialId.
    palettes.push_back ({dialId, resId, handler, userData, true, {}, {}});
    if (handler != nullptr)
        handler (DG_MSG_INIT, dialId, 0, userData, 0);
    return dialId;
}

// Unknown and already hidden palettes are left alone, so a handler that closes its own palette
// again during the close message does not start a second round.
void DialogDriver::ClosePalette (short dialId, short item)
{
    Palette* palette = FindPalette (dialId);
    if (palette == nullptr || !palette->visible)
        return;
    // Hidden first: the handler, and whatever it runs, sees a palette that is no longer visible.
    palette->visible = false;
    // Copied out because the handler may open or close palettes, which can move the entries and
    // leave the palette pointer dangling.
    const DGDialCallBack handler = palette->handler;
    const DGUserData userData = palette->userData;
    if (handler != nullptr)
        handler (DG_MSG_CLOSE, dialId, item, userData, 0);
    // Searched anew by id, as the position may have changed during the handler; if the entry is
    // gone by now, nothing is erased.
    for (size_t i = 0; i < palettes.size (); ++i) {
        if (palettes[i].dialId == dialId) {
            palettes.erase (palettes.begin () + static_cast<long> (i));
            return;
        }
    }
}

void DialogDriver::CloseAllPalettes ()
{
    while (!palettes.empty ()) {
        // Kept as a copy, since ClosePalette removes the entry it was read from.
        const short dialId = palettes.front ().dialId;
        if (palettes.front ().visible)
            ClosePalette (dialId, 0);
        // A palette already closing (or one its handler left behind) goes without a message.
        for (size_t i = 0; i < palettes.size (); ++i)
            if (palettes[i].dialId == dialId) {
                palettes.erase (palettes.begin () + static_cast<long> (i));
                break;
            }
    }
}

// The pointer leads into the palettes vector and holds only until a palette is opened or erased.
// Hidden palettes that are still closing are found too.
Palette* DialogDriver::FindPalette (short dialId)
{
    for (Palette& p : palettes)
        if (p.dialId == dialId)
            return &p;
    return nullptr;
}

// With several palettes of one resource the earliest opened is returned.
Palette* DialogDriver::FindPaletteByRes (int resId)
{
    for (Palette& p : palettes)
        if (p.resId == resId)
            return &p;
    return nullptr;
}

// A non-zero answer from the handler closes the palette and is passed on as the item of the close
// message; zero keeps it open. Zero is also returned if no handler could be asked.
short DialogDriver::ClickPalette (short dialId, short item)
{
    Palette* palette = FindPalette (dialId);
    if (palette == nullptr || !palette->visible || palette->handler == nullptr)
        return 0;
    const short answer = palette->handler (DG_MSG_CLICK, dialId, item, palette->userData, 0);
    // Goes by id rather than by the pointer, because the handler may have closed the palette
    // itself; ClosePalette then does nothing.
    if (answer != 0)
        ClosePalette (dialId, answer);
    return answer;
}

// The result points into modalStack, so it must not be kept across a call to a handler.
DialogDriver::OpenModal* DialogDriver::FindModal (short dialId)
{
    for (OpenModal& m : modalStack)
        if (m.dialId == dialId)
            return &m;
    return nullptr;
}

const DialogDriver::OpenModal* DialogDriver::FindModal (short dialId) const
{
    for (const OpenModal& m : modalStack)
        if (m.dialId == dialId)
            return &m;
    return nullptr;
}

// Modal dialogs are tried before palettes; both take their ids from nextDialId. An id that is not
// open is ignored.
void DialogDriver::SetItemText (short dialId, short item, const std::string& text)
{
    if (OpenModal* m = FindModal (dialId))
        m->texts[item] = text;
    else if (Palette* p = FindPalette (dialId))
        p->itemTexts[item] = text;
}

// An item never set, or a dialog that is not open, reads as an empty text.
std::string DialogDriver::GetItemText (short dialId, short item) const
{
    if (const OpenModal* m = FindModal (dialId)) {
        auto it = m->texts.find (item);
        return it == m->texts.end () ? std::string () : it->second;
    }
    // The list is walked here because FindPalette is not const.
    for (const Palette& p : palettes) {
        if (p.dialId == dialId) {
            auto it = p.itemTexts.find (item);
            return it == p.itemTexts.end () ? std::string () : it->second;
        }
    }
    return {};
}

// Values are kept apart from texts: setting one does not alter what GetItemText returns.
void DialogDriver::SetItemValue (short dialId, short item, double value)
{
    if (OpenModal* m = FindModal (dialId))
        m->values[item] = value;
    else if (Palette* p = FindPalette (dialId))
        p->itemValues[item] = value;
}

double DialogDriver::GetItemValue (short dialId, short item) const
{
    if (const OpenModal* m = FindModal (dialId)) {
        auto it = m->values.find (item);
        return it == m->values.end () ? 0.0 : it->second;
    }
    for (const Palette& p : palettes) {
        if (p.dialId == dialId) {
            auto it = p.itemValues.find (item);
            return it == p.itemValues.end () ? 0.0 : it->second;
        }
    }
    return 0.0;
}

// Modal dialogs keep only the set of disabled items, so an item never mentioned is enabled;
// RunModal checks this set before each input.
void DialogDriver::EnableItem (short dialId, short item, bool enable)
{
    if (OpenModal* m = FindModal (dialId)) {
        if (enable)
            m->disabled.erase (item);
        else
            m->disabled.insert (item);
    }
}

namespace {

// Shows the items as they stood on opening, from the snapshot, and not the texts at closing.
void PrintDialog (std::ostream& out, const ShownDialog& d)
{
    out << "  " << d.resId << " closed by " << d.result << "\n";
    for (const auto& [item, shown] : d.opened) {
        out << "    item " << item << ":";
        if (shown.hasValue) {
            char number[32];
            // Ten significant digits without trailing zeros: 2.5 prints as 2.5 and 1.0 / 3 as
            // 0.3333333333.
            std::snprintf (number, sizeof number, "%.10g", shown.value);
            out << " " << number;
        }
        if (shown.hasText)
            out << " \"" << shown.text << "\"";
        out << (shown.disabled ? " (disabled)" : "") << "\n";
    }
}

// A text on one line: its line breaks as \n.
std::string OneLine (const std::string& text)
{
    std::string shown;
    for (char c : text)
        shown += c == '\n' ? std::string ("\\n") : std::string (1, c);
    return "\"" + shown + "\"";
}

void PrintAlert (std::ostream& out, const ShownAlert& a)
{
    // prompt is tested first because prompts are recorded with the type DG_INFORMATION.
    const char* kind = a.prompt ? "prompt" : a.type == DG_ERROR ? "error" : a.type == DG_WARNING ? "warning" : "information";
    out << "  alert (" << kind << ") answered " << a.answer << "\n";
    out << "    title: " << OneLine (a.title) << "\n";
    out << "    text: " << OneLine (a.large) << "\n";
    out << "    small text: " << OneLine (a.small) << "\n";
    out << "    buttons:";
    for (const std::string& b : a.buttons)
        out << " " << OneLine (b);
    out << "\n";
    if (a.prompt) {
        out << "    placeholder: " << OneLine (a.placeholder) << "\n";
        out << "    typed: " << OneLine (a.typed) << "\n";
    }
}

} // namespace

void PrintDialogs (std::ostream& out)
{
    out << "Dialogs:\n";
    const std::vector<ShownDialog>& dialogs = Dialogs ().Dialogs ();
    const std::vector<ShownAlert>& alerts = Dialogs ().Alerts ();
    size_t d = 0, a = 0;
    // Merges two lists that each rise by shownAs: dialogs 1 and 3 with alert 2 print as 1, 2, 3. A
    // dialog gets its number when it closes, so an alert raised by its handler comes before it.
    while (d < dialogs.size () || a < alerts.size ()) {
        if (a == alerts.size () || (d < dialogs.size () && dialogs[d].shownAs < alerts[a].shownAs))
            PrintDialog (out, dialogs[d++]);
        else
            PrintAlert (out, alerts[a++]);
    }
}

// The one driver all callers share, made on the first call; its queues and records last until
// Reset.
DialogDriver& Dialogs ()
{
    static DialogDriver driver;
    return driver;
}

} // namespace host

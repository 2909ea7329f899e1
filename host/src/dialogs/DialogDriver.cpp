#include "dialogs/DialogDriver.hpp"

#include "resources/ResourceStore.hpp"

namespace host {

void DialogDriver::Reset ()
{
    dialogAnswers.clear ();
    alertAnswers.clear ();
    alerts.clear ();
    dialogs.clear ();
    modalStack.clear ();
    palettes.clear ();
}

short DialogDriver::RunModal (int resId, DGDialCallBack handler, DGUserData userData)
{
    short dialId = nextDialId++;
    modalStack.push_back ({dialId, resId, {}, {}});
    if (handler != nullptr)
        handler (DG_MSG_INIT, dialId, 0, userData, 0);

    DialogAnswer answer;
    if (!dialogAnswers.empty () && (dialogAnswers.front ().dialogId == 0 || dialogAnswers.front ().dialogId == resId)) {
        answer = dialogAnswers.front ();
        dialogAnswers.pop_front ();
    }
    for (const auto& [item, text] : answer.texts) {
        FindModal (dialId)->texts[item] = text;
        if (handler != nullptr)
            handler (DG_MSG_CHANGE, dialId, static_cast<short> (item), userData, 0);
    }
    for (const auto& [item, value] : answer.values) {
        FindModal (dialId)->values[item] = value;
        if (handler != nullptr)
            handler (DG_MSG_CHANGE, dialId, static_cast<short> (item), userData, 0);
    }
    // A handler closes the dialog by answering the click with a non-zero result;
    // without a handler the clicked item is the result.
    short result = static_cast<short> (answer.click);
    if (handler != nullptr) {
        short answered = handler (DG_MSG_CLICK, dialId, static_cast<short> (answer.click), userData, 0);
        result = answered != 0 ? answered : static_cast<short> (answer.click);
        handler (DG_MSG_CLOSE, dialId, result, userData, 0);
    }
    dialogs.push_back ({resId, FindModal (dialId)->texts, result});
    modalStack.pop_back ();
    return result;
}

short DialogDriver::Alert (short type, const std::string& title, const std::string& large, const std::string& small,
                           const std::vector<std::string>& buttons)
{
    short answer = 1;
    if (!alertAnswers.empty ()) {
        answer = alertAnswers.front ();
        alertAnswers.pop_front ();
    }
    alerts.push_back ({type, title, large, small, buttons, answer});
    return answer;
}

short DialogDriver::OpenPalette (int resId, DGDialCallBack handler, DGUserData userData)
{
    if (Resources ().Find ("GDLG", resId) == nullptr)
        return 0;
    short dialId = nextDialId++;
    palettes.push_back ({dialId, resId, handler, userData, true, {}, {}});
    if (handler != nullptr)
        handler (DG_MSG_INIT, dialId, 0, userData, 0);
    return dialId;
}

void DialogDriver::ClosePalette (short dialId, short item)
{
    Palette* palette = FindPalette (dialId);
    if (palette == nullptr || !palette->visible)
        return;
    // Hidden first: the handler, and whatever it runs, sees a palette that is no longer visible.
    palette->visible = false;
    const DGDialCallBack handler = palette->handler;
    const DGUserData userData = palette->userData;
    if (handler != nullptr)
        handler (DG_MSG_CLOSE, dialId, item, userData, 0);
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

Palette* DialogDriver::FindPalette (short dialId)
{
    for (Palette& p : palettes)
        if (p.dialId == dialId)
            return &p;
    return nullptr;
}

Palette* DialogDriver::FindPaletteByRes (int resId)
{
    for (Palette& p : palettes)
        if (p.resId == resId)
            return &p;
    return nullptr;
}

short DialogDriver::ClickPalette (short dialId, short item)
{
    Palette* palette = FindPalette (dialId);
    if (palette == nullptr || !palette->visible || palette->handler == nullptr)
        return 0;
    const short answer = palette->handler (DG_MSG_CLICK, dialId, item, palette->userData, 0);
    if (answer != 0)
        ClosePalette (dialId, answer);
    return answer;
}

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

void DialogDriver::SetItemText (short dialId, short item, const std::string& text)
{
    if (OpenModal* m = FindModal (dialId))
        m->texts[item] = text;
    else if (Palette* p = FindPalette (dialId))
        p->itemTexts[item] = text;
}

std::string DialogDriver::GetItemText (short dialId, short item) const
{
    if (const OpenModal* m = FindModal (dialId)) {
        auto it = m->texts.find (item);
        return it == m->texts.end () ? std::string () : it->second;
    }
    for (const Palette& p : palettes) {
        if (p.dialId == dialId) {
            auto it = p.itemTexts.find (item);
            return it == p.itemTexts.end () ? std::string () : it->second;
        }
    }
    return {};
}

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

DialogDriver& Dialogs ()
{
    static DialogDriver driver;
    return driver;
}

} // namespace host

// Runs the add-on's native dialogs, palettes and alerts. Nobody sits at the screen:
// the session's scripted answers stand in for the user, with sensible defaults.
#pragma once

#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>
#include "ACAPinc.h"

namespace host {

// One thing typed into a dialog item: a text or a number.
struct DialogInput {
    int item = 0;
    bool isText = false;
    std::string text;
    double value = 0.0;
};

// What the user does in one modal dialog: type into items in the order given, then
// click an item.
struct DialogAnswer {
    int dialogId = 0;                        // 0: whichever dialog comes next
    std::vector<DialogInput> inputs;
    int click = 1;                           // the item clicked to close it
};

// What one item of a modal dialog shows.
struct ShownItem {
    std::string text;
    double value = 0.0;
    bool hasText = false, hasValue = false;
    bool disabled = false;
};

struct ShownAlert {
    short type;
    std::string title, large, small;
    std::vector<std::string> buttons;
    short answer;
    size_t shownAs = 0;                     // its place among the dialogs and alerts shown
    bool prompt = false;                    // a prompt with a text field
    std::string placeholder, typed;         // a prompt's: shown in the empty field, typed in
};

// The button the user presses at the next alert, and for a prompt what they type first.
struct AlertAnswer {
    short button = 1;
    bool hasText = false;
    std::string text;
};

struct ShownDialog {
    int resId;
    std::map<int, std::string> itemTexts;   // texts the add-on set while it was open
    short result;
    std::map<int, ShownItem> opened;        // the items as the dialog opened, after its handler set them
    size_t shownAs = 0;                     // its place among the dialogs and alerts shown
};

struct Palette {
    short dialId;
    int resId;
    DGDialCallBack handler;
    DGUserData userData;
    bool visible;
    std::map<int, std::string> itemTexts;
    std::map<int, double> itemValues;
};

class DialogDriver {
public:
    void QueueDialogAnswer (const DialogAnswer& answer) { dialogAnswers.push_back (answer); }
    void QueueAlertAnswer (short button) { alertAnswers.push_back ({button, false, {}}); }
    void QueueAlertAnswer (const AlertAnswer& answer) { alertAnswers.push_back (answer); }
    size_t QueuedAnswers () const { return dialogAnswers.size () + alertAnswers.size (); }
    void Reset ();

    // Why the last modal dialog could not be answered as queued, then cleared; empty
    // when it could. The session step that opened the dialog fails with it.
    std::string TakeFault ();
    // Puts back a fault taken by a step that runs inside another (a page's modal loop).
    void KeepFault (const std::string& earlier) { if (fault.empty ()) fault = earlier; }

    short RunModal (int resId, DGDialCallBack handler, DGUserData userData);
    short Alert (short type, const std::string& title, const std::string& large, const std::string& small,
                 const std::vector<std::string>& buttons);
    // A prompt with one text field: `typed` gets the queued answer's text (else nothing).
    // Its texts are laid out as an alert's.
    short Prompt (const std::string& title, const std::string& large, const std::string& small,
                  const std::string& placeholder, const std::string& button, std::string& typed);

    // 0 when the resources hold no dialog of that id.
    short OpenPalette (int resId, DGDialCallBack handler, DGUserData userData);
    // The palette is hidden, then its handler hears message 3 with `item`, then it goes.
    void ClosePalette (short dialId, short item = 0);
    // Closes every open palette with item 0, as the host does when the project closes.
    void CloseAllPalettes ();
    const std::vector<Palette>& Palettes () const { return palettes; }
    Palette* FindPalette (short dialId);
    Palette* FindPaletteByRes (int resId);
    // A click of the user in an open palette; an answer other than 0 closes it with the
    // answer as the item (the close box is item -1).
    short ClickPalette (short dialId, short item);

    void SetItemText (short dialId, short item, const std::string& text);
    std::string GetItemText (short dialId, short item) const;
    void SetItemValue (short dialId, short item, double value);
    double GetItemValue (short dialId, short item) const;
    // Items of a modal dialog can be disabled; palettes ignore it.
    void EnableItem (short dialId, short item, bool enable);

    const std::vector<ShownAlert>& Alerts () const { return alerts; }
    const std::vector<ShownDialog>& Dialogs () const { return dialogs; }

private:
    struct OpenModal {
        short dialId;
        int resId;
        std::map<int, std::string> texts;
        std::map<int, double> values;
        std::set<int> disabled;
    };
    std::map<int, ShownItem> Snapshot (const OpenModal& m) const;
    OpenModal* FindModal (short dialId);
    const OpenModal* FindModal (short dialId) const;

    std::deque<DialogAnswer> dialogAnswers;
    std::deque<AlertAnswer> alertAnswers;
    std::vector<ShownAlert> alerts;
    std::vector<ShownDialog> dialogs;
    std::vector<OpenModal> modalStack;
    std::vector<Palette> palettes;
    short nextDialId = 100;
    size_t shownCount = 0;
    std::string fault;
};

DialogDriver& Dialogs ();

// Each modal dialog and alert shown, in order. A dialog: its id, the item that closed it,
// and each item as the dialog opened (number or text, and whether it was disabled). An
// alert: its kind, the button that answered it, its title, large and small texts (line
// breaks written as \n) and its buttons.
void PrintDialogs (std::ostream& out);

} // namespace host

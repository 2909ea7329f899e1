/*
 * Lets the user edit the cutting loss in a modal dialog and stores it in two globals. CutLoss
 * copies the globals into a record, the dialog's handler works on that record alone, and the
 * globals change only after a confirmed, valid answer. A cancelled dialog therefore needs nothing
 * undone.
 */
#include "Services/CutLoss.hpp"

#include <cmath>

#include "ACAPinc.h"
#include "Messages.hpp"
#include "ResourceIds.hpp"

double vagveszteseg = 2.0;
int auto_vagveszteseg = 1;

namespace {

constexpr short OkItem = 1;
constexpr short CancelItem = 2;
constexpr short ValueItem = 4;
constexpr short AutomaticItem = 7;

bool ValidLoss (double value)
{
    return !std::isnan (value) && value >= 0.0 && value <= 100.0;
}

} // namespace

short cutloss_dg_handler (short message, short dialId, short item, DGUserData userData, DGMessageData)
{
    auto* record = reinterpret_cast<CutLossDialogRecord*> (userData);
    if (record == nullptr)
        return 0;
    switch (message) {
        case DG_MSG_INIT:
            DGSetItemValDouble (dialId, ValueItem, record->value);
            DGSetItemValLong (dialId, AutomaticItem, record->automatic != 0 ? 1 : 0);
            if (record->automatic != 0)
                DGDisableItem (dialId, ValueItem);
            return 0;
        case DG_MSG_CLOSE:
            // The items are read back when the dialog closes, after Cancel too; CutLoss then drops
            // them because `confirmed` is false.
            record->value = DGGetItemValDouble (dialId, ValueItem);
            record->automatic = DGGetItemValLong (dialId, AutomaticItem) != 0 ? 1 : 0;
            return 0;
        case DG_MSG_CLICK:
            if (item == OkItem) {
                record->confirmed = true;
                return 1;
            }
            if (item == CancelItem) {
                record->confirmed = false;
                return 1;
            }
            return 0;
        case DG_MSG_CHANGE:
            if (item == AutomaticItem) {
                // The record's own flag is flipped on each change of the item, so it has to start
                // equal to what DG_MSG_INIT showed.
                record->automatic = record->automatic != 0 ? 0 : 1;
                if (record->automatic != 0)
                    DGDisableItem (dialId, ValueItem);
                else
                    DGEnableItem (dialId, ValueItem);
            }
            return 0;
        case 10:
            return item == ValueItem ? 0 : 1;
        default:
            return 0;
    }
}

void CutLoss ()
{
    // The record lives on this stack frame, which is enough because the modal call returns only
    // after the dialog has ended. `confirmed` starts false, so only OK can lead to storing.
    CutLossDialogRecord record {CutLossDialogId, false, vagveszteseg, auto_vagveszteseg};
    DGModalDialog (ACAPI_GetOwnResModule (), CutLossDialogId, ACAPI_GetOwnResModule (), cutloss_dg_handler,
                   reinterpret_cast<DGUserData> (&record));
    // With automatic on before and after, a typed value does not count: from 2.0 and automatic,
    // confirming 5.0 with automatic still on keeps 2.0.
    if (!record.confirmed || (record.automatic == 1 && auto_vagveszteseg == 1))
        return;
    // A tile object with a loss it cannot use would be placed silently wrong.
    if (!ValidLoss (record.value)) {
        GiveMessage (strres (CutLossStrListId, CutLossRangeItem), true);
        return;
    }
    // A value that is not a number counts as changed (NaN never compares equal).
    if (record.value != vagveszteseg || record.automatic != auto_vagveszteseg) {
        vagveszteseg = record.value;
        auto_vagveszteseg = record.automatic;
    }
}

/*
 * Turns the answers of the review palette into one of two commands, placing the tiles or
 * discarding the run. A confirming click runs ConfirmReview, and the ConfirmOutcome it fills in
 * tells the handler whether to keep the palette open, close it, or start CloseReview as a second
 * undo step. The close message then discards the review unless the palette was closed by the
 * confirm item. Both commands hold a SuspendedGroups for their whole length and do nothing when
 * groups could not be suspended.
 */
#include "ReviewPalette.hpp"

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "ReviewedRoofs.hpp"
#include "RoofPlanes.hpp"
#include "Sections.hpp"
#include "TilingReplacement.hpp"
#include "generic/Grouping.hpp"

namespace {

// Items of ErrorsStrListId.
constexpr short ReviewFailedItem = 5;
constexpr short SuspensionFailedItem = 18;
constexpr short ReplacementFailedItem = 23;

constexpr short ConfirmItem = 1;
constexpr short CloseBoxItem = -1;

// Group suspension on while a command works, back as it was afterwards.
class SuspendedGroups {
public:
    SuspendedGroups ()
    {
        // With suspension already on, wasOn ends the test early and nothing is switched; a failed
        // query leaves ok false without touching the setting.
        ok = vemrox::Grouping::IsSuspended (wasOn) == NoError && (wasOn || vemrox::Grouping::Suspend (true) == NoError);
        if (!ok)
            GiveMessage (strres (ErrorsStrListId, SuspensionFailedItem), true);
    }
    ~SuspendedGroups ()
    {
        // Ends only a suspension this object switched on; one found on at the start stays on.
        if (ok && !wasOn)
            vemrox::Grouping::Suspend (false);
    }
    SuspendedGroups (const SuspendedGroups&) = delete;
    SuspendedGroups& operator= (const SuspendedGroups&) = delete;

    bool Ok () const { return ok; }

private:
    bool wasOn = false;
    bool ok = false;
};

void EndRun ()
{
    FreeDummies ();
    RoofDestruct ();
    SectionDestruct (&wallSections);
    SectionDestruct (&hatchSections);
}

} // namespace

GSErrCode ConfirmReview (RoofTilingCallbackData* callback, ConfirmOutcome& outcome)
{
    outcome = ConfirmOutcome::NotRun;
    SuspendedGroups groups;
    if (!groups.Ok ())
        return NoError;
    // Set before the work starts, so the early exits below let the palette close too; only a
    // failed replacement changes it.
    outcome = ConfirmOutcome::Done;
    if (!FinalizeDummies ()) {
        DeleteDummies ();
        GiveMessage (strres (ErrorsStrListId, ReviewFailedItem), true);
        EndRun ();
        return NoError;
    }
    // Roofs deleted or changed under the review get nothing; with none left, nothing is placed.
    if (!DropStaleReviewedRoofs ()) {
        EndRun ();
        return NoError;
    }
    long planes = 0;
    const GSErrCode err = ReplaceRoofTilings (callback, planes);
    if (err != NoError) {
        // The undo step takes every change back; the review is then discarded.
        GiveMessage_Err (strres (ErrorsStrListId, ReplacementFailedItem), err, true);
        // EndRun is left out on this path: the handler calls CloseReview next, which still needs
        // the run's data and ends the run itself.
        outcome = ConfirmOutcome::TakenBack;
        return err;
    }
    EndRun ();
    return NoError;
}

GSErrCode CloseReview ()
{
    SuspendedGroups groups;
    if (!groups.Ok ())
        return NoError;
    DeleteDummies ();
    ReportUnfittedReviewedRoofs ();
    EndRun ();
    return NoError;
}

short Dummy_Handler (short message, short, short item, DGUserData userData, DGMessageData)
{
    switch (message) {
        case DG_MSG_CLICK:
            if (item == ConfirmItem) {
                auto* callback = reinterpret_cast<RoofTilingCallbackData*> (userData);
                // Filled by reference inside the command, because NotRun and Done both come back
                // as NoError and the code alone could not tell them apart.
                ConfirmOutcome outcome = ConfirmOutcome::NotRun;
                ACAPI_CallUndoableCommand (GS::UniString (), [&] () -> GSErrCode { return ConfirmReview (callback, outcome); });
                if (outcome == ConfirmOutcome::NotRun)
                    return 0;
                if (outcome == ConfirmOutcome::TakenBack)
                    ACAPI_CallUndoableCommand (GS::UniString (), [] () -> GSErrCode { return CloseReview (); });
                return ConfirmItem;
            }
            return item == CloseBoxItem ? CloseBoxItem : 0;
        case DG_MSG_CLOSE:
            dummy_veglegesites_folyamatban = false;
            // After a confirming click the run has already been dealt with, so a discard here
            // would be a second one.
            if (item != ConfirmItem)
                ACAPI_CallUndoableCommand (GS::UniString (), [] () -> GSErrCode { return CloseReview (); });
            return 0;
        default:
            return 0;
    }
}

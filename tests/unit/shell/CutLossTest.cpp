// The cutting-loss dialog as the host plays it: what OK, Cancel and the automatic box
// store, values that are refused, and how the host hands typed input to the handler.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ResourceIds.hpp"
#include "Services/CutLoss.hpp"
#include "TestHost.hpp"
#include "dialogs/DialogDriver.hpp"
#include "report/ReportWindow.hpp"

namespace {

// Leaves isText and text at their defaults, so the host takes the number itself, for a field or
// for a check box (0 or 1).
host::DialogInput Value (int item, double value)
{
    host::DialogInput input;
    input.item = item;
    input.value = value;
    return input;
}

// Hands over the typed characters unparsed, so a case can show how they are read: " 7.5 " is
// stored as 7.5, while "5x" is refused.
host::DialogInput Text (int item, const std::string& text)
{
    host::DialogInput input;
    input.item = item;
    input.isText = true;
    input.text = text;
    return input;
}

class CutLossDialog : public ::testing::Test {
protected:
    // Both settings are globals that outlive a test. Tests that set nothing themselves rely on
    // this start: 2.0 and automatic.
    void SetUp () override
    {
        testhost::ResetHost ();
        vagveszteseg = 2.0;
        auto_vagveszteseg = 1;
    }
    void TearDown () override
    {
        vagveszteseg = 2.0;
        auto_vagveszteseg = 1;
        testhost::ResetHost ();
    }
    // Counts alerts since the host was last reset, leaving out plain report lines.
    static size_t Alerts ()
    {
        size_t count = 0;
        for (const host::Report& r : host::Reports ().Entries ())
            count += r.alert ? 1 : 0;
        return count;
    }
};

// One row: the stored pair before, the inputs in the order they are played, the item clicked, then
// the stored pair and the number of alerts afterwards.
struct StoreCase {
    const char* name;
    double valueBefore;
    int autoBefore;
    std::vector<host::DialogInput> inputs;
    int click;
    double valueAfter;
    int autoAfter;
    size_t alerts;
};

TEST_F (CutLossDialog, StoresWhatOkConfirms)
{
    // Item 7 is the automatic box, item 4 the value field; click 1 is OK, 2 is Cancel. In the
    // first row the box must be unticked before 5 is typed, since the field is disabled while it
    // is ticked. In the last row the refused text also holds back the untick, so 5.0 and 1 both
    // stay.
    const StoreCase cases[] = {
        {"untick and type 5", 2.0, 1, {Value (7, 0), Value (4, 5)}, 1, 5.0, 0, 0},
        {"tick again keeps the shown value", 5.0, 0, {Value (7, 1)}, 1, 5.0, 1, 0},
        {"automatic before and after stores nothing", 2.0, 1, {}, 1, 2.0, 1, 0},
        {"cancel after a change", 5.0, 0, {Value (4, 9)}, 2, 5.0, 0, 0},
        {"a click on another item is not confirming", 5.0, 0, {Value (4, 9)}, 4, 5.0, 0, 0},
        {"0 and 100 are allowed", 5.0, 0, {Value (4, 100)}, 1, 100.0, 0, 0},
        {"above 100 refused", 5.0, 0, {Value (4, 150)}, 1, 5.0, 0, 1},
        {"negative refused", 5.0, 0, {Value (4, -1)}, 1, 5.0, 0, 1},
        {"not a number refused", 5.0, 0, {Text (4, "abc")}, 1, 5.0, 0, 1},
        {"typed text read as a number", 5.0, 0, {Text (4, " 7.5 ")}, 1, 7.5, 0, 0},
        {"refused also when unticking", 5.0, 1, {Value (7, 0), Text (4, "5x")}, 1, 5.0, 1, 1},
    };
    for (const StoreCase& c : cases) {
        // Without a reset for each row, the alert of one refused value would be counted again in
        // the next row.
        testhost::ResetHost ();
        vagveszteseg = c.valueBefore;
        auto_vagveszteseg = c.autoBefore;
        // Queued before the call, because CutLoss runs the dialog to its end before it returns.
        host::Dialogs ().QueueDialogAnswer ({CutLossDialogId, c.inputs, c.click});
        CutLoss ();
        EXPECT_EQ (vagveszteseg, c.valueAfter) << c.name;
        EXPECT_EQ (auto_vagveszteseg, c.autoAfter) << c.name;
        EXPECT_EQ (Alerts (), c.alerts) << c.name;
        // An input the host could not play would also leave the values unchanged and look like a
        // refusal; an empty fault rules that out.
        EXPECT_EQ (host::Dialogs ().TakeFault (), "") << c.name;
    }
}

TEST_F (CutLossDialog, OpensAsStoredWithTheFieldDisabledWhenAutomatic)
{
    CutLoss ();
    // Both globals are set anew, so nothing the first dialog left in them can affect the second.
    vagveszteseg = 5.0;
    auto_vagveszteseg = 0;
    CutLoss ();
    const auto& shown = host::Dialogs ().Dialogs ();
    // Stops the test here if a dialog is missing, as the lines below index both entries.
    ASSERT_EQ (shown.size (), 2u);
    EXPECT_EQ (shown[0].opened.at (4).value, 2.0);
    EXPECT_TRUE (shown[0].opened.at (4).disabled);
    EXPECT_EQ (shown[0].opened.at (7).value, 1.0);
    EXPECT_EQ (shown[1].opened.at (4).value, 5.0);
    EXPECT_FALSE (shown[1].opened.at (4).disabled);
    EXPECT_EQ (shown[1].opened.at (7).value, 0.0);
}

TEST_F (CutLossDialog, TypingIntoTheDisabledFieldFailsAndStoresNothing)
{
    // The same two inputs as the first stored case, in reverse order: 5 is typed while the box is
    // still ticked.
    host::Dialogs ().QueueDialogAnswer ({CutLossDialogId, {Value (4, 5), Value (7, 0)}, 1});
    CutLoss ();
    EXPECT_EQ (host::Dialogs ().TakeFault (), "the dialog 32604: item 4 is disabled");
    // Taking the fault also clears it, so the second call finds nothing.
    EXPECT_EQ (host::Dialogs ().TakeFault (), "");
    EXPECT_EQ (vagveszteseg, 2.0);
    EXPECT_EQ (auto_vagveszteseg, 1);
}

// The host's side: which change messages a handler hears.
std::vector<short> changes;
// Being a plain function, it keeps what it hears in the file-level list, which a test has to clear
// before it runs a dialog.
short Recorder (short message, short, short item, DGUserData, DGMessageData)
{
    if (message == DG_MSG_CHANGE)
        changes.push_back (item);
    return message == DG_MSG_CLICK ? 1 : 0;
}

TEST_F (CutLossDialog, ACheckBoxReportsOnlyAChange)
{
    changes.clear ();
    // Item 7 starts unticked: typing 0 changes nothing, 1 does, 1 again does not.
    host::Dialogs ().QueueDialogAnswer ({CutLossDialogId, {Value (7, 0), Value (7, 1), Value (7, 1), Value (4, 3)}, 1});
    // Run without CutLoss, so nothing ticks the box or disables item 4 at opening.
    host::Dialogs ().RunModal (CutLossDialogId, Recorder, 0);
    EXPECT_EQ (changes, (std::vector<short> {7, 4}));
}

TEST_F (CutLossDialog, TheDialogReturnsTheClickedItemWhateverTheHandlerAnswered)
{
    // The handler answers every click with 1; the dialog manager gives back the item.
    for (short click : {short (1), short (2), short (5)}) {
        host::Dialogs ().QueueDialogAnswer ({CutLossDialogId, {}, click});
        EXPECT_EQ (host::Dialogs ().RunModal (CutLossDialogId, Recorder, 0), click);
        // Each run adds a record, so the latest one is at the back.
        EXPECT_EQ (host::Dialogs ().Dialogs ().back ().result, click);
    }
    // The same rule with CutLoss's own handler in place of the recorder.
    host::Dialogs ().QueueDialogAnswer ({CutLossDialogId, {}, 2});
    CutLoss ();
    EXPECT_EQ (host::Dialogs ().Dialogs ().back ().result, 2);
}

} // namespace

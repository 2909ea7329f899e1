// The host's side of the review: palettes from the resources, the close box, review
// edges edited in a session, and what "print review" and "print palettes" show.
#include "ReviewFixture.hpp"

namespace {

using namespace reviewtest;

// Logs each message with its item before answering, so the order of calls can be compared
// afterwards. Only a click on item 5 is answered with 7; every other message, the initialising one
// included, gets 0.
short CountingHandler (short message, short, short item, DGUserData userData, DGMessageData)
{
    // The user data is the address of the test's own vector, so that vector must outlive the
    // palette and have exactly this type.
    auto& heard = *reinterpret_cast<std::vector<std::pair<short, short>>*> (userData);
    heard.push_back ({message, item});
    return message == DG_MSG_CLICK && item == 5 ? 7 : 0;
}

TEST_F (Review, PalettesOpenOnlyFromTheResourcesAndCloseOnAnAnswer)
{
    std::vector<std::pair<short, short>> heard;
    const DGUserData user = reinterpret_cast<DGUserData> (&heard);
    // No palette is expected under the id 32700: the call gives 0 and the handler hears nothing,
    // not even DG_MSG_INIT.
    EXPECT_EQ (DGModelessInit (ACAPI_GetOwnResModule (), 32700, ACAPI_GetOwnResModule (), CountingHandler, user, 1), 0);
    EXPECT_TRUE (heard.empty ());

    const short dialId = DGModelessInit (ACAPI_GetOwnResModule (), EdgeReviewPaletteId, ACAPI_GetOwnResModule (), CountingHandler, user, 1);
    ASSERT_NE (dialId, 0);
    EXPECT_TRUE (DGIsModelessDialogVisible (dialId));
    // Answered 0: stays open.
    EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 2), 0);
    EXPECT_TRUE (DGIsModelessDialogVisible (dialId));
    // Answered 7: closes, with 7 as the closing item.
    EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 5), 7);
    EXPECT_FALSE (DGIsModelessDialogVisible (dialId));
    // A closed palette is gone from the host's list, not merely hidden.
    EXPECT_TRUE (host::Dialogs ().Palettes ().empty ());
    // The handler's 7 comes back to it as the item of DG_MSG_CLOSE, after the click that caused
    // it. The click on item 2, answered 0, is followed by no close message.
    const std::vector<std::pair<short, short>> expected = {{DG_MSG_INIT, 0}, {DG_MSG_CLICK, 2}, {DG_MSG_CLICK, 5}, {DG_MSG_CLOSE, 7}};
    EXPECT_EQ (heard, expected);
}

TEST_F (Review, ClosePaletteStepNeedsAnOpenPalette)
{
    std::string error;
    // The step has two refusals: without a number it needs some open palette, with a number it
    // needs that very one. Steps are counted from 1 in the message.
    EXPECT_FALSE (Play (R"({"do": "closePalette"})", error));
    EXPECT_EQ (error, "s.json: step 1 (closePalette): no palette is open");
    EXPECT_FALSE (Play (R"({"do": "closePalette", "palette": 32601})", error));
    EXPECT_EQ (error, "s.json: step 1 (closePalette): the palette 32601 is not open");
}

TEST_F (Review, EditReviewEdgeIsOneUndoStepAndRefusesWhatNamesNoEdge)
{
    UseGableInGroups ();
    ASSERT_TRUE (Place ());
    // Counted after the placement, so that only the edits below can move it.
    const size_t steps = host::Project ().UndoCount ();
    // An edit must overwrite a code in place; a changed parameter count would mean that it added
    // or dropped parameters.
    const size_t params = Element (Record (0).guid).object.params.size ();
    std::string error;
    // In turn: an end 0.002 off in height, which is more than the 0.001 allowed; a negative code;
    // a point with two coordinates; and a field the step does not know.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"("from": [10, 4, 7], "to": [0, 4, 7.002], "code": 2)", "s.json: step 1 (editReviewEdge): no review edge (10, 4, 7) - (0, 4, 7.002)"},
        {R"("from": [10, 4, 7], "to": [0, 4, 7], "code": -1)", "field 'code'"},
        {R"("from": [10, 4], "to": [0, 4, 7], "code": 2)", "field 'from'"},
        {R"("from": [10, 4, 7], "to": [0, 4, 7], "code": 2, "colour": 1)", "colour"}};
    for (const auto& [fields, message] : bad) {
        EXPECT_FALSE (Play (R"({"do": "editReviewEdge", )" + fields + "}", error)) << fields;
        EXPECT_NE (error.find (message), std::string::npos) << error;
    }
    // A refused step must not leave an empty undo step behind.
    EXPECT_EQ (host::Project ().UndoCount (), steps);

    // Within 0.001, either way round.
    ASSERT_TRUE (Play (R"({"do": "editReviewEdge", "from": [0, 4, 7.0009], "to": [10, 4, 7], "code": 2})", error)) << error;
    EXPECT_EQ (host::Project ().UndoCount (), steps + 1);
    EXPECT_EQ (Element (Record (0).guid).object.params.size (), params);
    // The edge is stored as (10, 4, 7) - (0, 4, 7), the third row, so the edit given the other way
    // round changes that row to 2. The second object, checked next, keeps all its codes.
    EXPECT_EQ (Codes (Rows (Record (0).guid)), (std::vector<int> {8, 7, 2, 7}));
    EXPECT_EQ (Codes (Rows (Record (1).guid)), (std::vector<int> {8, 7, 7, 7}));
}

TEST_F (Review, PrintsReviewObjectsAndPalettes)
{
    UseGableInGroups ();
    ASSERT_TRUE (Place ());
    ASSERT_NE (OpenPalette (), 0);
    // The session's end closes the palette, which discards the review objects.
    const std::string first = host::Project ().Find (Record (0).guid)->fileId;
    // Both ids are read before the session, because afterwards the objects can no longer be found
    // by their guids.
    const std::string second = host::Project ().Find (Record (1).guid)->fileId;
    std::string error, printed;
    // All three steps run in one session: the prints must come before its end, while the palette
    // and the objects still exist.
    ASSERT_TRUE (Play (R"({"do": "editReviewEdge", "from": [10, 0, 3], "to": [10, 4, 7], "code": 10},
                          {"do": "print", "what": "review"}, {"do": "print", "what": "palettes"})", error, &printed)) << error;
    EXPECT_TRUE (ReviewObjects ().empty ());
    // "placed" keeps the code from the placement and "now" shows the current one, so only edge 2
    // of group 1 differs: 7 became 10.
    EXPECT_EQ (printed, "Review objects:\n"
                        "  " + first + "  group 1  at (0, 0)  level 0  story 1  rows 4\n"
                        "    1: (0, 0, 3) - (10, 0, 3)  placed 8  now 8\n"
                        "    2: (10, 0, 3) - (10, 4, 7)  placed 7  now 10\n"
                        "    3: (10, 4, 7) - (0, 4, 7)  placed 6  now 6\n"
                        "    4: (0, 4, 7) - (0, 0, 3)  placed 7  now 7\n"
                        "  " + second + "  group 2  at (0, 4.5)  level 0  story 1  rows 4\n"
                        "    1: (10, 8, 3) - (0, 8, 3)  placed 8  now 8\n"
                        "    2: (0, 8, 3) - (0, 4.5, 7)  placed 7  now 7\n"
                        "    3: (0, 4.5, 7) - (10, 4.5, 7)  placed 7  now 7\n"
                        "    4: (10, 4.5, 7) - (10, 8, 3)  placed 7  now 7\n"
                        "Palettes:\n"
                        "  32601  open\n");
}

} // namespace

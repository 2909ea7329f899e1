// The repeat step: its rounds play as the steps written out would, a bad repeat fails
// before its first round, and a failing step names its round and its place in the list.
#include "HostDbFixture.hpp"

#include <sstream>

#include "session/SessionPlayer.hpp"

namespace hostdb {

namespace {

size_t Count (const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find (what); at != std::string::npos; at = text.find (what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F (HostDb, RepeatedRoundsDoWhatTheWrittenOutStepsDo)
{
    const std::string round = R"({"do": "moveRoof", "roof": "R1", "by": [1, 0]}, {"do": "print", "what": "undo"})";
    std::string repeated, repeatedError;
    ASSERT_TRUE (PlaySteps (R"({"do": "select", "elements": ["R1"]}, {"do": "repeat", "times": 3, "steps": [)" + round + "]}",
                       repeated, repeatedError)) << repeatedError;
    const std::string afterRepeat = host::WriteProject (host::Project ());

    SetUp ();
    std::string written, writtenError;
    ASSERT_TRUE (PlaySteps (R"({"do": "select", "elements": ["R1"]}, )" + round + ", " + round + ", " + round, written, writtenError))
        << writtenError;
    EXPECT_EQ (repeated, written);
    EXPECT_EQ (afterRepeat, host::WriteProject (host::Project ()));
    EXPECT_EQ (host::Project ().UndoNames ().size (), 3u);

    // No rounds: the steps after it still play.
    SetUp ();
    ASSERT_TRUE (PlaySteps (R"({"do": "repeat", "times": 0, "steps": [{"do": "undo"}]}, {"do": "print", "what": "memory"})", repeated,
                       repeatedError)) << repeatedError;
    EXPECT_EQ (Count (repeated, "Memory: "), 1u) << repeated;
}

TEST_F (HostDb, ABadRepeatFailsBeforeItsFirstRound)
{
    struct Case {
        const char* repeat;
        const char* message;
    };
    const Case cases[] = {
        {R"({"do": "repeat", "steps": [{"do": "undo"}]})", "s.json: step 2 (repeat): field 'times': missing"},
        {R"({"do": "repeat", "times": -1, "steps": [{"do": "undo"}]})", "s.json: step 2 (repeat): field 'times': "},
        {R"({"do": "repeat", "times": 1.5, "steps": [{"do": "undo"}]})", "s.json: step 2 (repeat): field 'times': "},
        {R"({"do": "repeat", "times": 2})", "s.json: step 2 (repeat): field 'steps': missing"},
        {R"({"do": "repeat", "times": 2, "steps": []})", "s.json: step 2 (repeat): field 'steps': expected at least one step"},
        {R"({"do": "repeat", "times": 2, "steps": {"do": "undo"}})", "s.json: step 2 (repeat): field 'steps': expected a list"},
        {R"({"do": "repeat", "times": 2, "steps": [{"do": "undo"}, {"do": "repeat", "times": 1, "steps": [{"do": "undo"}]}]})",
         "s.json: step 2 (repeat): field 'steps[1]': a repeat cannot hold another repeat"},
        {R"({"do": "repeat", "times": 100000, "steps": [{"do": "undo"}, {"do": "undo"}, {"do": "undo"}, {"do": "undo"},
            {"do": "undo"}, {"do": "undo"}, {"do": "undo"}, {"do": "undo"}, {"do": "undo"}, {"do": "undo"}, {"do": "undo"}]})",
         "s.json: step 2 (repeat): field 'times': plays more than 1000000 steps"},
        {R"({"do": "repeat", "times": 2, "steps": [{"do": "undo"}], "every": 1})", "s.json: step 2 (repeat): field 'every': unknown field"},
    };
    for (const Case& c : cases) {
        SetUp ();
        std::string output, error;
        EXPECT_FALSE (PlaySteps (R"({"do": "print", "what": "memory"}, )" + std::string (c.repeat), output, error)) << c.repeat;
        EXPECT_EQ (error.rfind (c.message, 0), 0u) << c.repeat << "\n" << error;
        // Nothing of it played: the project has no undo step, and the step before it printed once.
        EXPECT_TRUE (host::Project ().UndoNames ().empty ()) << c.repeat;
        EXPECT_EQ (Count (output, "Memory: "), 1u) << c.repeat;
    }
}

TEST_F (HostDb, AStepFailingInARoundNamesTheRoundAndTheStep)
{
    // Deleting R2 succeeds in round 1 and finds nothing in round 2.
    std::string output, error;
    EXPECT_FALSE (PlaySteps (R"({"do": "select", "elements": ["R1"]},
        {"do": "repeat", "times": 5, "steps": [{"do": "moveRoof", "roof": "R1", "by": [4, 0]}, {"do": "deleteRoof", "roof": "R2"},
                                               {"do": "print", "what": "summary"}]},
        {"do": "print", "what": "summary"})", output, error));
    EXPECT_EQ (error, "s.json: step 2 (repeat): round 2: step 2 (deleteRoof): field 'roof': no element 'R2'");
    // Round 1 stays done, and round 2's move before the failing step.
    EXPECT_EQ (host::Project ().UndoNames ().size (), 3u);
    EXPECT_EQ (Count (output, "Summary"), 1u) << output;
}

} // namespace hostdb

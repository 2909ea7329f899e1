#include <gtest/gtest.h>

#include "ACAPinc.h"
#include "environment/Environment.hpp"

namespace {

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp () override { host::TheEnvironment ().Reset (); }
    void TearDown () override { host::TheEnvironment ().Reset (); }
};

TEST_F (EnvironmentTest, ProcessWindowKeepsPhasesAndRefusesNesting)
{
    GS::UniString title ("Tiling");
    Int32 phases = 2;
    ASSERT_EQ (ACAPI_ProcessWindow_InitProcessWindow (&title, &phases, API_MenuCommandEnabled), NoError);
    // Only one process window can be open; the refused call must leave the first one usable for
    // the steps below.
    EXPECT_EQ (ACAPI_ProcessWindow_InitProcessWindow (&title, &phases, API_MenuCommandEnabled), APIERR_NESTING);
    GS::UniString phase ("Reading roofs");
    Int32 maxValue = 10;
    bool percent = true;
    ASSERT_EQ (ACAPI_ProcessWindow_SetNextProcessPhase (&phase, &maxValue, &percent), NoError);
    Int32 step = 3;
    ACAPI_ProcessWindow_IncProcessValue (&step);
    ACAPI_ProcessWindow_IncProcessValue (&step);
    const host::ProcessWindow& window = host::TheEnvironment ().processWindow;
    EXPECT_EQ (window.title, "Tiling");
    EXPECT_EQ (window.phases, std::vector<std::string> {"Reading roofs"});
    // Steps add up: 3 + 3 = 6 of the phase's 10.
    EXPECT_EQ (window.value, 6);
    EXPECT_FALSE (ACAPI_ProcessWindow_IsProcessCanceled ());
    host::TheEnvironment ().processWindow.canceled = true;
    EXPECT_TRUE (ACAPI_ProcessWindow_IsProcessCanceled ());
    EXPECT_EQ (ACAPI_ProcessWindow_CloseProcessWindow (), NoError);
    EXPECT_EQ (ACAPI_ProcessWindow_CloseProcessWindow (), APIERR_GENERAL);
    // Closing also ends the cancelled state, so it does not carry over to the next process.
    EXPECT_FALSE (ACAPI_ProcessWindow_IsProcessCanceled ());
}

API_Coord3D lastRubberPoint {};
void RememberRubberLine (const API_RubberLineInfo* info) { lastRubberPoint = info->actCoord; }

TEST_F (EnvironmentTest, GetPointTakesTheClickedPointsInOrderAndCancelsWithoutOne)
{
    host::TheEnvironment ().userInput.points = {{1, 2, 3}, {4, 5, 6}};
    API_GetPointType point {};
    ASSERT_EQ (ACAPI_UserInput_GetPoint (&point, RememberRubberLine, nullptr), NoError);
    EXPECT_EQ (point.pos.x, 1.0);
    EXPECT_EQ (lastRubberPoint.z, 3.0);
    ASSERT_EQ (ACAPI_UserInput_GetPoint (&point, nullptr, nullptr), NoError);
    EXPECT_EQ (point.pos.y, 5.0);
    // Two points were queued, so the third request is a cancel. It leaves the previous position in
    // place but still counts as asked.
    EXPECT_EQ (ACAPI_UserInput_GetPoint (&point, nullptr, nullptr), APIERR_CANCEL);
    EXPECT_EQ (point.pos.y, 5.0);
    EXPECT_EQ (host::TheEnvironment ().userInput.pointsAsked, 3);
}

} // namespace

// The plane description a person reads to check a roof by eye.
#include "RoofProjects.hpp"
#include "PlanePrinter.hpp"


namespace {

using namespace roofmodel;

TEST (PlanePrinterTest, DescribesEachPlaneForAPerson)
{
    host::Polygon outline = Rectangle (0, 0, 10, 6);
    // The hole takes 1 m2 off the 60 m2 plan, so the expected area is 59 / cos 30 = 68.127.
    outline.contours.push_back ({{2, 2}, {2, 3}, {3, 3}, {3, 2}});
    host::ProjectState state = BaseState ();
    state.elements.push_back (PlaneRoof (1, outline));
    UseProject (state);
    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);

    // Heights follow 3 + y tan 30: 4.1547 at y = 2 and 6.4641 at y = 6. The fall angle prints as
    // 360, not 0.
    EXPECT_EQ (DescribePlanes (),
               "plane 1 of roof 00000000-0000-0000-0000-00000000A001\n"
               "  slope 30.000 deg, fall angle 360.000 deg, area 68.127 m2, turned\n"
               "  outline: (0.0000, 0.0000, 3.0000) (10.0000, 0.0000, 3.0000) (10.0000, 6.0000, 6.4641)"
               " (0.0000, 6.0000, 6.4641) (0.0000, 0.0000, 3.0000)\n"
               "  hole: (2.0000, 2.0000, 4.1547) (2.0000, 3.0000, 4.7321) (3.0000, 3.0000, 4.7321)"
               " (3.0000, 2.0000, 4.1547) (2.0000, 2.0000, 4.1547)\n");
    // There is no fixture here, so the test clears the global planes itself.
    RoofDestruct ();
}

} // namespace

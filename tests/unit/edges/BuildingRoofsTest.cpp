// Hip roofs over outlines like those of real buildings: a closed roof reads with eaves on
// its contours and shared edges everywhere inside, whichever way the house faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <random>
#include <string>

#include "edges/OutlineRoofs.hpp"

namespace {

using namespace outlines;

// Survey coordinates, as a building's plan often has them.
constexpr double kEast = 2500000.0;
constexpr double kNorth = 1200000.0;
constexpr double kPi = 3.14159265358979323846;

// How many outlines a run takes, and from which seed: ARDENO_OUTLINE_ROOFS and
// ARDENO_OUTLINE_FROM set them for a longer run or to repeat one outline;
// ARDENO_OUTLINE_SHOWN how many faulty outlines the failure lists.
size_t FromEnvironment (const char* name, size_t fallback)
{
    const char* value = std::getenv (name);
    return value != nullptr ? static_cast<size_t> (std::strtoull (value, nullptr, 10)) : fallback;
}

// The kind of a fault line, for the tally of a sweep: the reading's code for an inner edge.
std::string KindOf (const std::string& what, const std::string& line)
{
    if (what == "turning changes")
        return what;
    if (line.rfind ("the roof was not analysed", 0) == 0)
        return "not analysed";
    if (line.rfind ("eave read as", 0) == 0)
        return "eave misread";
    if (line.find ("partners for") != std::string::npos)
        return "inner edge without one partner";
    return "inner edge read " + line.substr (line.rfind (' ') + 1);
}

// The faults of one outline, upright and turned, or empty; the kinds found go into `kinds`.
std::string FaultsOf (std::uint64_t seed, const Outline& outline, double degrees, std::set<std::string>& kinds)
{
    const RoofCodes upright = AnalyseHipRoof (outline, 0.0, kEast, kNorth);
    const RoofCodes turned = AnalyseHipRoof (outline, degrees, kEast, kNorth);
    std::string text;
    const auto add = [&] (const std::string& what, const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            kinds.insert (KindOf (what, line));
        for (size_t k = 0; k < lines.size () && k < 4; ++k)
            text += "seed " + std::to_string (seed) + " " + what + ": " + lines[k] + "\n";
    };
    add ("upright", HipRoofFaults (outline, upright));
    add ("turned", HipRoofFaults (outline, turned));
    add ("turning changes", CodeDifferences (upright, turned));
    return text;
}

TEST (BuildingOutlines, AreSimpleAndOfTheAskedSize)
{
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const Outline outline = MakeBuildingOutline (seed);
        ASSERT_FALSE (outline.contours.empty ()) << seed;
        EXPECT_GE (outline.Corners (), 20u) << seed;
        EXPECT_LE (outline.Corners (), 300u) << seed;
        EXPECT_TRUE (IsCleanOutline (outline, 0.005)) << seed;
    }
}

// A hip roof whose apex is a row of three model nodes 8 mm apart: each plane runs the
// row its own way, yet all four must meet in one node and pair every hip.
TEST (BuildingRoofs, PlanesMeetingInARowOfNearNodesShareOneNode)
{
    const double h = 3.0 + 4.0 * std::tan (kPi / 6.0);
    const std::vector<std::vector<host::Point3>> faces = {
        {{0, 8.016, 3}, {0, 0, 3}, {4, 4, h}, {4, 4.008, h}, {4, 4.016, h}},
        {{8, 0, 3}, {8, 8.016, 3}, {4, 4.016, h}, {4, 4.008, h}, {4, 4, h}},
        {{0, 0, 3}, {8, 0, 3}, {4, 4, h}},
        {{8, 8.016, 3}, {0, 8.016, 3}, {4, 4.016, h}},
    };
    const RoofCodes codes = AnalyseModelRoof (faces);
    ASSERT_TRUE (codes.analysed);
    ASSERT_EQ (codes.planes, 4u);
    std::vector<short> read;
    for (const CodedEdge& e : codes.edges)
        read.push_back (e.code);
    EXPECT_EQ (read, (std::vector<short> {11, 41, 41, 11, 41, 41, 11, 41, 41, 11, 41, 41}));
}

struct ReducedOutline {
    const char*                     what;
    double                          degrees;
    std::vector<Point>              corners;    // counter-clockwise
    std::vector<std::vector<Point>> holes = {}; // clockwise
};

// The fault shapes the sweep found, each reduced to the fewest corners that showed it, with
// the angle the sweep turned it by.
const std::vector<ReducedOutline>& ReducedOutlines ()
{
    static const std::vector<ReducedOutline> reduced = {
        // The face of a jog of 12 mm is a strip 8 mm wide between two hips, metres long:
        // its ends folded back as blunt tips, and the hips beside it read as free.
        {"a wall jogging by 12 mm", 60.325294,
         {{0, 0}, {19.497398, 0}, {8.775506, 22.348643}, {8.340497, 22.348643}, {8.340497, 22.360457},
          {4.555914, 24.419110}, {4.555914, 22.360457}, {1.632658, 22.360457}}},
        // A face runs up a hip and comes back down one a centimetre beside it.
        {"a face folding back along a hip", 222.551272,
         {{0, 0}, {17.215352, 9.017157}, {17.211168, 10.404180}, {23.186522, 10.338030}, {23.105336, 15.481074},
          {17.213309, 15.408891}, {17.213309, 21.548768}, {13.197988, 26.027359}}},
        // Skeleton nodes a centimetre apart in a hip's foot.
        {"walls a few centimetres out of line", 127.793003,
         {{-0.082898, 26.308539}, {2.221205, 16.802390}, {2.362092, 16.802927}, {2.362092, 4.862555}, {9.991062, 8.194581},
          {9.907353, 16.802658}, {19.356371, 16.802658}, {19.673877, 35.928402}}},
        // A finger 1.5 cm wide and 30 cm long: once its corners are joined, its faces run
        // out to its tip and back through one node twice.
        {"a finger 1.5 cm wide", 292.159062,
         {{0, 9.606376}, {17.939704, 16.963095}, {7.975378, 16.956707}, {7.970407, 17.257155}, {7.955083, 17.257155},
          {7.959085, 16.963095}}},
        // Two wings meeting corner to corner over 16.5 mm: a ridge runs through the neck,
        // and the eaves beside it end at its foot.
        {"wings joined by a neck of 16.5 mm", 37.0,
         {{0, 0}, {4, 0}, {4, 0.44}, {9, 0.44}, {9, 6}, {4, 6}, {4, 0.4565}, {0, 0.4565}}},
        // Nodes 1 to 1.7 cm apart are one node in some directions of the plan and two in
        // others, unless they are compared along the roof's own eaves. A jog of 2 cm beside
        // a reflex corner: the valley there read as a hip when turned.
        {"a jog of 2 cm beside a valley", 347.362960,
         {{6.388125, 18.226116}, {6.388125, 0.000000}, {6.839458, 0.000000}, {6.839458, 2.899312}, {6.859431, 2.899312},
          {6.859431, 7.162130}, {12.345928, 7.162130}}},
        // A finger 1.6 cm thick in line with a wall: its side nodes went into the wall's
        // eave when turned, and three planes met on one edge.
        {"a finger in line with a wall", 114.636331,
         {{19.932229, 6.441428}, {19.932229, 11.764904}, {19.916506, 11.764904}, {19.916506, 11.635383},
          {13.273059, 11.635383}}},
        // Jogs of 35.2 and 33.7 cm: the face of the first runs on as a sliver 1.05 cm wide
        // and 6 m long between a valley and a hip, whose corner, metres from the valley's
        // ends, was read as lying on the valley and split it in one plane only.
        {"a sliver 1 cm wide along a valley", 153.441028591,
         {{0.000000, 1.888685}, {0.424983, 0.351910}, {5.555308, 0.351910}, {5.555308, 0.000000},
          {12.137641, 0.000000}, {12.137641, 0.337003}, {12.495568, 0.337003}, {16.503749, 0.000000},
          {21.766279, 0.337003}, {21.766279, 35.222647}}},
        // Two wings passing within 1.5 cm of each other meet across the neck in a short
        // ridge at the eaves' height, shared by both.
        {"wings passing within 1.5 cm", 260.259599062,
         {{0.000000, 5.585814}, {0.305550, 5.585467}, {32.226336, 14.035228}, {34.342848, 14.035228},
          {34.315927, 18.614441}, {32.235659, 14.047443}, {23.094607, 14.047443}}},
        // A finger 1.7 cm wide off a wall: its one side's face is narrower than the join and
        // goes, and the face of its other side runs on to the tip, bent down onto the eaves.
        // Its normal puts that side above the face; its corners put it below.
        {"a finger whose face is bent onto the eaves", 329.564322874,
         {{0.000000, 0.206036}, {7.884464, 0.206036}, {7.886162, 0.000018}, {7.902907, -0.000021},
          {7.901428, 0.226353}, {22.097232, 0.000000}, {22.097232, 8.637661}, {26.781046, 4.540596},
          {31.220046, 13.163345}}},
        // A finger 4.8 cm wide: the face of one side runs on beyond it as a wedge along a
        // valley, in places narrower than the node sharing's reach, which pinches it into
        // two parts; left whole, its stretch between them was an edge of three planes.
        {"a face pinched beyond a finger", 226.464137548,
         {{-0.056630, 21.901095}, {29.891609, 14.037993}, {14.880567, 41.229205}, {14.497608, 41.222612},
          {14.497608, 41.362006}, {14.450061, 41.361320}, {14.448217, 41.224628}, {14.274078, 41.227195},
          {13.796181, 41.360916}}},
        // Walls a few millimetres out of line beside two wings: a face pinched likewise.
        {"a face pinched between wings", 90.2013614549,
         {{0.000000, 2.742769}, {11.593136, 2.742769}, {11.593136, 0.009339}, {17.262961, -0.009339},
          {17.262961, 2.742769}, {20.207586, 2.742769}, {23.491185, 0.000000}, {23.491185, 2.744936},
          {27.022679, 2.740591}, {39.631553, 36.087868}, {3.049374, 23.945892}, {3.049374, 11.912247}}},
        // A jog of 8.6 mm: its face runs 9 m as a sliver a millimetre wide, a corner of its
        // neighbours goes into its third side, and it is left without area before the checks.
        {"a sliver face left without area by the joints", 121.671794,
         {{-0.012669, 11.662810}, {5.388394, 0.000000}, {27.303051, 0.000000}, {22.589600, 17.942147},
          {18.613563, 17.942147}, {18.613692, 17.950705}, {12.795353, 17.944468}, {10.489784, 17.939855}}},
        // A finger 3.3 cm wide beside a slot of 1.5 cm: the face of its side, bent by the join,
        // has its lowest corners on the eaves at one end and its normal rising from them.
        {"a bent face whose normal rises from its lowest edge", 184.072115278,
         {{17.740858, 7.171527}, {17.773513, 7.171335}, {17.773266, 7.382730}, {20.815145, 7.367202},
          {21.213124, 4.115568}, {26.539260, 4.146373}, {26.539260, 1.470753}, {29.377066, 1.461755},
          {36.433748, 13.717115}, {17.773394, 7.397673}, {17.740858, 7.397673}}},
        // A finger 1.7 cm wide: its side's face, run on to the tip, has its ridge joined to
        // its eaves and every corner level. By its corners every edge runs along its fall
        // line (21); read by its own slope, its sides are eaves.
        {"a finger whose face the join left level", 282.930712676,
         {{0.000000, 0.115426}, {0.281232, 0.115426}, {0.281232, 0.133085}, {10.332179, 0.021427},
          {17.655767, 5.563976}, {0.281232, 5.565577}, {0.249165, 0.133642}, {0.000000, 0.132489}}},
        // A finger 1.6 cm wide beside a wall 1.6 cm long: that wall's face, its corners moved by
        // the join, rises along the wall by its corners, which puts its eave along the fall line.
        {"a small face the join tilted", 329.092345891,
         {{0.496410, 0.202392}, {11.110910, 0.167059}, {11.110910, 0.000000}, {11.126507, 0.000000},
          {11.126507, 0.202392}, {11.110910, 0.202392}, {11.126507, 12.908088}, {0.844968, 12.908088},
          {0.844968, 18.760933}, {0.525979, 18.760933}}},
        // A jog of 1.4 cm: its face goes, and its eave, level, becomes an edge of the face
        // beside it, along whose fall line it runs.
        {"a jog's eave left to the face beside it", 26.7536897188,
         {{0.000000, 0.000000}, {21.049075, 0.000000}, {18.755582, 30.893053}, {18.755582, 40.480314},
          {18.654053, 40.480314}, {18.654053, 34.891833}, {18.640033, 34.891833}, {18.640033, 30.893053}}},
        // Two walls in line beside a notch: the faces of both are one plane, split by the
        // skeleton one way when turned. A node of that split lies a centimetre off a valley,
        // whose face beside it then runs up the valley and back as a sliver closed by a
        // piece of ridge 1.9 m long; taken for a blunt tip, the ridge's end went to its foot.
        {"a sliver along a valley closed by a piece of ridge", 353.009143064,
         {{0.000000, -0.024088}, {9.097208, 5.353147}, {9.516629, 5.354240}, {9.516629, 0.000000},
          {10.773795, 0.000000}, {10.773795, 5.353694}, {16.210374, 5.353694}, {19.860069, 0.000000},
          {19.860069, 5.353694}, {25.675665, 5.353694}, {25.675665, 18.214036}, {10.755794, 18.243384}}},
        // A jog of 1.1 cm: its face vanishes once the nodes are shared, and the eave corners
        // on both sides of it, shared through its nodes, must stay one node when the planes
        // are checked again without it, or the hip above it is two free edges.
        {"a jog whose face vanishes between two eave corners", 257.940440118,
         {{0.000000, 6.342689}, {6.960644, 6.353779}, {6.960644, 6.342689}, {7.202142, 6.342689},
          {7.202142, 0.000000}, {9.918709, 6.342689}, {10.277507, 6.342689}, {10.277507, 5.929965},
          {12.831087, 5.929965}, {12.831087, 6.353779}, {13.022331, 6.353779}, {13.052235, 16.712996}}},
        // A hook of 2 cm at the end of a wing.
        {"a hook of 2 cm", 156.954495,
         {{27.355168, 11.177416}, {33.567708, 33.390112}, {17.512275, 29.118252}, {17.514250, 29.354386},
          {17.494211, 29.354386}, {17.494211, 27.148655}}},
        // Nodes 1 to 1.2 cm from the end of an edge and beside it, not joined to the end: each
        // must go into the edge, or the edge of the plane beside them ends elsewhere.
        // The face of a jog of 1.3 cm runs up to a courtyard as a sliver with a waist under a
        // millimetre wide; its edge, split a centimetre off its line below the waist, passed
        // its own corner there, and the roof was not analysed.
        {"a sliver with a waist beside a courtyard", 283.849929274,
         {{31.956981, 0.000000}, {31.956981, 12.915357}, {37.728399, 26.079320}, {18.045856, 30.613648},
          {18.045856, 20.730485}, {18.015085, 20.730485}, {18.015085, 20.717926}, {2.647779, 20.717926}},
         {{{22.437220, 20.723960}, {22.488138, 23.681856}, {27.969963, 20.736951}}}},
        // A step of 1.1 cm: one hip ended beside the other plane's node, which read as an
        // edge of three planes.
        {"a hip ending beside a node", 220.12915822,
         {{5.519827, 14.977936}, {5.519827, 5.072857}, {5.530965, 5.072857}, {5.530965, 0.000000},
          {26.015225, -0.021180}, {29.744180, 31.892266}, {5.519436, 17.846655}, {5.520217, 17.417868},
          {3.136669, 17.417868}}},
        // A face under 1 cm² whose corners lie 1.5 to 3 cm apart stays a face: as one node it
        // moved the walls beside it, and an eave then ran a centimetre inside its wall, along
        // the feature's ridge. A step of 1 by 2.4 cm where a wing leaves the body,
        {"a step of 1 by 2.4 cm at a wing's foot", 171.404645642,
         {{0.000000, -0.015507}, {2.483525, 0.015507}, {2.483525, 2.602032}, {2.507854, 2.602032},
          {2.507854, 2.612695}, {5.783099, 2.612695}, {18.853073, 12.197643}, {-0.000000, 26.597251},
          {2.483525, 2.612695}}},
        // and a notch of 1.2 by 2.3 cm between two wings.
        {"a notch of 1.2 by 2.3 cm between wings", 217.414682113,
         {{-0.057849, 0.000000}, {3.299994, 0.000000}, {3.299994, 6.795832}, {3.311649, 6.795715},
          {3.311649, 6.819063}, {25.657643, 1.445327}, {4.098666, 22.559887}, {3.299994, 6.819063},
          {0.057849, 6.819063}}},
        // Steps of 1.1 cm on both sides of a wall 1.1 cm long: a face left out in the checks
        // had a plane beside it pass through its first node twice, which on being checked
        // again read as a contour closing there and a stray one, and the roof was not analysed.
        {"a plane through its first node twice", 107.847750075,
         {{0.000000, 12.998685}, {1.719040, 12.998685}, {6.217185, 16.070842}, {11.478605, 16.070842},
          {11.478605, 16.082249}, {15.613101, 16.082249}, {15.613101, 16.070842}, {15.624147, 16.070842},
          {19.895023, 12.978188}, {19.895023, 22.321607}, {15.624147, 22.321607}}},
        // The ridge of a finger under 2 cm wide ends 6 mm above the eave of the wall beside it,
        // within the join's reach: the eave bent up through it (a finger 1.9 cm wide beside a
        // wall, and one of 1.8 cm at a wall's end).
        {"a finger 1.9 cm wide beside a wall", 37.0321346097,
         {{-0.057037, 9.528286}, {15.099084, 9.528286}, {10.015905, 33.699747}, {5.357299, 33.624470},
          {5.357299, 33.856830}, {5.338354, 33.856830}, {5.326544, 30.554578}}},
        {"a finger 1.8 cm wide at a wall's end", 222.728601309,
         {{0.000000, 2.804738}, {4.901908, 0.244576}, {19.815168, 0.244576}, {19.816917, 0.000089},
          {19.835106, -0.000098}, {19.835106, 2.778984}, {24.279508, 13.191550}, {19.816043, 13.191550}}},
        // A bump of 2 by 3.6 cm at a corner: its sides' faces went, its end face stayed.
        {"a bump of 2 by 3.6 cm at a corner", 64.4808484692,
         {{12.029162, 0.000000}, {21.106352, 10.270918}, {12.045195, 11.587153}, {12.008844, 11.587153},
          {12.008844, 11.567077}, {12.045491, 11.567244}}},
        // A step of 3 cm beside walls a centimetre out of line: a free edge of 1 cm beside the
        // end of a hip.
        {"a step of 3 cm beside walls out of line", 307.868689418,
         {{5.379491, 5.118129}, {11.201085, 5.118129}, {11.201085, 0.000000}, {14.948814, 0.000000},
          {14.948814, 5.108046}, {15.420409, 5.108046}, {19.306601, 0.000000}, {19.306601, 5.108046},
          {19.337493, 5.108046}, {19.337493, 5.590783}, {22.285220, 5.590783}, {15.420409, 22.657136}}},
        // The corner of a wall facing an eave across a slot narrower than the join's reach
        // went into that eave, and the two eaves read as one gutter (111): a slot of 7 mm,
        {"a slot 7 mm wide", 21.9326536441,
         {{33.109600, 4.126295}, {21.562909, 16.419659}, {21.515177, 10.876257}, {21.508080, 10.876335},
          {21.508654, 11.153602}, {17.131313, 11.116850}}},
        // one of 1.2 cm beside a wing on a neck of 2 cm, whose corners joined across the slot's
        // end and leant the eave beside it,
        {"a slot 1.2 cm wide beside a wing on a neck", 160.103121519,
         {{0.000000, 2.035719}, {0.292946, 2.035719}, {0.292946, 0.000000}, {4.092117, 0.000000},
          {4.092117, 2.035719}, {10.327848, 2.035719}, {10.327848, 2.503868}, {10.339694, 2.503868},
          {10.339694, 2.269045}, {11.823061, 2.269045}, {11.823061, 2.523578}, {10.339694, 2.523578},
          {10.339694, 8.794730}, {6.197833, 12.254570}, {4.375143, 12.254570}, {0.000000, 9.074193}}},
        // and two wings passing within 6 mm of each other over 2 cm, each wing's corner beside
        // the other's eave: a piece between the corners, outside the outline, read as shared.
        {"wings passing within 6 mm", 59.171361619,
         {{21.106795, 8.973937}, {29.146843, 22.335068}, {23.234559, 22.335068}, {21.147616, 13.200220},
          {19.731553, 22.335068}, {23.254080, 22.341339}, {4.538720, 39.971003}, {0.261620, 39.971003}}},
        // Wings meeting corner to corner over 2 cm, their walls there in line: the neck's
        // valleys are joined into a level edge 2 cm long between the walls' planes, falling
        // towards it from both sides, which read as a gutter (111).
        {"a neck of 2 cm between walls in line", 9.14366166,
         {{10.563575, 0.002970}, {12.078791, -0.002970}, {12.090327, 6.262833}, {13.343121, 6.270323},
          {13.343121, 2.705669}, {21.891577, 2.705669}, {21.891577, 6.279838}, {25.842867, 6.253248},
          {25.842867, 0.000000}, {28.407481, 0.948301}, {28.630495, 14.559214}, {21.891577, 14.559214},
          {21.891577, 6.299819}, {17.789160, 6.319057}, {17.789160, 14.559028}, {13.343121, 15.012917},
          {13.343121, 11.140821}, {12.114561, 11.140821}, {12.078791, 6.309438}, {10.563575, 6.309438}}},
        // The face of a jog runs on along a valley as a wedge a centimetre wide, whose far
        // side lies a centimetre off the valley; once the wedge is cut off as a needle, the
        // valley's other plane must meet that side, or the valley reads free (22): beside a
        // jog of 2.8 cm,
        {"a wedge along a valley beside a jog", 47.8655871434,
         {{0.000000, 0.000977}, {10.442407, 0.000000}, {10.445871, 15.125596}, {10.417681, 15.125596},
          {10.452737, 20.413536}, {4.754021, 20.424355}, {4.725346, 15.145727}, {4.705466, 15.145727},
          {4.705348, 15.135873}, {-0.000000, 15.115318}}},
        // and along a hip 3.6 m long, beside a jog of 2.7 cm.
        {"a wedge along a hip beside a jog", 42.0228265475,
         {{12.334184, 3.393167}, {17.434953, 3.378753}, {17.434953, 0.004653}, {19.938795, 3.342112},
          {25.485615, 3.375745}, {25.864815, 3.358928}, {25.864815, 3.385960}, {31.646255, 3.385960},
          {12.341452, 33.105151}}},
        // A bridge 1 cm thick over a notch: an eave's pieces are not split again, or the
        // wall's eave takes both of the bridge's corners and pairs with its underside.
        {"a bridge 1 cm thick over a notch", 134.516022914,
         {{0.000000, 0.246652}, {1.358344, 0.263299}, {8.032239, 11.650833}, {8.282368, 11.650833},
          {8.173268, 4.495984}, {13.972041, 11.711761}, {6.534480, 11.646073}}},
        // Jogs of 1 and 2 cm beside a notch: the corners of the smaller one, a centimetre
        // apart, each go into the hip beside them once, or the hip folds between them and an
        // edge is shared by three planes.
        {"jogs of 1 and 2 cm beside a notch", 329.503096002,
         {{32.492263, 0.000000}, {32.492263, 31.351500}, {21.666881, 23.600205}, {21.666881, 13.447849},
          {20.351869, 13.447849}, {20.341827, 15.094105}, {20.351869, 15.094105}, {20.351869, 15.122093},
          {20.330779, 15.122093}, {20.352707, 19.159062}, {5.991318, 9.841544}}},
        // Jogs of 3 cm in walls 4.5 m apart: the faces of the jog and of the short wall beside
        // it both run up to the top as needles a centimetre or two wide along one hip. Their
        // corners beside the hip went into one plane's copy of it but not into the other's,
        // where the first corner put in left the second more than a centimetre off the piece,
        // and a stretch of the hip was shared by three planes;
        {"needles of two faces along one hip", 150.778279999,
         {{3.134432, 5.804661}, {3.455740, 5.804661}, {3.455452, 5.772690}, {8.016110, 5.772690},
          {8.016110, 5.800808}, {10.440237, 5.808456}, {10.477360, 0.031567}, {15.495567, -0.031694},
          {3.455596, 22.789575}, {3.455596, 7.413356}, {3.134432, 7.413356}}},
        // and where a wing 3 cm out of square meets a step of 38 cm.
        {"needles along one hip between two wings", 318.565372249,
         {{0.150443, 8.549262}, {8.470425, 8.536858}, {8.746036, 8.535952}, {8.746036, 0.000000},
          {15.458017, 0.000000}, {15.426936, 8.536405}, {15.812352, 8.536405}, {15.846688, 21.175172},
          {15.433233, 21.175172}, {15.451721, 26.534952}, {-0.150618, 30.569383}}},
        // A slot 1.4 cm wide ending 9 mm above the wall below it: that wall's face runs along
        // the bridge's eave to its part beyond the slot and straight back, and the eave read
        // as shared with the face itself (32).
        {"a bridge 9 mm thick below a slot", 278.522433068,
         {{3.996446, 22.104689}, {5.330313, 22.120793}, {33.402200, 0.000000}, {36.589093, 31.568609},
          {5.306454, 22.257960}, {5.306454, 22.129454}, {5.292385, 22.129372}, {5.292385, 24.765824}}},
        // A bump 1.5 cm out and 2.1 cm wide beside a jog of 4 mm: its underside's face, left a
        // triangle under 1 cm² once the checks shared its corners, went, and the faces around
        // it were left open round a hole 1.5 cm wide (22, and 11 for its top),
        {"a bump whose face vanished in the checks", 106.514444071,
         {{20.447555, 13.394296}, {20.438957, 18.712638}, {20.453634, 18.712638}, {20.453542, 18.734056},
          {20.443256, 18.734206}, {20.443256, 22.739735}, {20.606496, 39.681820}, {2.321643, 43.906761}}},
        // a bump 1.5 by 2.3 cm above a jog of 6 mm, whose underside's face was a loop under
        // 1 cm² of a plane the checks cut into its loops, and left out with it;
        {"a bump whose face was cut off as a loop", 305.722030757,
         {{14.640492, 0.000000}, {20.935634, 0.000000}, {37.913082, 31.038442}, {29.840224, 31.437613},
          {29.846298, 31.038442}, {29.831695, 31.038442}, {29.831442, 31.015722}, {29.843261, 31.015722},
          {29.843261, 28.413168}}},
        // and a bump 1.7 by 2 cm at a wall's end, whose side's face was left under 1 cm² as
        // the roof was read, and dropped there.
        {"a bump whose face was dropped as read", 45.8620326528,
         {{14.115638, 0.000000}, {13.897654, 15.744125}, {6.909950, 5.533288}, {6.893416, 5.533288},
          {6.893752, 5.512941}, {6.932579, 5.513590}}},
    };
    return reduced;
}

// The fault shapes the sweep found, each reduced to the fewest corners that showed it:
// every edge of the hip roof over them reads as it should, upright and turned as the
// sweep turned it, and turning changes no code.
TEST (BuildingRoofs, OutlinesReducedFromTheSweepCloseUprightAndTurned)
{
    for (const ReducedOutline& c : ReducedOutlines ()) {
        SCOPED_TRACE (c.what);
        Outline outline;
        outline.contours.push_back (c.corners);
        outline.contours.insert (outline.contours.end (), c.holes.begin (), c.holes.end ());
        ASSERT_TRUE (IsCleanOutline (outline, 0.005));
        std::set<std::string> kinds;
        EXPECT_EQ (FaultsOf (0, outline, c.degrees, kinds), "");
    }
}

// Buildings facing different ways, analysed in one run 100 m apart: each is related in its
// own frame, not in that of the building with the most planes, and reads as it does alone
// and as it should.
TEST (BuildingRoofs, BuildingsFacingDifferentWaysInOneRunReadAsAlone)
{
    // A jog of 1.05 cm, turned: read in its own frame it is a face of its own, which the
    // relating must then tell apart too, in that same frame. Beside it, square to the axes
    // and with more planes, a comb of ten wings.
    std::vector<HipRoofPlacement> placements;
    std::vector<std::string> names;
    Outline jog;
    jog.contours.push_back ({{5.603733, 3.330538}, {14.656503, 3.320011}, {14.656503, 3.330538}, {23.498327, 0.0},
                             {20.662823, 8.985321}});
    placements.push_back ({jog, 114.91849702, kEast, kNorth});
    names.push_back ("a jog of 1.05 cm, turned");
    Outline comb;
    comb.contours.push_back ({{0, 0}, {50, 0}, {50, 8}});
    for (int wing = 9; wing >= 0; --wing) {
        const double x = 5.0 * wing;
        for (const Point& p : {Point {x + 3, 8}, Point {x + 3, 14}, Point {x, 14}, Point {x, 8}})
            comb.contours.back ().push_back (p);
    }
    comb.contours.back ().pop_back ();
    placements.insert (placements.begin (), {comb, 0.0, kEast - 100.0, kNorth});
    names.insert (names.begin (), "a comb square to the axes");

    const std::vector<RoofCodes> together = AnalyseHipRoofsTogether (placements);
    ASSERT_EQ (together.size (), placements.size ());
    for (size_t r = 0; r < placements.size (); ++r) {
        SCOPED_TRACE (names[r]);
        const HipRoofPlacement& at = placements[r];
        const RoofCodes alone = AnalyseHipRoof (at.outline, at.degrees, at.dx, at.dy);
        EXPECT_TRUE (together[r].analysed);
        EXPECT_EQ (together[r].planes, alone.planes);
        EXPECT_EQ (HipRoofFaults (at.outline, together[r]), std::vector<std::string> ());
        EXPECT_EQ (CodeDifferences (alone, together[r]), std::vector<std::string> ());
    }
}

// The sweep over generated outlines: the first 300 read right under every compiler here,
// the first 10,000 (two minutes) with gcc. Further on a few do not yet (docs/edge-analysis.md,
// Known limits).
// ARDENO_OUTLINE_ROOFS and ARDENO_OUTLINE_FROM choose the outlines.
TEST (BuildingRoofs, EveryInnerEdgeIsSharedUprightAndTurned)
{
    const size_t runs = FromEnvironment ("ARDENO_OUTLINE_ROOFS", 300);
    const size_t from = FromEnvironment ("ARDENO_OUTLINE_FROM", 1);
    const size_t shown = FromEnvironment ("ARDENO_OUTLINE_SHOWN", 10);
    std::string faults;
    size_t faulty = 0;
    std::map<std::string, size_t> outlinesByKind;
    for (std::uint64_t seed = from; seed < from + runs; ++seed) {
        const Outline outline = MakeBuildingOutline (seed);
        ASSERT_FALSE (outline.contours.empty ()) << seed;
        std::mt19937_64 angles (seed);
        std::set<std::string> kinds;
        const std::string text = FaultsOf (seed, outline, std::uniform_real_distribution<double> (1.0, 359.0) (angles), kinds);
        for (const std::string& kind : kinds)
            ++outlinesByKind[kind];
        if (!text.empty ()) {
            ++faulty;
            if (faulty <= shown)
                faults += text;
        }
    }
    std::string tally;
    for (const auto& [kind, count] : outlinesByKind)
        tally += "  " + kind + ": " + std::to_string (count) + " outlines\n";
    EXPECT_EQ (faulty, 0u) << "of " << runs << " outlines\n" << tally << faults;
}

// The angle (degrees) of the sharpest corner of the outline, inside or out.
double SharpestCorner (const Outline& outline)
{
    double sharpest = 180.0;
    for (const std::vector<Point>& c : outline.contours) {
        for (size_t k = 0; k < c.size (); ++k) {
            const Point& a = c[(k + c.size () - 1) % c.size ()];
            const Point& b = c[k];
            const Point& d = c[(k + 1) % c.size ()];
            const double turn = std::atan2 ((b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x),
                                            (b.x - a.x) * (d.x - b.x) + (b.y - a.y) * (d.y - b.y));
            sharpest = std::min (sharpest, 180.0 - std::fabs (turn) * 180.0 / kPi);
        }
    }
    return sharpest;
}

// On demand, to make a fixture of a fault the sweep found: the outline of seed
// ARDENO_OUTLINE_FROM loses corners (and holes) while the fault of kind ARDENO_OUTLINE_KIND
// (the first found when unset) stays and no corner gets sharper than 20 degrees, and is
// printed as a row of OutlinesReducedFromTheSweepCloseUprightAndTurned.
TEST (BuildingRoofs, DISABLED_ReduceOneOutline)
{
    const std::uint64_t seed = FromEnvironment ("ARDENO_OUTLINE_FROM", 1);
    Outline outline = MakeBuildingOutline (seed);
    std::mt19937_64 angles (seed);
    const double degrees = std::uniform_real_distribution<double> (1.0, 359.0) (angles);
    std::set<std::string> kinds;
    FaultsOf (seed, outline, degrees, kinds);
    if (kinds.empty ())
        GTEST_SKIP () << "seed " << seed << " reads right";
    const char* asked = std::getenv ("ARDENO_OUTLINE_KIND");
    const std::string kind = asked != nullptr ? asked : *kinds.begin ();
    const auto keepsFault = [&] (const Outline& candidate) {
        if (!IsCleanOutline (candidate, 0.005) || SharpestCorner (candidate) < 20.0)
            return false;
        std::set<std::string> found;
        FaultsOf (seed, candidate, degrees, found);
        return found.count (kind) > 0;
    };
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (size_t c = outline.contours.size (); c-- > 1;) {
            Outline candidate = outline;
            candidate.contours.erase (candidate.contours.begin () + static_cast<std::ptrdiff_t> (c));
            if (keepsFault (candidate)) {
                outline = candidate;
                smaller = true;
            }
        }
        for (size_t c = 0; c < outline.contours.size (); ++c) {
            for (size_t k = outline.contours[c].size (); k-- > 0 && outline.contours[c].size () > 3;) {
                Outline candidate = outline;
                candidate.contours[c].erase (candidate.contours[c].begin () + static_cast<std::ptrdiff_t> (k));
                if (keepsFault (candidate)) {
                    outline = candidate;
                    smaller = true;
                }
            }
        }
    }
    // Printed to six decimals where the fault survives the rounding, else to the last bit:
    // the faults sit on tolerances, and a row must show the fault it was reduced for.
    char corner[96];
    std::snprintf (corner, sizeof corner, "%.12g", degrees);
    Outline rounded = outline;
    for (std::vector<Point>& c : rounded.contours) {
        for (Point& p : c)
            p = {std::round (p.x * 1e6) / 1e6, std::round (p.y * 1e6) / 1e6};
    }
    std::set<std::string> roundedKinds;
    FaultsOf (seed, rounded, std::strtod (corner, nullptr), roundedKinds);
    const bool full = roundedKinds.count (kind) == 0;
    if (full)
        std::snprintf (corner, sizeof corner, "%.17g", degrees);
    // The outline, then its holes in braces of their own.
    std::string row = "{\"" + kind + "\", " + corner + ",\n ";
    for (size_t c = 0; c < outline.contours.size (); ++c) {
        row += c == 0 ? "{" : c == 1 ? ",\n {{" : ",\n  {";
        for (const Point& p : outline.contours[c]) {
            std::snprintf (corner, sizeof corner, full ? "{%.17g, %.17g}, " : "{%.6f, %.6f}, ", p.x, p.y);
            row += corner;
        }
        row += "}";
    }
    std::printf ("%s%s},\n", row.c_str (), outline.contours.size () > 1 ? "}" : "");
}

} // namespace

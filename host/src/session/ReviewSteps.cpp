/*
 * Finds the review objects among the project's elements, and lets a session close a palette,
 * change the code of one review edge or print what is there. Nothing is cached: ReviewObjects
 * walks the project anew for the edit step and for the print, and what it returns points at the
 * project's own elements. Both steps look up and check their target first and hand back a closure
 * that acts. The edit prepares a finished copy of the element, and the project changes only when
 * the closure passes that copy to ChangeObject.
 */
#include "session/ReviewSteps.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "api/ElementRecords.hpp"
#include "dialogs/DialogDriver.hpp"
#include "library/ParamList.hpp"
#include "session/NumberText.hpp"
#include "session/UserOperations.hpp"

namespace host {

namespace {

// A review edge named by a step matches a row whose ends lie this close, per axis.
constexpr double EdgeTolerance = 0.001;

std::string Num (double value)
{
    return NumberText (value, 4);
}

std::string PointText (const Point3& p)
{
    return "(" + Num (p.x) + ", " + Num (p.y) + ", " + Num (p.z) + ")";
}

// One review object as its parameters give it: the rows it carries with absolute ends.
struct ReviewRow {
    // The object's position is already added, and for z its level and its story's level.
    Point3 from, to;
    double placed = 0.0, now = 0.0;
};

struct ReviewObject {
    // Not a copy: points at the element ReadReview was given.
    const ProjectElement* element = nullptr;
    double group = 0.0;
    std::vector<ReviewRow> rows;
    // The whole list is kept, since the edit step writes back the full set with one number
    // changed.
    LibParamList params;
};

// The result points into the list, so it holds only while the list is neither changed nor
// destroyed.
const LibParam* ParamNamed (const LibParamList& params, const char* name)
{
    for (const LibParam& p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

// A missing parameter, one that is no array, or a cell past the end reads as 0.0, so a short
// status array does not disqualify the object.
double Cell (const LibParam* p, size_t row, size_t column)
{
    if (p == nullptr || !p->isArray || p->dim2 <= 0)
        return 0.0;
    // Rows lie one after another: with six columns, row 2, column 1 is number 2 * 6 + 1 = 13.
    const size_t at = row * static_cast<size_t> (p->dim2) + column;
    return at < p->numbers.size () ? p->numbers[at] : 0.0;
}

// The object's review rows; false when it is no review object (its part is not loaded,
// or it lacks the review parameters).
bool ReadReview (const ProjectElement& e, ReviewObject& review)
{
    if (e.type != API_ObjectID || AwaitsLibraryPart (e.object))
        return false;
    API_AddParType** handle = ParamsToHandle (e.object.params);
    std::string error;
    const GSErrCode err = ReadParamHandle (handle, review.params, error);
    // Freed before the result is looked at, so a failed read does not leak the handle.
    FreeParamHandle (&handle);
    if (err != NoError)
        return false;
    const LibParam* coords = ParamNamed (review.params, "edgeCoords");
    const LibParam* now = ParamNamed (review.params, "iEdgeStatus");
    const LibParam* placed = ParamNamed (review.params, "iApiStatus");
    const LibParam* group = ParamNamed (review.params, "dummyIndex");
    // The coordinates must be six wide, x, y, z of one end and then of the other. The status
    // parameters need only exist, as Cell copes with their shape.
    if (coords == nullptr || now == nullptr || placed == nullptr || group == nullptr || !coords->isArray || coords->dim2 != 6)
        return false;
    review.element = &e;
    review.group = group->number;
    const Story* story = Project ().FindStory (e.story);
    // A story that is not found counts as level 0. An object at level 0.5 on a story at 3.0 gives
    // z0 = 3.5, so a stored z of 0.2 becomes 3.7.
    const double z0 = e.object.level + (story != nullptr ? story->level : 0.0);
    for (size_t r = 0; r < static_cast<size_t> (coords->dim1); ++r) {
        ReviewRow row;
        row.from = {Cell (coords, r, 0) + e.object.pos.x, Cell (coords, r, 1) + e.object.pos.y, Cell (coords, r, 2) + z0};
        row.to = {Cell (coords, r, 3) + e.object.pos.x, Cell (coords, r, 4) + e.object.pos.y, Cell (coords, r, 5) + z0};
        row.now = Cell (now, r, 0);
        row.placed = Cell (placed, r, 0);
        review.rows.push_back (row);
    }
    return true;
}

std::vector<ReviewObject> ReviewObjects ()
{
    std::vector<ReviewObject> objects;
    for (const ProjectElement& e : Project ().Elements ()) {
        // A new one per element, so what a rejected element left in it is dropped.
        ReviewObject review;
        if (ReadReview (e, review))
            objects.push_back (std::move (review));
    }
    return objects;
}

// Compares each axis by itself, limits included: points 0.0009 apart on all three axes match,
// though they lie about 0.0016 apart.
bool Near (const Point3& a, const Point3& b)
{
    return std::fabs (a.x - b.x) <= EdgeTolerance && std::fabs (a.y - b.y) <= EdgeTolerance &&
           std::fabs (a.z - b.z) <= EdgeTolerance;
}

} // namespace

// The close box of a palette: the one open palette, or the one named.
SessionAction ClosePaletteStep (SessionStep& step)
{
    // 0 stands for no palette named and lets any visible one match.
    const Int32 resId = step.fields.Integer ("palette", 0, 0, 32767);
    const Palette* target = nullptr;
    int open = 0;
    for (const Palette& p : Dialogs ().Palettes ()) {
        if (!p.visible || (resId != 0 && p.resId != resId))
            continue;
        ++open;
        if (target == nullptr)
            target = &p;
    }
    if (target == nullptr)
        step.Fail (resId != 0 ? "the palette " + std::to_string (resId) + " is not open" : "no palette is open");
    // Only an unnamed palette has to be the single open one; with a number given, the first open
    // palette that bears it is taken.
    if (resId == 0 && open > 1)
        step.Fail ("several palettes are open: name one in 'palette'");
    // The closure keeps the id rather than the pointer, so it does not rely on the palette list
    // staying as it is.
    const auto dialId = target->dialId;
    return [dialId] () { Dialogs ().ClickPalette (dialId, -1); };
}

// A person drags the review part's hotspot of one edge to another code: the object's
// settings change, one undo step.
SessionAction EditReviewEdgeStep (SessionStep& step)
{
    const Point3 from = step.fields.Point3Of (step.fields.Need ("from"), "from");
    const Point3 to = step.fields.Point3Of (step.fields.Need ("to"), "to");
    const Int32 code = step.fields.Integer ("code", 0, 32767);

    std::vector<ReviewObject> objects = ReviewObjects ();
    ReviewObject* found = nullptr;
    size_t foundRow = 0;
    int matches = 0;
    for (ReviewObject& review : objects) {
        for (size_t r = 0; r < review.rows.size (); ++r) {
            const ReviewRow& row = review.rows[r];
            // An edge has no direction here: a row from (0, 0, 0) to (5, 0, 0) also answers a step
            // that names (5, 0, 0) first.
            if ((Near (row.from, from) && Near (row.to, to)) || (Near (row.from, to) && Near (row.to, from))) {
                if (found == nullptr) {
                    found = &review;
                    foundRow = r;
                }
                // Counts on past the first hit and across objects, so that an ambiguous edge is
                // refused instead of the first one being changed.
                ++matches;
            }
        }
    }
    const std::string edge = PointText (from) + " - " + PointText (to);
    if (found == nullptr)
        step.Fail ("no review edge " + edge);
    if (matches > 1)
        step.Fail ("the review edge " + edge + " is not the only one there (" + std::to_string (matches) + " rows)");

    // The new code goes into a copy, so a failure below leaves the project as it was.
    LibParamList params = found->params;
    LibParam* now = nullptr;
    for (LibParam& p : params)
        if (p.name == "iEdgeStatus")
            now = &p;
    // The row's first cell; a width of 0 or less counts as 1. Row 2 of a one-column array is
    // number 2.
    const size_t at = foundRow * static_cast<size_t> (now->dim2 > 0 ? now->dim2 : 1);
    // Cell reads an absent code as 0.0, so such a row can be found and printed, but there is no
    // place to write to.
    if (!now->isArray || at >= now->numbers.size ())
        step.Fail ("the review object '" + found->element->fileId + "' has no code for row " + std::to_string (foundRow + 1));
    now->numbers[at] = code;

    API_AddParType** handle = nullptr;
    if (MakeParamHandle (params, &handle) != NoError)
        step.Fail ("the review object's parameters cannot be written");
    ProjectElement changed = *found->element;
    changed.object.params.clear ();
    HandleToParams (handle, changed.object.params);
    FreeParamHandle (&handle);
    // The element is captured by value, the step by reference: the step must outlive the action,
    // as it does in PlayStep, which runs both in one scope.
    return [&step, changed] () {
        std::string error;
        if (!ChangeObject (changed, error))
            step.Fail (error);
    };
}

void PrintReview (std::ostream& out)
{
    out << "Review objects:\n";
    for (const ReviewObject& review : ReviewObjects ()) {
        const ProjectElement& e = *review.element;
        // The level is the object's own, without its story's, while the z values of the rows below
        // are absolute.
        out << "  " << e.fileId << "  group " << Num (review.group) << "  at (" << Num (e.object.pos.x) << ", "
            << Num (e.object.pos.y) << ")  level " << Num (e.object.level) << "  story " << e.story << "  rows "
            << review.rows.size () << "\n";
        // Rows count from 1, as in the edit step's message about a missing code.
        for (size_t r = 0; r < review.rows.size (); ++r) {
            const ReviewRow& row = review.rows[r];
            out << "    " << (r + 1) << ": " << PointText (row.from) << " - " << PointText (row.to) << "  placed "
                << Num (row.placed) << "  now " << Num (row.now) << "\n";
        }
    }
}

void PrintPalettes (std::ostream& out)
{
    out << "Palettes:\n";
    // A palette that is no longer visible but still listed shows as "closing"; ClosePaletteStep
    // passes over it.
    for (const Palette& p : Dialogs ().Palettes ())
        out << "  " << p.resId << "  " << (p.visible ? "open" : "closing") << "\n";
}

} // namespace host

/*
 * Keeps a running allowance of pixels, text bytes and shapes for the icons of one thread. The
 * outermost scope puts its budget in a thread-local pointer, and callers reach it through
 * CurrentIconBudget to take from it. The first refusal sets a flag shared by all three allowances,
 * and that scope reports it once when it ends.
 */
#include "attributes/IconBudget.hpp"

#include "ACAPinc.h"
#include "ResourceIds.hpp"

namespace vemrox {
namespace Attribute {

namespace {

// Item of the icon texts (list 147).
constexpr short IconsLeftOutItem = 14;

thread_local IconBudget* current = nullptr;

} // namespace

IconBudget::IconBudget (uint64_t pixels, uint64_t textBytes, uint64_t shapes)
    : pixelsLeft (pixels), textLeft (textBytes), shapesLeft (shapes)
{
}

bool IconBudget::TakeShapes (uint64_t count)
{
    if (leftOut || count > shapesLeft) {
        leftOut = true;
        return false;
    }
    shapesLeft -= count;
    return true;
}

bool IconBudget::TakeDrawing (int width, int height)
{
    // Widened to 64 bits before multiplying, so large sides cannot overflow an int. An empty
    // drawing costs 0 pixels.
    const uint64_t pixels = width > 0 && height > 0 ? uint64_t (width) * uint64_t (height) : 0;
    if (leftOut || pixels > pixelsLeft) {
        leftOut = true;
        return false;
    }
    pixelsLeft -= pixels;
    return true;
}

bool IconBudget::TakeText (size_t length)
{
    if (leftOut || length > textLeft) {
        leftOut = true;
        return false;
    }
    textLeft -= length;
    return true;
}

IconBudgetScope::IconBudgetScope (uint64_t pixels, uint64_t textBytes, uint64_t shapes)
    : budget (pixels, textBytes, shapes), outer (current)
{
    if (outer == nullptr)
        current = &budget;
}

IconBudgetScope::~IconBudgetScope ()
{
    // An inner scope did not install its own budget, so it has nothing to clear or report.
    if (outer != nullptr)
        return;
    current = nullptr;
    if (!budget.LeftOut ())
        return;
    GS::UniString text;
    RSGetIndString (&text, IconRequestStrListId, IconsLeftOutItem, ACAPI_GetOwnResModule ());
    ACAPI_WriteReport (text, false);
}

IconBudget* CurrentIconBudget ()
{
    return current;
}

} // namespace Attribute
} // namespace vemrox

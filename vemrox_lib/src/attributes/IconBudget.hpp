// What one answer to a page may spend on icons. A page may ask for 16 requests of three
// 1024 x 1024 images of every attribute; unbounded, that keeps the main thread busy for
// minutes and builds an answer of hundreds of megabytes. An answer draws at most
// MaxAnswerIconPixels, at most MaxAnswerIconShapes symbol items and profile outline
// points (a symbol line type may repeat thousands of items a thousand times in one
// image), and carries at most MaxAnswerIconTextBytes of image text; past any of them,
// every remaining icon of the answer is left out, and the answer's report window gets one
// line saying so.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vemrox {
namespace Attribute {

constexpr uint64_t MaxAnswerIconPixels = 32ull * 1024 * 1024;
constexpr uint64_t MaxAnswerIconTextBytes = 32ull * 1024 * 1024;
constexpr uint64_t MaxAnswerIconShapes = 100000;

class IconBudget {
public:
    IconBudget (uint64_t pixels, uint64_t textBytes, uint64_t shapes = MaxAnswerIconShapes);

    // Spends the pixels of one drawing; false when they do not fit. Once anything did not
    // fit, nothing more does: the icons left out are the last ones.
    bool TakeDrawing (int width, int height);
    // Spends the shapes one drawing is about to draw.
    bool TakeShapes (uint64_t count);
    // Spends the text of one image placed in the answer (a shared image counts each time).
    bool TakeText (size_t length);

    bool LeftOut () const { return leftOut; }

private:
    uint64_t pixelsLeft;
    uint64_t textLeft;
    uint64_t shapesLeft;
    bool     leftOut = false;
};

// The budget the icon drawing of this thread spends while the scope lives. A scope opened
// inside another one spends the outer budget; the outermost writes the report line.
class IconBudgetScope {
public:
    IconBudgetScope (uint64_t pixels = MaxAnswerIconPixels, uint64_t textBytes = MaxAnswerIconTextBytes,
                     uint64_t shapes = MaxAnswerIconShapes);
    ~IconBudgetScope ();
    IconBudgetScope (const IconBudgetScope&) = delete;
    IconBudgetScope& operator= (const IconBudgetScope&) = delete;

private:
    IconBudget  budget;
    IconBudget* outer;
};

// The budget in force, or null: without a scope the drawing is not bounded.
IconBudget* CurrentIconBudget ();

} // namespace Attribute
} // namespace vemrox

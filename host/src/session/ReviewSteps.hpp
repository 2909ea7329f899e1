// Session steps and prints around the edge review: the review palette's close box, a
// person editing an edge code on a review object, and looks at review objects and
// palettes.
#pragma once

#include <ostream>

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction ClosePaletteStep (SessionStep& step);
SessionAction EditReviewEdgeStep (SessionStep& step);
void PrintReview (std::ostream& out);
void PrintPalettes (std::ostream& out);

} // namespace host

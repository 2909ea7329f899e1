// The roofs of an open review as the run read them. The review outlives the run: the
// user may delete, move, reshape or change a roof before confirming, and objects made
// from planes read earlier would then belong to no roof, or not fit it.
#pragma once

#include "ACAPinc.h"

// Notes each roof of the planes in `roofs`: its name, its modification stamp and the
// stamps of its skylights. Called when the review palette opens; counts the review.
void NoteReviewedRoofs ();

// The number of reviews opened since the add-on was loaded: what is said once per review
// keys on it.
unsigned long ReviewsOpened ();

// Takes the noted roofs that were deleted or changed since out of `roofs` (their planes
// go) and writes one report line per roof naming it. False when no plane is left.
// Planes of roofs that were never noted are kept.
bool DropStaleReviewedRoofs ();

// Writes one report line per noted roof that carried tile objects before its review (a
// re-fit that went to review): its tiles no longer fit it. For a review closed unconfirmed.
void ReportUnfittedReviewedRoofs ();

void ForgetReviewedRoofs ();

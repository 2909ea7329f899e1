// Review codes: the coarse edge codes a person sees and edits on the review objects,
// and their mapping to and from the edge codes of the classification.
#pragma once

// The review code of an edge code; 14 for a code without one.
short ToDummyStatus (short edgeCode);

// The edge code a review code stands for, given the edge's geometry code.
short FromDummyStatus (short reviewCode, short geomCode);

// Test interface of the host's memory blocks: makes allocations fail on purpose, so
// tests can show what code does when the host runs out of memory.
#pragma once

#include "GSRoot.hpp"

namespace host {

// From now on, on the calling thread, the first `succeeding` allocations and resizes
// of handles and pointers succeed and every later one fails (null, BMError () gives
// APIERR_MEMFULL; GS_malloc throws std::bad_alloc) until AllowAllocations (). Freeing
// is never refused.
void FailAllocationsAfter (Int32 succeeding);
void AllowAllocations ();

// Fails allocations while it lives.
class AllocationFailure {
public:
    explicit AllocationFailure (Int32 succeeding = 0) { FailAllocationsAfter (succeeding); }
    ~AllocationFailure () { AllowAllocations (); }
    AllocationFailure (const AllocationFailure&) = delete;
    AllocationFailure& operator= (const AllocationFailure&) = delete;
};

} // namespace host

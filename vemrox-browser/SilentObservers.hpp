// Observers of project, element and selection events. Pages have no push for these
// events, so they register nothing; they stand beside the attribute observer so that a
// push can be added in one place.
#pragma once

#include "ACAPinc.h"

namespace vemrox {

class ProjectEventObserver {
public:
    static GSErrCode Init () { return NoError; }
};

class ElementChangeObserver {
public:
    static GSErrCode Init () { return NoError; }
};

class SelectionObserver {
public:
    static GSErrCode Init () { return NoError; }
};

} // namespace vemrox

// The unit tests run without a display: pages open without a window and count as open
// until closed or hidden, so the page commands can be run against them.
#include <cstdlib>

namespace {

struct HeadlessPages {
    HeadlessPages () { setenv ("ARDENO_PAGES_HEADLESS", "1", 0); }
};

const HeadlessPages headlessPages;

} // namespace

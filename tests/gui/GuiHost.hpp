// GUI component tests run the host's dialog classes on a real display (Xvfb in CI).
#pragma once

#include <functional>

namespace guihost {

// Dialog resources of the tests; number 500 is a page-sized dialog of two items.
constexpr short PageDialog = 500;
constexpr short PaletteDialog = 501;
constexpr short MissingDialog = 599;

// Runs the default main context until `done` answers true or two seconds pass.
bool RunUntil (const std::function<bool ()>& done);

} // namespace guihost

// The keyboard of the display the pages are shown on, as the X server's XKB map gives it.
#pragma once

#include "KeyTranslation.hpp"

namespace vemrox {
namespace keys {

class X11KeyLayout : public KeyLayout {
public:
    std::string Name () const override;
    UInt32 KeyvalAt (UInt32 keycode, int level) const override;
    UInt32 KeycodeOf (UInt32 keyval) const override;
    bool CapsLockOn () const override;
};

} // namespace keys
} // namespace vemrox

// Without a display GTK cannot start: making a dialog fails with the reason, nothing
// aborts. Run in a fresh process, where GTK has not started yet.
#include "GuiHost.hpp"

#include "DGPanel.hpp"
#include "panels/PanelWindows.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace guihost;

void MakeDialogsWithoutDisplay ()
{
    unsetenv ("DISPLAY");
    unsetenv ("WAYLAND_DISPLAY");
    DG::ModalDialog dialog (ACAPI_OwnResModule, PageDialog, ACAPI_OwnResModule);
    DG::Palette palette (ACAPI_OwnResModule, PaletteDialog, ACAPI_OwnResModule);
    const char* expected = "The dialog could not be made: there is no display (DISPLAY is not set)";
    const bool refused = !dialog.IsValid () && !palette.IsValid () &&
                         std::strcmp (dialog.GetFailure ().ToCStr ().Get (), expected) == 0 &&
                         std::strcmp (palette.GetFailure ().ToCStr ().Get (), expected) == 0;
    const bool inert = !dialog.Invoke () && dialog.GetNativeWindow () == nullptr && !palette.IsVisible ();
    palette.Show ();
    dialog.Abort ();
    std::exit (refused && inert && host::Panels ().OpenWindowCount () == 0 ? 0 : 1);
}

TEST (NoDisplayTest, MakingADialogFailsWithTheReason)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT (MakeDialogsWithoutDisplay (), testing::ExitedWithCode (0), "");
}

} // namespace

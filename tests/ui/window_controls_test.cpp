#include "ui/titlebar/window_controls.h"

#include <gtest/gtest.h>

using namespace talvik;

TEST(WindowControls, MaximiseButtonKeepsItsOwnFlag)
{
    QWindow window;
    window.show();
    WindowControls bar;
    bar.setWindow(&window);

    // A double click on the bar asks the window.
    bar.toggleMaximisedFromBar();
    EXPECT_EQ(window.windowStates(), Qt::WindowMaximized);

    // The button never asks: its first press maximises again, the second
    // restores.
    bar.pressMaximiseButton();
    EXPECT_EQ(window.windowStates(), Qt::WindowMaximized);
    bar.pressMaximiseButton();
    EXPECT_EQ(window.windowStates(), Qt::WindowNoState);

    // Now the bar restores nothing and maximises.
    bar.toggleMaximisedFromBar();
    EXPECT_EQ(window.windowStates(), Qt::WindowMaximized);
    bar.toggleMaximisedFromBar();
    EXPECT_EQ(window.windowStates(), Qt::WindowNoState);
}

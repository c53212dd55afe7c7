// Where the window's text panel starts: below the screen UI's top bar, whatever else is on screen.
#include <gtest/gtest.h>

#include "InfoPanel.h"

namespace {

frontend::UiElement Box(float top, float bottom) {
    frontend::UiElement e;
    e.min = {10.0f, top};
    e.max = {100.0f, bottom};
    return e;
}

TEST(InfoPanel, StartsBelowTheTopBarAndIgnoresPanelsThatReachFurtherDown) {
    const glm::ivec2 screen{540, 960};  // the top fifth ends at 192 px
    struct Case {
        const char* what;
        std::vector<frontend::UiElement> elements;
        float expected;
    };
    const Case cases[] = {
        {"nothing on screen", {}, 0.0f},
        {"a bar of two buttons and a balance", {Box(20, 80), Box(20, 75), Box(30, 90)}, 90.0f},
        {"a full-screen win panel over the bar", {Box(20, 80), Box(0, 960)}, 80.0f},
        {"a stick at the bottom", {Box(20, 80), Box(800, 950)}, 80.0f},
        {"an element ending exactly at the top fifth", {Box(100, 192)}, 192.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::BelowTopBar(c.elements, screen), c.expected) << c.what;
}

}  // namespace

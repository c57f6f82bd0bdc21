// A UI bar fills the image it names, wherever that stands among its children; a bar that
// names none fills its child 1, as bars always have.
#include "support/test_runtime.h"

#include "engine/ui/image.h"

#include "game/frontend/ui_bar.h"

#include <gtest/gtest.h>

namespace {

class UiBars : public ::testing::Test {
protected:
    testing_support::TestRuntime t;
    engine::Scene& scene() { return t.scene(); }
    engine::GameObject& image(engine::GameObject& bar, const std::string& name) {
        auto& o = scene().create(name);
        o.setParent(&bar);
        o.addComponent<engine::Image>();
        return o;
    }
    float amountOf(engine::GameObject& o) { return o.getComponent<engine::Image>()->fillAmount; }
};

TEST_F(UiBars, FillTheNamedImageElseChildOne) {
    auto& named = scene().create("named");
    auto& fill = image(named, "fill"); // first, where an unnamed bar keeps its back
    auto& back = image(named, "back");
    named.addComponent<game::UiBar>().fill = &fill;
    game::setBarFill(&named, 0.25f);
    EXPECT_FLOAT_EQ(amountOf(fill), 0.25f);
    EXPECT_FLOAT_EQ(amountOf(back), 1.0f) << "untouched";

    auto& plain = scene().create("plain");
    auto& plainBack = image(plain, "back");
    auto& plainFill = image(plain, "fill");
    game::setBarFill(&plain, 0.75f);
    EXPECT_FLOAT_EQ(amountOf(plainFill), 0.75f);
    EXPECT_FLOAT_EQ(amountOf(plainBack), 1.0f) << "untouched";
}

} // namespace

// The bindings table: the defaults, the player's stored choices over them, a damaged choice
// dropped alone, and clashes within a group of actions.
#include "engine/platform/bindings.h"
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

namespace {

using engine::ActionBinding;
using engine::Bindings;
using engine::BindingSlot;
using engine::PadButton;
namespace key = engine::key;

std::vector<ActionBinding> defaults() {
    return {{"act", "field", {key::Return, key::Space}, PadButton::A},
            {"cancel", "field", {key::Backspace, 0}, PadButton::B},
            {"menuAccept", "menu", {key::Return, 0}, PadButton::A}};
}

TEST(Bindings, StoredChoicesReplaceTheirSlotAloneAndADamagedOneKeepsItsDefault) {
    engine::Settings settings; // in memory
    Bindings::store(settings, "act", BindingSlot::Key2, *engine::keyByName("e"));
    Bindings::store(settings, "cancel", BindingSlot::Pad, -1);                 // cleared
    settings.setInt(Bindings::settingKey("cancel", BindingSlot::Key1), 9999);  // names no key
    settings.setInt(Bindings::settingKey("menuAccept", BindingSlot::Pad), 40); // names no button
    std::vector<std::string> warnings;
    Bindings b = Bindings::stored(defaults(), settings, &warnings);

    const ActionBinding* act = b.find("act");
    EXPECT_EQ(act->keys[0], key::Return);
    EXPECT_EQ(act->keys[1], *engine::keyByName("e"));
    EXPECT_EQ(act->pad, PadButton::A);
    EXPECT_EQ(b.find("cancel")->keys[0], key::Backspace);
    EXPECT_FALSE(b.find("cancel")->pad.has_value());
    EXPECT_EQ(b.find("menuAccept")->pad, PadButton::A);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"bind.cancel.key1\" is 9999, which names no key"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("\"bind.menuAccept.pad\" is 40, which names no pad button"), std::string::npos)
        << warnings[1];
}

TEST(Bindings, AnActionIsDoneByAnyOfItsKeysAndItsPadButton) {
    Bindings b(defaults());
    engine::Input in;
    in.keyDown(key::Space);
    EXPECT_TRUE(b.pressed(in, "act"));
    EXPECT_TRUE(b.held(in, "act"));
    EXPECT_FALSE(b.held(in, "cancel"));
    in.beginFrame();
    in.keyUp(key::Space);
    in.padDown(PadButton::B);
    EXPECT_TRUE(b.released(in, "act"));
    EXPECT_TRUE(b.pressed(in, "cancel"));
    EXPECT_FALSE(b.pressed(in, "nosuchaction"));
}

TEST(Bindings, AClashIsWithinAGroupOnly) {
    Bindings plain(defaults());
    // act and menuAccept share Enter and A, but one is the field's and one the menus'.
    EXPECT_FALSE(plain.anyClash());
    auto list = defaults();
    list[1].keys[1] = key::Space; // cancel now also on Space, which act has
    Bindings clashing(list);
    EXPECT_EQ(clashing.clashes("cancel"), std::vector<std::string>{"act"});
    EXPECT_EQ(clashing.clashes("act"), std::vector<std::string>{"cancel"});
    EXPECT_TRUE(clashing.clashes("menuAccept").empty());
    EXPECT_TRUE(clashing.anyClash());
}

TEST(Keys, EveryNamedKeyAndPadButtonReadsBackByItsName) {
    int named = 0;
    for (int code = 1; code < engine::kKeyCount; ++code)
        if (const char* name = engine::keyName(code)) {
            ++named;
            EXPECT_EQ(engine::keyByName(name), code) << name;
        }
    EXPECT_GT(named, 60); // letters, digits, and the rest a player binds
    for (int b = 0; b < engine::kPadButtonCount; ++b) {
        auto button = static_cast<PadButton>(b);
        EXPECT_EQ(engine::padButtonByName(engine::padButtonName(button)), button);
    }
    EXPECT_FALSE(engine::keyByName("").has_value());
    EXPECT_EQ(engine::keyName(0), nullptr);
}

} // namespace

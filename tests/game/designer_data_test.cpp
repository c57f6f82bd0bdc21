// Designer data the game's rules index into or count on is checked when the content loads:
// a bad value fails with the file, the JSON path of the field and what was expected.
#include "support/test_runtime.h"

#include "engine/content/content_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using Json = nlohmann::json;

// One way to spoil a copy of the content. A row says which entry to change and how, and which
// file, field and text the error must then carry. The name also goes into the test's name and its
// working folder.
struct Damage {
    const char* name;
    const char* file;      // under the content folder
    const char* component; // the type whose entry is changed
    // It may reach into a list: card/1 is the second element of card.
    std::string field;     // the path below the entry that the message must name
    // Receives the entry inside the parsed document and edits it in place.
    std::function<void(Json&)> change;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter; without
// it a failing case would show the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// The JSON pointer of the first entry of component `type` in a file's tree of nodes.
bool findComponent(Json& node, const std::string& type, const std::string& at, Json*& entry,
                   std::string& path) {
    // The search goes depth first, and a node's own components come before those of the nodes
    // below it. A value that is not an object has nothing to search.
    if (!node.is_object()) return false;
    if (node.contains("components"))
        for (std::size_t i = 0; i < node["components"].size(); ++i)
            if (node["components"][i].value("type", "") == type) {
                // Points into the caller's document, so a change made through it is written out
                // with the rest. It stays valid as long as the arrays around it are not resized.
                entry = &node["components"][i];
                // For the third component of a scene's first object, at is /objects/0 and the path
                // becomes /objects/0/components/2. For the root node at is empty.
                path = at + "/components/" + std::to_string(i);
                return true;
            }
    for (const char* list : {"objects", "children"})
        if (node.contains(list))
            for (std::size_t i = 0; i < node[list].size(); ++i)
                if (findComponent(node[list][i], type, at + "/" + list + "/" + std::to_string(i), entry,
                                  path))
                    return true;
    // With no match, entry and path keep the values the caller gave them.
    return false;
}

// Each case damages its own copy of the fixture folder, so the shared files stay as they are and
// no case sees another's change.
class DesignerData : public ::testing::TestWithParam<Damage> {
protected:
    // GetParam works in a member initialiser because GoogleTest sets the parameter before it
    // builds the fixture. The process id and the case name keep test processes running side by
    // side out of each other's folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("termfield-designer-" + std::to_string(::getpid()) + "-" + GetParam().name);
    void SetUp() override {
        // A run that was cut short may have left a folder of the same name, and the copy below
        // reports an error for a file that already exists.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(std::string(TERMFIELD_FIXTURES_DIR) + "/game_min", dir,
                              std::filesystem::copy_options::recursive);
    }
    // This runs after a failed assertion too, and by then the runtime local to the test body is
    // gone.
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(DesignerData, ABadValueFailsTheLoadAtItsField) {
    const Damage& d = GetParam();
    Json doc = Json::parse(std::ifstream(dir / d.file));
    Json* entry = nullptr;
    std::string path;
    // Ends the test here if the fixture has no such component, before the null entry would be
    // dereferenced.
    ASSERT_TRUE(findComponent(doc, d.component, "", entry, path)) << d.file << " has no " << d.component;
    d.change(*entry);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // runtime below reads it.
    std::ofstream(dir / d.file) << doc.dump(1);

    testing_support::TestRuntime t(dir.string());
    try {
        // Either this check or the scene load after it may throw; a row does not say which.
        t.library().checkAll();
        t.rt().loadSceneNow(0);
        FAIL() << d.name << ": the load should fail";
    } catch (const engine::ContentError& e) {
        // The row gives a path relative to the content folder, so it is compared with the end of
        // the reported one.
        EXPECT_TRUE(e.file().ends_with(d.file)) << e.what();
        // Components of a node with a base are numbered in the merged entry list, so only the
        // object part of the path and the field are compared.
        std::string object = path.substr(0, path.rfind("/components/"));
        // With the path /objects/3/components/2, object is /objects/3, and a report at
        // /objects/3/components/5 would be accepted as well.
        EXPECT_TRUE(e.jsonPath().starts_with(object + "/components/")) << e.what();
        // The slash makes the match begin at the start of a name, so a longer name that merely
        // ends in the same letters does not pass.
        EXPECT_TRUE(e.jsonPath().ends_with("/" + d.field)) << e.what();
        EXPECT_NE(e.expected().find(d.expected), std::string::npos) << e.what();
    }
}

auto set(const char* key, Json value) {
    // The key is kept as a pointer and must outlive the table, as the string literals below do;
    // the value is copied into the closure.
    return [key, value](Json& entry) { entry[key] = value; };
}
auto shorten(const char* key) {
    // Drops the last element, so 24 names become 23 and 4 images become 3. The array must not be
    // empty: its size is unsigned, and 0 - 1 would wrap round.
    return [key](Json& entry) { entry[key].erase(entry[key].size() - 1); };
}

// Every row leaves well-formed JSON, so it is the check on the value that has to fail, not the
// parser. The season numbers -1 and 7 try both sides of the range 0 to 3. Names must be unique and
// free of spaces, since the function at the end turns them into test names.
INSTANTIATE_TEST_SUITE_P(
    Content, DesignerData,
    ::testing::Values(Damage{"SeasonNumPastTheSeasonImages", "scenes/game.json", "SeasonCtrl", "seasonNum",
                             set("seasonNum", 7), "expected 0 to 3"},
                      Damage{"NegativeSeasonNum", "scenes/game.json", "SeasonCtrl", "seasonNum",
                             set("seasonNum", -1), "expected 0 to 3"},
                      Damage{"TwentyThreeTermNames", "scenes/game.json", "SeasonCtrl", "termsName",
                             shorten("termsName"), "expected 24 term names, got 23"},
                      Damage{"ThreeEnglishTermNamesShort", "scenes/game.json", "SeasonCtrl", "termsName1",
                             [](Json& e) {
                                 // termsName keeps its full length, so the error has to name this
                                 // second list.
                                 e["termsName1"] = Json::array({"a", "b", "c"});
                             },
                             "got 3"},
                      Damage{"ThreeSeasonImages", "scenes/game.json", "SeasonCtrl", "seasonImage",
                             shorten("seasonImage"), "expected 4 season images, got 3"},
                      Damage{"NoClearingTime", "scenes/game.json", "LandClearing", "creatGroundTimer",
                             set("creatGroundTimer", 0), "positive"},
                      // Parts named in content must be what they are used as.
                      Damage{"StallPanelWithoutText", "scenes/game.json", "Selling", "pricePanel",
                             set("pricePanel", "stall/coinBurst"), "expected an object with a Text"},
                      Damage{"WinterWithoutEffect", "scenes/game.json", "SeasonCtrl", "winterSnow",
                             set("winterSnow", "BackGround/layer3"),
                             "expected an object with a ParticleEmitter"},
                      Damage{"TermLabelWithoutText", "scenes/game.json", "SeasonCtrl", "termLabel",
                             set("termLabel", "Canvas/termsRecord/burst"), "expected an object with a Text"},
                      Damage{"TermBurstNamedButMissing", "scenes/game.json", "SeasonCtrl", "termBurst",
                             set("termBurst", "Canvas/termsRecord/sparks"), "no object at path"},
                      Damage{"ThreeShopCards", "scenes/game.json", "PlantCtrl", "card",
                             [](Json& e) {
                                 // The three cards kept are unchanged, so the length of the list
                                 // is all that is wrong.
                                 e["card"] = Json::array({e["card"][0], e["card"][1], e["card"][2]});
                             },
                             "at least 4 shop cards, got 3"},
                      Damage{"ACropInTheCardList", "scenes/game.json", "PlantCtrl", "card/1",
                             [](Json& e) {
                                 // The nested braces build an object with one key, template. The
                                 // list keeps its length and the template exists, but it is a
                                 // crop, so the error must point at this element.
                                 e["card"][1] = {{"template", "crops/wheat_1"}};
                             },
                             "shop card template"},
                      Damage{"MergeSkipsALevel", "templates/crops/wheat_1.json", "Plant", "nextLevel",
                             set("nextLevel", {{"template", "crops/wheat_3"}}), "level 2 of the same cardID"},
                      Damage{"MergeChangesTheKind", "templates/crops/wheat_1.json", "Plant", "nextLevel",
                             set("nextLevel", {{"template", "crops/carrot_2"}}), "of the same cardID"},
                      Damage{"ASeedGrowsIntoAPlot", "templates/seeds/wheat.json", "Seed", "plant",
                             set("plant", {{"template", "field/plot"}}), "crop template"},
                      Damage{"AGrowBarWithoutItsFill", "templates/seeds/wheat.json", "Seed", "growBar",
                             set("growBar", {{"template", "panels/info"}}), "child 1"},
                      Damage{"ACardSellsACrop", "templates/cards/wheat.json", "MoveObj", "obj",
                             set("obj", {{"template", "crops/wheat_1"}}), "seed template"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

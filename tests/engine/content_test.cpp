// Content loading: templates with bases, copies and their refs, and errors that name the
// file and the place in it.
#include "support/program.h"
#include "support/test_runtime.h"

#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/content/instantiate.h"
#include "engine/content/registry.h"
#include "engine/media/sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A registered component with a field of each kind these tests need: plain values, object refs, a
// template ref and a list of refs. The JSON texts below set them by the names given in fields().
class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder)
public:
    int count = 0;
    std::string label;
    engine::Ref<> self, part, other;
    engine::TemplateRef next;
    std::vector<engine::Ref<>> many;
    // Stays -1 until Awake copies count, so 7 in the test proves the fields were loaded first; 0
    // would mean Awake ran on defaults.
    int awakeSawCount = -1;
    void Awake() override { awakeSawCount = count; }
    // The order here is the order a ref walk reports in, which the test relies on when it expects
    // self first and the second entry of many last.
    void fields(engine::Fields& f) override {
        f("count", count)("label", label)("self", self)("part", part)("other", other)("next", next)("many",
                                                                                                    many);
    }
};

// Fields without a ref.
class RefFree : public engine::Component {
    ENGINE_COMPONENT(RefFree)
public:
    int n = 0;
    void fields(engine::Fields& f) override { f("n", n); }
};

const std::string kFixtures = TERMFIELD_FIXTURES_DIR;

struct Content : ::testing::Test {
    // Registration must come before content naming "Holder" is loaded. Three suites here do the
    // same, so a run of them all adds the type three times in one process.
    static void SetUpTestSuite() { engine::ComponentRegistry::add<Holder>(); }
    testing_support::TestRuntime t{kFixtures + "/content"};
};

TEST_F(Content, SceneLoadsWithRefsByPathAndBaseOverrides) {
    ASSERT_TRUE(t.rt().loadSceneNow(0));
    auto& scene = t.scene();
    auto* spawner = scene.find("spawner")->getComponent<Holder>();
    auto* panel = scene.roots()[0]->child(0);
    EXPECT_EQ(spawner->self.get(), panel) << "refs reach inactive objects too";
    ASSERT_EQ(spawner->many.size(), 2u);
    EXPECT_EQ(spawner->many[1].get(), scene.find("spawner"));

    // pet combines three layers, the later winning per key: a base template, the template derived
    // from it, and the scene's entry. count comes from the second, label from the third, tag from
    // a layer below the scene's.
    auto* pet = scene.find("pet");
    auto* h = pet->getComponent<Holder>();
    EXPECT_EQ(h->count, 7) << "the derived template's value wins";
    EXPECT_EQ(h->label, "pet") << "the scene's override wins over both templates";
    EXPECT_EQ(h->awakeSawCount, 7) << "fields are loaded before Awake";
    EXPECT_EQ(pet->tag, "thing") << "keys the override leaves alone come from the base";
    EXPECT_EQ(h->self.get(), pet) << "\".\" is the template's root";
    EXPECT_EQ(h->part.get(), pet->findChild("eye"));
    EXPECT_EQ(h->other.get(), scene.find("spawner")) << "\"/\" paths start at the scene's roots";
    ASSERT_EQ(pet->childCount(), 3u);
    EXPECT_EQ(pet->child(0)->localPosition, (engine::Vec3{0.5f, 0.5f, 0}));
    EXPECT_NE(pet->child(0)->getComponent<engine::Sprite>(), nullptr)
        << "a merged child keeps its base components";
    EXPECT_EQ(pet->child(2)->name, "tail");
}

TEST_F(Content, CopiesAreNamedCloneAndTheirInnerRefsPointAtTheCopies) {
    t.rt().loadSceneNow(0);
    auto& scene = t.scene();
    auto* spawner = scene.find("spawner")->getComponent<Holder>();
    auto* a = engine::instantiate(scene, spawner->next, {3, 4, 0});
    auto* b = engine::instantiate(scene, spawner->next);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "creature(Clone)");
    EXPECT_EQ(a->child(0)->name, "eye");
    EXPECT_EQ(a->position(), (engine::Vec3{3, 4, 0}));
    auto* ha = a->getComponent<Holder>();
    // self and part are paths inside the template, so each copy resolves them to its own objects:
    // a's part is a's eye and not b's.
    EXPECT_EQ(ha->self.get(), a);
    EXPECT_EQ(ha->part.get(), a->child(0));
    EXPECT_NE(ha->part.get(), b->child(0));
    EXPECT_EQ(ha->next.name(), "creature") << "a template may name itself";

    // Copying a live object keeps refs that point outside the copied tree.
    ha->other = scene.find("spawner");
    // Copying the live a: self lies in the copied tree and is turned to c, while other lies
    // outside and keeps pointing at spawner. The name gains a second "(Clone)" because a already
    // carried one.
    auto* c = engine::instantiate(scene, *a);
    EXPECT_EQ(c->name, "creature(Clone)(Clone)");
    EXPECT_EQ(c->getComponent<Holder>()->other.get(), scene.find("spawner"));
    EXPECT_EQ(c->getComponent<Holder>()->self.get(), c);
}

// The ref walk (what --invariants checks refs with) meets every ref field, those in lists
// too, and knows a type has ref fields even while its lists are empty.
TEST_F(Content, TheRefWalkMeetsEveryRefFieldAndListEntry) {
    ASSERT_TRUE(t.rt().loadSceneNow(0));
    auto* spawner = t.scene().find("spawner")->getComponent<Holder>();
    std::vector<std::pair<std::string, engine::GameObject*>> met;
    const engine::Fields::RefVisitor visit = [&](const char* field, engine::ObjectHandle h) {
        met.emplace_back(field, h.resolve());
    };
    engine::Fields walk = engine::Fields::refVisitor(visit);
    spawner->fields(walk);
    // count, label and next bring no calls: next is a TemplateRef, not a ref to an object. That
    // leaves 3 single refs and 2 entries of many.
    ASSERT_EQ(met.size(), 5u) << "self, part, other and both entries of many";
    EXPECT_EQ(met[0], std::make_pair(std::string("self"), spawner->self.get()));
    EXPECT_EQ(met[4], std::make_pair(std::string("many"), spawner->many[1].get()));
    EXPECT_TRUE(walk.hasRefFields());

    RefFree plain;
    engine::Fields plainWalk = engine::Fields::refVisitor(visit);
    plain.fields(plainWalk);
    EXPECT_FALSE(plainWalk.hasRefFields());
    Holder empty;
    engine::Fields emptyWalk = engine::Fields::refVisitor(visit);
    met.clear();
    empty.fields(emptyWalk);
    EXPECT_EQ(met.size(), 3u) << "the three refs, each none; no list entries";
    EXPECT_TRUE(emptyWalk.hasRefFields());
}

TEST_F(Content, StartSceneComesFromTheSceneList) {
    // The start scene is 1 while "main" is 0, so the start comes from the list's own entry and not
    // from taking the first scene.
    EXPECT_EQ(t.library().startScene(), 1);
    EXPECT_EQ(t.rt().sceneIndex("main"), 0);
}

struct BrokenCase {
    const char* folder;
    const char* path;     // JSON path the message must name
    const char* expected; // words the message must hold
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in BrokenCase's
// namespace; without it a failing case is printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.folder;
}

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, LoadFailsNamingFileAndPlace) {
    const auto& c = GetParam();
    std::string dir = kFixtures + "/broken/" + c.folder;
    testing_support::TestRuntime t(dir);
    try {
        t.rt().loadSceneNow(0);
        FAIL() << "loading " << c.folder << " should fail";
    } catch (const engine::ContentError& e) {
        std::string msg = e.what();
        // The scene file is named even when the trouble is with a template or media file it
        // mentions, as in missing_template or not_a_sound.
        EXPECT_NE(msg.find("scenes/main.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.path), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

// The folder name doubles as the test's suffix, as in
// Files/BrokenContent.LoadFailsNamingFileAndPlace/bad_ref, so names have to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenContent,
    ::testing::Values(BrokenCase{"unknown_field", "/objects/0/components/0/colr", "unknown field"},
                      BrokenCase{"wrong_type", "/objects/1/components/0/sortingOrder", "expected an integer"},
                      BrokenCase{"bad_ref", "/objects/0/components/0/target", "no object at path"},
                      BrokenCase{"escape", "/objects/0/components/0/image", "without \"..\""},
                      BrokenCase{"bad_json", "", "expected valid JSON"},
                      BrokenCase{"missing_template", "/objects/0/base", "not found"},
                      BrokenCase{"not_a_sound", "/objects/0/components/0/clip", "is not an Ogg Vorbis file"},
                      BrokenCase{"no_voices", "/objects/0/components/0/voices",
                                 "expected 1 or more copies, got 0"},
                      BrokenCase{"page_without_group", "/objects/0/children/1/components/0", "page2"},
                      BrokenCase{"bad_then", "/objects/0/components/1", "carries no ChangeScene"}),
    [](const auto& info) { return std::string(info.param.folder); });

// Scenes that once crashed the loader (kept for the fuzzers in fuzz/regressions/content/): each
// now fails with a content error at its place.
struct BadSceneCase {
    const char* name;
    const char* text;
    const char* odd;      // the text of templates/odd.json, or null
    const char* path;     // JSON path the message names
    const char* expected; // words the message must hold
};

void PrintTo(const BadSceneCase& c, std::ostream* os) {
    *os << c.name;
}

class BadScene : public ::testing::TestWithParam<BadSceneCase> {
public:
    static void SetUpTestSuite() { engine::ComponentRegistry::add<Holder>(); }
};

TEST_P(BadScene, FailsAsContentErrorAtItsPlace) {
    const auto& c = GetParam();
    testing_support::TestRuntime t(kFixtures + "/content");
    // provide gives the library a text under a content path, so a case needs no file in the
    // fixtures; it has to come before the build that reads it.
    t.library().provide("scenes/bad.json", c.text);
    if (c.odd) t.library().provide("templates/odd.json", c.odd);
    try {
        t.library().buildSceneFile(t.newScene("bad"), "scenes/bad.json");
        FAIL() << c.name << " should fail";
    } catch (const engine::ContentError& e) {
        std::string msg = e.what();
        // The place is given in the scene's terms even where the bad value sits in
        // templates/odd.json. The colon after the path makes the match exact: a deeper path would
        // go on with "/".
        EXPECT_NE(msg.find("scenes/bad.json: at " + std::string(c.path) + ":"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

// Places are counted in the merged object: the first case's sole component is reported as
// components/1, behind the one from creature. The number 11E1911 is beyond what a double holds
// (about 1.8E308), so the text fails as JSON at "/"; 18446744073709551615 is 2^64 - 1, far over 32
// bits. The "$file" entry with a number is passed over, and the error comes from count.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadScene,
    ::testing::Values(
        BadSceneCase{
            "type_not_a_string_over_a_base",
            R"({"objects": [{"base": "creature", "components": [{"type": {"template": "creature"}}]}]})",
            nullptr, "/objects/0/components/1", "expected a component {\"type\""},
        BadSceneCase{"child_name_not_a_string_in_a_base",
                     R"({"objects": [{"base": "odd", "children": [{"name": "x"}]}]})",
                     R"({"children": [{"name": 5}]})", "/objects/0/children/0/name", "expected a string"},
        BadSceneCase{"number_too_large", R"({"objects": [{"position": [11E1911, 0]}]})", nullptr, "/",
                     "expected valid JSON"},
        BadSceneCase{"template_contains_itself", R"({"objects": [{"base": "odd"}]})",
                     R"({"children": [{"name": "again", "base": "odd"}]})", "/objects/0/children/0/base",
                     "\"odd\" would contain itself"},
        BadSceneCase{"templates_contain_each_other", R"({"objects": [{"base": "odd"}]})",
                     R"({"children": [{"base": "creature", "children": [{"name": "eye", "base": "odd"}]}]})",
                     "/objects/0/children/0/children/0/base", "\"odd\" would contain itself"},
        BadSceneCase{"integer_above_64_bits_signed",
                     R"({"objects": [{"components": [{"type": "Holder", "count": 18446744073709551615}]}]})",
                     nullptr, "/objects/0/components/0/count", "expected an integer that fits 32 bits"},
        BadSceneCase{"file_mark_not_a_string",
                     R"({"objects": [{"components": [{"type": "Holder", "$file": 1, "count": "x"}]}]})",
                     nullptr, "/objects/0/components/0/count", "expected an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentDepth, AFileNestedTooDeepFailsNamingThePlaceInsteadOfOverflowingTheStack) {
    testing_support::TestRuntime t(kFixtures + "/content");
    std::string text = R"({"objects": [)";
    // 100000 openings against the limit of 256, so reading has to stop long before the bottom.
    // Each turn opens one object and one list; the second loop closes them in pairs, and the last
    // "]}" closes the objects list and the scene.
    for (int i = 0; i < 100000; ++i)
        text += R"({"children": [)";
    for (int i = 0; i < 100000; ++i)
        text += "]}";
    text += "]}";
    t.library().provide("scenes/deep.json", text);
    try {
        t.library().buildSceneFile(t.newScene("deep"), "scenes/deep.json");
        FAIL() << "a scene nested this deep should not load";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("nested at most 256 deep"), std::string::npos) << e.what();
        EXPECT_TRUE(e.jsonPath().starts_with("/objects/0/children/0/children/0/")) << e.jsonPath();
    }
}

} // namespace

namespace {

// Templates chained through "base": chain/c000 is the root, chain/cN bases on chain/c(N-1).
void provideChain(engine::Library& library, int length) {
    // The root alone sets label; every level sets count to its own number, so a leaf shows both
    // what was replaced on the way and what came through.
    library.provide(
        "templates/chain/c000.json",
        R"({"name": "root", "components": [{"type": "Holder", "count": 0, "label": "deepest"}]})");
    for (int i = 1; i < length; ++i) {
        char name[64], base[64];
        std::snprintf(name, sizeof name, "templates/chain/c%03d.json", i);
        std::snprintf(base, sizeof base, "chain/c%03d", i - 1);
        library.provide(name, std::string(R"({"base": ")") + base +
                                  R"(", "components": [{"type": "Holder", "count": )" + std::to_string(i) +
                                  "}]}");
    }
}

struct BaseChains : ::testing::Test {
    static void SetUpTestSuite() { engine::ComponentRegistry::add<Holder>(); }
    testing_support::TestRuntime t{kFixtures + "/content"};
};

TEST_F(BaseChains, ALongChainUnderManyTemplatesLoadsEachLevelOnce) {
    provideChain(t.library(), 120);
    // Each leaf has 120 levels under it, c119 down to c000. Reading them anew per leaf would be
    // 100 × 120 = 12000 level loads, against 120 when merged levels are kept.
    for (int k = 0; k < 100; ++k)
        t.library().provide("templates/leaf/l" + std::to_string(k) + ".json",
                            R"({"base": "chain/c119", "name": "leaf"})");
    for (int k = 0; k < 100; ++k) {
        const engine::GameObject& leaf = t.library().prototype("leaf/l" + std::to_string(k));
        const Holder* h = leaf.getComponent<Holder>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->count, 119) << "the nearest base's value wins";
        EXPECT_EQ(h->label, "deepest") << "the deepest base's value stays where none replaces it";
        EXPECT_EQ(leaf.name, "leaf");
    }
}

TEST_F(BaseChains, ACycleOrAChainDeeperThanTheLimitFailsAtTheBase) {
    struct Case {
        const char* name;
        std::function<void(engine::Library&)> provide;
        const char* expected;
    } cases[] = {
        {"cycle",
         [](engine::Library& l) {
             // a bases on b and b on a. c256 leads into that loop, which lets the one scene text
             // below serve both cases.
             l.provide("templates/a.json", R"({"base": "b"})");
             l.provide("templates/b.json", R"({"base": "a"})");
             l.provide("templates/chain/c256.json", R"({"base": "a"})");
         },
         "without a cycle (\"a\" bases on itself)"},
        {"too deep", [](engine::Library& l) { provideChain(l, 257); }, "at most 256 base templates"},
    };
    for (const auto& c : cases) {
        // A new library per case: templates provided for the cycle would otherwise stay around for
        // the chain.
        testing_support::TestRuntime fresh(kFixtures + "/content");
        c.provide(fresh.library());
        // In the second case the object's chain runs from c256 to c000, which is 257 templates and
        // one more than the limit.
        fresh.library().provide("scenes/chain.json", R"({"objects": [{"base": "chain/c256"}]})");
        try {
            fresh.library().buildSceneFile(fresh.newScene("chain"), "scenes/chain.json");
            // Records the failure without leaving the test, so a remaining case still runs; FAIL
            // would return.
            ADD_FAILURE() << c.name << " should fail";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("scenes/chain.json: at /objects/0/base"), std::string::npos)
                << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST_F(BaseChains, ABaseWhoseSymlinkLeadsOutOfTheContentFolderIsRefused) {
    namespace fs = std::filesystem;
    fs::path root = testing_support::tempPath("base-outside");
    // Clears a folder left by an earlier run; create_symlink throws if the link already exists.
    fs::remove_all(root);
    fs::create_directories(root / "content" / "scenes");
    fs::create_directories(root / "content" / "templates");
    std::ofstream(root / "content" / "scenes.json") << R"({"scenes": ["main"]})";
    std::ofstream(root / "content" / "scenes" / "main.json") << R"({"objects": [{"base": "borrowed"}]})";
    std::ofstream(root / "secret.json") << R"({"name": "secret"})";
    // The target is relative to the link's own folder: from content/templates two steps up lead to
    // root, beside content. The base name "borrowed" itself holds no "..", so the check has to
    // follow the link to see where it ends.
    fs::create_symlink("../../secret.json", root / "content" / "templates" / "borrowed.json");
    testing_support::TestRuntime outside((root / "content").string());
    try {
        outside.rt().loadSceneNow(0);
        ADD_FAILURE() << "a template outside the content folder was read";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/main.json: at /objects/0/base"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("\"templates/borrowed.json\" lies outside the content folder"),
                  std::string::npos)
            << e.what();
    }
    // Reached after a failed check too, as the checks above record and go on, so the folder
    // doesn't stay behind.
    fs::remove_all(root);
}

} // namespace

// Content loading: templates with bases, copies and their refs, and errors that name the
// file and the place in it.
#include "support/test_runtime.h"

#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/content/instantiate.h"
#include "engine/content/registry.h"
#include "engine/media/sprite.h"

#include <gtest/gtest.h>

namespace {

class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder)
public:
    int count = 0;
    std::string label;
    engine::Ref<> self, part, other;
    engine::TemplateRef next;
    std::vector<engine::Ref<>> many;
    int awakeSawCount = -1;
    void Awake() override { awakeSawCount = count; }
    void fields(engine::Fields& f) override {
        f("count", count)("label", label)("self", self)("part", part)("other", other)("next", next)("many",
                                                                                                    many);
    }
};

const std::string kFixtures = TERMFIELD_FIXTURES_DIR;

struct Content : ::testing::Test {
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
    EXPECT_EQ(ha->self.get(), a);
    EXPECT_EQ(ha->part.get(), a->child(0));
    EXPECT_NE(ha->part.get(), b->child(0));
    EXPECT_EQ(ha->next.name(), "creature") << "a template may name itself";

    // Copying a live object keeps refs that point outside the copied tree.
    ha->other = scene.find("spawner");
    auto* c = engine::instantiate(scene, *a);
    EXPECT_EQ(c->name, "creature(Clone)(Clone)");
    EXPECT_EQ(c->getComponent<Holder>()->other.get(), scene.find("spawner"));
    EXPECT_EQ(c->getComponent<Holder>()->self.get(), c);
}

TEST_F(Content, StartSceneComesFromTheSceneList) {
    EXPECT_EQ(t.library().startScene(), 1);
    EXPECT_EQ(t.rt().sceneIndex("main"), 0);
}

struct BrokenCase {
    const char* folder;
    const char* path;     // JSON path the message must name
    const char* expected; // words the message must hold
};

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
        EXPECT_NE(msg.find("scenes/main.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.path), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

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

} // namespace

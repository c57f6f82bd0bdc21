// Reading the content again while the game runs: new copies follow changed templates, broken
// content leaves the content in use as it was, and a change to what the running scene is made
// of starts the scene again.
#include "support/test_runtime.h"

#include "engine/content/content_reload.h"
#include "engine/content/instantiate.h"
#include "engine/media/sprite.h"
#include "engine/platform/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Kind = engine::ReloadOutcome::Kind;

// A small content folder in a temporary place: a scene of one object based on a template, a
// second template only copied at run time, and a picture.
class ContentFolder {
public:
    // The process id and a running number keep folders apart when several live at once or test
    // processes run in parallel; remove_all clears what an earlier process with the same id may
    // have left. The six files written here are the count the FolderSnapshot test starts from.
    ContentFolder()
        : dir_(fs::temp_directory_path() /
               ("termfield-reload-" + std::to_string(getpid()) + "-" + std::to_string(made_++))) {
        fs::remove_all(dir_);
        write("scenes.json", R"({ "scenes": ["field", "other"], "start": "field" })");
        write("scenes/field.json", R"({ "objects": [ { "name": "post", "base": "post" } ] })");
        write("scenes/other.json", R"({ "objects": [ { "name": "empty" } ] })");
        write("templates/post.json", sprite("post", 1));
        write("templates/ball.json", sprite("ball", 1));
        write("sprites/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    }
    ~ContentFolder() { fs::remove_all(dir_); }

    static std::string sprite(const std::string& name, int order,
                              const std::string& image = "sprites/dot.svg") {
        return R"({ "name": ")" + name + R"(", "components": [ { "type": "Sprite", "image": ")" + image +
               R"(", "sortingOrder": )" + std::to_string(order) + " } ] }";
    }
    // Writes a file and moves its time on, so even an edit of the same size within the file
    // system's clock tick reads as a change.
    void write(const std::string& relative, const std::string& text) {
        fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        // The shift grows with each write: ball.json is the fifth file, so it gets +5 s, and the
        // first edit after the constructor gets +7 s. Two writes in one clock tick thus still
        // differ in time.
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(++edits_));
    }
    void remove(const std::string& relative) { fs::remove(dir_ / relative); }
    std::string dir() const { return dir_.string(); }

private:
    static inline int made_ = 0;
    fs::path dir_;
    int edits_ = 0;
};

// -1 stands for no object or no Sprite, so a failed lookup shows as a failed comparison instead of
// a null access.
int orderOf(const engine::GameObject* object) {
    const auto* s = object ? object->getComponent<engine::Sprite>() : nullptr;
    return s ? s->sortingOrder : -1;
}

// The game running on a content folder of its own, in its first scene.
struct Running {
    // Members are built in this order and destroyed in reverse: the folder has to exist before the
    // runtime reads it and outlive everything that uses it. Tests below also unpack the four
    // members by position, so their order and number matter there too.
    ContentFolder folder;
    testing_support::TestRuntime t{folder.dir()};
    engine::ContentReload reload{t.library()};
    engine::TemplateRef ball = t.library().ref("ball");
    Running() {
        t.library().checkAll();
        t.rt().loadSceneNow(0);
    }
};

struct ContentReload : ::testing::Test, Running {
    void SetUp() override {
        ASSERT_EQ(t.scene().name(), "field");
        ASSERT_EQ(orderOf(ball.get()), 1); // remembered from here on
    }
};

TEST_F(ContentReload, NewCopiesFollowAChangedTemplateWhileTheSceneGoesOn) {
    engine::GameObject* before = engine::instantiate(t.scene(), ball);
    const engine::Scene* scene = &t.scene();
    folder.write("templates/ball.json", ContentFolder::sprite("ball", 5));

    engine::ReloadOutcome out = reload.reload(t.rt());
    EXPECT_EQ(out.kind, Kind::Applied);
    EXPECT_EQ(out.changed, std::vector<std::string>{"templates/ball.json"});
    EXPECT_TRUE(out.media.empty());
    EXPECT_EQ(&t.scene(), scene) << "the scene goes on";
    EXPECT_EQ(orderOf(ball.get()), 5) << "a ref taken before the reload gives the new template";
    EXPECT_EQ(orderOf(engine::instantiate(t.scene(), ball)), 5);
    EXPECT_EQ(orderOf(before), 1) << "a copy made before stays as it was";

    // The applied reload became the new baseline; compared with the first read, ball.json would
    // still count as changed.
    EXPECT_EQ(reload.reload(t.rt()).kind, Kind::Unchanged) << "nothing changed since";
}

TEST(ContentReloads, BrokenContentLeavesTheContentInUseAndSaysWhereItIsBroken) {
    struct Case {
        const char* what;
        std::function<void(ContentFolder&)> edit;
        const char* file;     // the file the error names
        const char* jsonPath; // and the place in it
    };
    const Case cases[] = {
        {"a JSON syntax error", [](ContentFolder& f) { f.write("templates/ball.json", "{ \"name\": "); },
         "templates/ball.json", ""},
        {"a field of the wrong type",
         [](ContentFolder& f) {
             f.write("templates/ball.json",
                     R"({ "components": [ { "type": "Sprite", "sortingOrder": "5" } ] })");
         },
         "templates/ball.json", "/components/0/sortingOrder"},
        {"a picture that is not there",
         [](ContentFolder& f) {
             f.write("templates/ball.json", ContentFolder::sprite("ball", 5, "sprites/no.svg"));
         },
         "templates/ball.json", "/components/0/image"},
        {"a scene's base template removed", [](ContentFolder& f) { f.remove("templates/post.json"); },
         "scenes/field.json", "/objects/0/base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and runtime per case, since each edit leaves the content broken in its own
        // way.
        Running game;
        // rt is the TestRuntime here, so rt.rt() is the engine's runtime inside it.
        auto& [fresh, rt, reloader, ref] = game;
        // Getting the template before the edit matters: it loads order 1, the value that must
        // survive the failed reload.
        ASSERT_EQ(orderOf(ref.get()), 1);
        const engine::Scene* scene = &rt.scene();

        c.edit(fresh);
        engine::ReloadOutcome out = reloader.reload(rt.rt());
        EXPECT_EQ(out.kind, Kind::Failed);
        EXPECT_NE(out.error.find(c.file), std::string::npos) << out.error;
        // A case without a path is looked for at the file's root, written "/"; the picture case as
        // "at /components/0/image:". The closing colon keeps a shorter path from matching a deeper
        // one.
        EXPECT_NE(out.error.find(std::string("at ") + (*c.jsonPath ? c.jsonPath : "/") + ":"),
                  std::string::npos)
            << out.error;
        EXPECT_EQ(&rt.scene(), scene) << "the scene goes on";
        EXPECT_EQ(orderOf(ref.get()), 1) << "the old template stays in use";
        EXPECT_EQ(orderOf(&rt.library().prototype("post")), 1);

        // Mended, the next reload takes every change since the content in use was read.
        fresh.write("templates/post.json", ContentFolder::sprite("post", 1));
        // Both templates are written whichever the case broke, so one repair fits all four; order
        // 9 differs from the old 1 and the failed 5.
        fresh.write("templates/ball.json", ContentFolder::sprite("ball", 9));
        out = reloader.reload(rt.rt());
        // The kind is left open: post.json, which the running scene bases on, was rewritten along
        // with ball.json, so more than new copies may be affected.
        EXPECT_NE(out.kind, Kind::Failed) << out.error;
        EXPECT_EQ(orderOf(ref.get()), 9);
    }
}

TEST(ContentReloads, AChangeToWhatTheRunningSceneIsMadeOfStartsItAgain) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        Kind kind;
        int postOrder; // of the scene's "post" afterwards
    };
    const Case cases[] = {
        {"its scene file", "scenes/field.json",
         R"({ "objects": [ { "name": "post", "base": "post", "components": [ { "type": "Sprite", "sortingOrder": 3 } ] } ] })",
         Kind::SceneRestarted, 3},
        {"a template its objects base on", "templates/post.json", ContentFolder::sprite("post", 4),
         Kind::SceneRestarted, 4},
        {"the scene list", "scenes.json", R"({ "scenes": ["other", "field"], "start": "field" })",
         Kind::SceneRestarted, 1},
        {"another scene", "scenes/other.json", R"({ "objects": [ { "name": "full" } ] })", Kind::Applied, 1},
        {"a picture", "sprites/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)",
         Kind::Applied, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Running game;
        auto& [fresh, rt, reloader, ball] = game;
        // A scene built again may land at the address of the old one, so the serial tells them
        // apart.
        const std::uint64_t serial = rt.scene().serial();

        fresh.write(c.file, c.text);
        engine::ReloadOutcome out = reloader.reload(rt.rt());
        EXPECT_EQ(out.kind, c.kind) << out.error;
        EXPECT_EQ(rt.scene().serial() != serial, c.kind == Kind::SceneRestarted);
        EXPECT_EQ(rt.scene().name(), "field") << "the same scene, found by name in a reordered list";
        // In the first case the scene's own 3 wins over the template's 1; in the second the
        // template's new 4 comes through, since field.json sets no order.
        EXPECT_EQ(orderOf(rt.scene().find("post")), c.postOrder);
        // media holds something for the picture case alone; the JSON edits leave it empty.
        EXPECT_EQ(out.media.empty(), std::string(c.file) != "sprites/dot.svg");
    }
}

TEST(FolderSnapshot, NamesTheFilesAddedRemovedAndChanged) {
    ContentFolder folder;
    auto before = engine::FolderSnapshot::take(folder.dir());
    EXPECT_EQ(before.size(), 6u);
    // Two looks at an untouched folder must agree, or each would report changes.
    EXPECT_TRUE(engine::FolderSnapshot::take(folder.dir()).changedSince(before).empty());
    folder.write("templates/ball.json", ContentFolder::sprite("ball", 2)); // changed
    folder.write("templates/new/hat.json", "{}");                          // added
    folder.remove("scenes/other.json");                                    // removed
    // The names come sorted by path, not in the order of the edits, and a file in a new subfolder
    // is found too.
    EXPECT_EQ(
        engine::FolderSnapshot::take(folder.dir()).changedSince(before),
        (std::vector<std::string>{"scenes/other.json", "templates/ball.json", "templates/new/hat.json"}));
}

TEST(FolderWatch, SaysOnceWhenAChangeHasSettled) {
    ContentFolder folder;
    using namespace std::chrono_literals;
    // Time is passed in, so the test moves a clock of its own and needs no sleeping.
    auto now = engine::FolderWatch::Clock::now();
    engine::FolderWatch watch(folder.dir());
    const auto step = engine::FolderWatch::kInterval;
    EXPECT_FALSE(watch.changed(now += step)) << "nothing changed";
    folder.write("templates/ball.json", ContentFolder::sprite("ball", 2));
    // Adds to a copy: now itself stays put, so the next look is one full interval after the last.
    EXPECT_FALSE(watch.changed(now + 1ms)) << "not looked at again within the interval";
    EXPECT_FALSE(watch.changed(now += step)) << "seen changing: it may still be written";
    folder.write("templates/post.json", ContentFolder::sprite("post", 2));
    EXPECT_FALSE(watch.changed(now += step)) << "still changing";
    // The looks see, in turn: nothing, ball.json changed, post.json changed, no difference. A
    // pending change is reported at the first look that matches the one before it, so each new
    // write puts it off by an interval.
    EXPECT_TRUE(watch.changed(now += step)) << "still since the last look";
    EXPECT_FALSE(watch.changed(now += step)) << "said once";
}

} // namespace

// Sequences (coroutines) and delayed calls: waits, time scale, and ending with the owner.
#include "support/test_runtime.h"

#include "engine/core/sequence.h"

#include <gtest/gtest.h>

namespace {

// The tests start coroutines on a Stepper, run frames of 0.1 s and read from its steps how far
// each one got: "begin" is recorded at the start, "after" once the wait is over. The fixture's
// runtime owns the scene, and s and o point into it. framesDestroyed shows when a coroutine's
// frame is gone, even if it never reached its end. Calls delayed with invoke() and delayed
// removals are timed by the same frames.
int framesDestroyed = 0;
struct FrameLocal {
    ~FrameLocal() { ++framesDestroyed; }
};

class Stepper : public engine::Component {
    ENGINE_COMPONENT(Stepper)
public:
    std::vector<std::string> steps;

    engine::Sequence scaled(float s) {
        // Lives in the coroutine frame, so its destructor runs when the sequence finishes and also
        // when it is destroyed while waiting.
        FrameLocal local;
        steps.push_back("begin");
        co_await engine::seconds(s);
        steps.push_back("after");
    }
    engine::Sequence real(float s) {
        steps.push_back("begin");
        co_await engine::realSeconds(s);
        steps.push_back("after");
    }
    engine::Sequence frames() {
        steps.push_back("begin");
        co_await engine::nextFrame();
        steps.push_back("after");
    }
};

struct Sequences : ::testing::Test {
    testing_support::TestRuntime t;
    Stepper* s = nullptr;
    engine::GameObject* o = nullptr;
    void SetUp() override {
        o = &t.scene().create("owner");
        s = &o->addComponent<Stepper>();
        framesDestroyed = 0;
    }
    // Expects "begin" to be the only step so far; returns the number of the frame in which the
    // second step appeared, counted from 1, or -1 when the limit is reached first.
    int framesUntilAfter(int limit) {
        for (int i = 1; i <= limit; ++i) {
            t.frame(0.1f);
            if (s->steps.size() == 2) return i;
        }
        return -1;
    }
};

TEST_F(Sequences, FirstStepRunsInsideTheCall) {
    s->scaled(0.3f);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
}

TEST_F(Sequences, WaitsResumeAfterTheirTime) {
    struct Case {
        const char* name;
        std::function<void(Stepper&)> start;
        int frames;
    };
    std::vector<Case> cases = {
        {"scaled 0.3 s", [](Stepper& st) { st.scaled(0.3f); }, 3},
        {"scaled 0 s waits a frame", [](Stepper& st) { st.scaled(0); }, 1},
        {"real 0.5 s", [](Stepper& st) { st.real(0.5f); }, 5},
        {"next frame", [](Stepper& st) { st.frames(); }, 1},
    };
    for (auto& c : cases) {
        s->steps.clear();
        c.start(*s);
        EXPECT_EQ(framesUntilAfter(20), c.frames) << c.name;
    }
}

TEST_F(Sequences, TimeScaleZeroStopsScaledWaitsButNotRealOnes) {
    t.rt().time().timeScale = 0;
    s->scaled(0.2f);
    t.frames(10, 0.1f);
    EXPECT_EQ(s->steps.size(), 1u);
    // The scaled sequence still waits and shares this list; at time scale zero it cannot add its
    // "after" to the count below.
    s->steps.clear();
    s->real(0.2f);
    EXPECT_EQ(framesUntilAfter(5), 2);
}

TEST_F(Sequences, RemovingOrDeactivatingTheOwnerEndsItsSequences) {
    for (bool remove : {false, true}) {
        // Each round needs a new owner and a count of zero.
        SetUp();
        s->scaled(0.2f);
        if (remove)
            t.scene().remove(o);
        else
            o->setActive(false);
        t.frames(5, 0.1f);
        if (!remove) {
            o->setActive(true);
            t.frames(5, 0.1f);
            EXPECT_EQ(s->steps.size(), 1u) << "a stopped sequence does not come back";
        }
        EXPECT_EQ(framesDestroyed, 1) << "the coroutine frame dies with its owner (remove=" << remove << ")";
    }
}

TEST_F(Sequences, DelayedCallsAndDelayedRemoval) {
    int calls = 0;
    // With frames of 0.1 s the call is due in the third, at 0.3 s, and the removal after 0.35 s in
    // the fourth.
    s->invoke(0.25f, [&] { ++calls; });
    auto& doomed = t.scene().create("doomed");
    engine::Ref<> ref(&doomed);
    t.scene().remove(&doomed, 0.35f);
    t.frames(2, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ref);
    t.frame(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ref);
    t.frame(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Sequences, DelayedCallOfARemovedOwnerNeverRuns) {
    int calls = 0;
    s->invoke(0.25f, [&] { ++calls; });
    t.scene().remove(o);
    t.frames(3, 0.1f);
    EXPECT_EQ(calls, 0);
}

} // namespace

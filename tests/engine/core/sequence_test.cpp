// Sequences (coroutines) and delayed calls: waits, time scale, composition, handles, and
// ending with the owner. Counted locals prove that every coroutine frame dies with its owner.
#include "support/core_runtime.h"
#include "support/log_capture.h"

#include "engine/core/ref.h"
#include "engine/core/sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A local that counts its constructions and destructions: made - gone frames are alive.
struct Counted {
    static inline int made = 0;
    // Kept apart from made so that a test can also ask how many frames were ever created, not just
    // how many are left.
    static inline int gone = 0;
    Counted() { ++made; }
    ~Counted() { ++gone; }
    // A copy would run the destructor without having been counted in made.
    Counted(const Counted&) = delete;
    static int alive() { return made - gone; }
    static void reset() { made = gone = 0; }
};

class Stepper : public engine::Component {
    ENGINE_COMPONENT(Stepper)
public:
    std::vector<std::string> steps;
    std::map<std::string, int> ticks;
    bool flag = false;
    // Lets a sequence reach its own handle. It is assigned only after the starting call returns,
    // so a body that uses it has to wait a frame first.
    engine::Sequence me;

    engine::Sequence scaled(float s) {
        // A local of a coroutine lives in its frame, so it is destroyed when the body ends and
        // also when the frame is destroyed during a wait.
        Counted local;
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
    // The name is taken by value because it is used again after the wait, when the caller's string
    // may be gone; coroutine parameters are kept in the frame.
    engine::Sequence child(std::string name, float s, bool realTime = false) {
        Counted local;
        steps.push_back(name + ".begin");
        // With s at 0 there is no wait at all, so the sequence ends inside the call that starts
        // it. Awaiting zero seconds would cost a frame.
        if (s > 0) co_await (realTime ? engine::realSeconds(s) : engine::seconds(s));
        steps.push_back(name + ".end");
    }
    engine::Sequence parent(float childSeconds, bool realTime = false) {
        Counted local;
        steps.push_back("begin");
        co_await child("child", childSeconds, realTime);
        steps.push_back("after");
    }
    // depth + 1 frames, each awaiting the next; the innermost waits ten seconds.
    engine::Sequence nested(int depth) {
        Counted local;
        if (depth > 0)
            co_await nested(depth - 1);
        else
            co_await engine::seconds(10);
        // Reached only once the deeper one has ended, so the names are logged from the innermost
        // outwards.
        steps.push_back("nested" + std::to_string(depth));
    }
    // Takes a sequence that the caller has already started, so it may be waiting, or even have
    // ended, before it is awaited.
    engine::Sequence awaitOther(engine::Sequence other) {
        Counted local;
        steps.push_back("begin");
        co_await other;
        steps.push_back("after");
    }
    engine::Sequence waitForFlag() {
        steps.push_back("begin");
        co_await engine::until([this] { return flag; });
        steps.push_back("after");
    }
    engine::Sequence forever(std::string name) {
        Counted local;
        for (;;) {
            // The wait comes before the count, so the starting call adds nothing and ticks equals
            // the number of frames lived through.
            co_await engine::nextFrame();
            ++ticks[name];
        }
    }
    // Ends itself from inside, in one of three ways, then would go on if it were not stopped.
    engine::Sequence endItself(int how) {
        Counted local;
        // Gives the caller time to store the handle in me, and makes the ending happen while the
        // scheduler is running this sequence.
        co_await engine::nextFrame();
        if (how == 0) me.stop();
        if (how == 1) stopAllSequences();
        if (how == 2) gameObject().setActive(false);
        // Still runs in all three ways: ending a sequence from inside does not cut off the step in
        // progress, only the wait that follows.
        steps.push_back("still in the step");
        co_await engine::nextFrame();
        steps.push_back("after");
    }
    engine::Sequence awaitMe() {
        co_await engine::nextFrame();
        co_await me;
        steps.push_back("after");
    }
};

struct Sequences : ::testing::Test {
    testing_support::CoreRuntime t;
    Stepper* s = nullptr;
    engine::GameObject* o = nullptr;
    void SetUp() override {
        o = &t.scene().create("owner");
        s = &o->addComponent<Stepper>();
        // The counters are static and shared by all tests, so they start again from zero here.
        Counted::reset();
    }
    // Frames of 0.1 s until "after" is logged; -1 if it never is.
    int framesUntilAfter(int limit, const std::function<void(int)>& eachFrame = nullptr) {
        for (int i = 1; i <= limit; ++i) {
            // Called before the frame runs, so what it changes for frame i can already be seen in
            // frame i.
            if (eachFrame) eachFrame(i);
            t.frame(0.1f);
            // Looks only at the newest step, so "after" has to be the last thing logged. Frames
            // are counted from 1.
            if (!s->steps.empty() && s->steps.back() == "after") return i;
        }
        return -1;
    }
};

TEST_F(Sequences, FirstStepRunsInsideTheCall) {
    s->scaled(0.3f);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
    s->steps.clear();
    s->parent(0.3f);
    // The parent's first step goes on into the child's first step, and the call returns only when
    // the child starts waiting.
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "child.begin"})) << "a sub-sequence's too";
}

TEST_F(Sequences, WaitsResumeAfterTheirTime) {
    struct Case {
        const char* name;
        std::function<void(Stepper&)> start;
        // At 0.1 s a frame, 0.3 s takes 3 frames and 0.5 s takes 5. A wait of 0 s still takes 1,
        // as it resumes in a frame and not within the call.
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
    // One second of real time passes but no scaled time, so a wait of 0.2 s does not get any
    // nearer to its end.
    t.frames(10, 0.1f);
    EXPECT_EQ(s->steps.size(), 1u);
    s->steps.clear();
    s->real(0.2f);
    // The scaled sequence is still waiting, so this "after" can only come from the real one: 2
    // frames of 0.1 s.
    EXPECT_EQ(framesUntilAfter(5), 2);
}

struct ResumeCase {
    const char* name;
    std::function<void(Stepper&)> start;
    // Run before each frame; null where a case needs no help from outside.
    std::function<void(Stepper&, int frame)> eachFrame;
    int frames; // frame in which "after" is logged; 0: inside the starting call
};
// The expected frames show that no extra frame is lost in handing over: a child of 0.3 s ends in
// frame 3 and its parent goes on in that same frame, not in the 4th. In the last case the flag
// turns true just before frame 3 runs, so frame 3 resumes it.
const ResumeCase kResumeCases[] = {
    {"a sub-sequence: in the frame it ends", [](Stepper& st) { st.parent(0.3f); }, nullptr, 3},
    {"a sub-sequence that ends in its first step: at once", [](Stepper& st) { st.parent(0); }, nullptr, 0},
    {"a sequence that has already ended: at once", [](Stepper& st) { st.awaitOther(st.child("done", 0)); },
     nullptr, 0},
    {"a sub-sequence waiting in real time while the game is paused",
     [](Stepper& st) {
         st.runtime().time().timeScale = 0;
         st.parent(0.2f, true);
     },
     nullptr, 2},
    {"a condition: in the frame after it holds", [](Stepper& st) { st.waitForFlag(); },
     [](Stepper& st, int frame) { st.flag = frame >= 3; }, 3},
};
class ASequenceResumesWhatItAwaitsEnds : public Sequences,
                                         public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ASequenceResumesWhatItAwaitsEnds, Case) {
    const ResumeCase& c = GetParam();
    c.start(*s);
    // Has to be looked at before any frame runs, or a sequence that finished inside the starting
    // call would be reported as taking 1 frame.
    int frames = !s->steps.empty() && s->steps.back() == "after" ? 0 : -1;
    if (frames < 0)
        frames = framesUntilAfter(20, [&](int i) {
            // Calling an empty std::function throws, so cases without a callback are skipped here.
            if (c.eachFrame) c.eachFrame(*s, i);
        });
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_EQ(Counted::alive(), 0) << c.name << ": every frame has ended";
    t.rt().time().timeScale = 1;
}
INSTANTIATE_TEST_SUITE_P(Sequences, ASequenceResumesWhatItAwaitsEnds, ::testing::ValuesIn(kResumeCases));

TEST_F(Sequences, ThreeDeepSubSequencesUnwindInOnePass) {
    s->nested(3);
    // nested(3) starts nested(2), nested(1) and nested(0) within the call: four frames, with only
    // the innermost waiting on time.
    EXPECT_EQ(Counted::alive(), 4);
    // Ten seconds are 100 frames of 0.1 s. After 99 nothing may have been logged, and the 100th
    // must finish all four; resuming one level a frame would take until the 103rd.
    t.frames(99, 0.1f);
    EXPECT_TRUE(s->steps.empty());
    t.frame(0.1f);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"nested0", "nested1", "nested2", "nested3"}));
    EXPECT_EQ(Counted::alive(), 0);
}

TEST_F(Sequences, AHandleStopsItsSequenceAndNoOtherOfTheOwner) {
    engine::Sequence a = s->forever("a");
    engine::Sequence b = s->forever("b");
    t.frames(2);
    a.stop();
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    EXPECT_EQ(Counted::alive(), 1) << "a's frame is gone at once";
    t.frames(3);
    EXPECT_EQ(s->ticks["a"], 2);
    // b ran through the 2 frames before the stop and the 3 after it; a stays at 2.
    EXPECT_EQ(s->ticks["b"], 5);
    a.stop(); // stopping an ended sequence does nothing
    EXPECT_TRUE(b.running());
}

TEST_F(Sequences, StoppingASequenceStopsTheSubSequenceItAwaits) {
    engine::Sequence p = s->parent(5);
    // Two frames: the parent and the child it awaits. Only the parent's handle is used to stop
    // them.
    EXPECT_EQ(Counted::alive(), 2);
    p.stop();
    EXPECT_EQ(Counted::alive(), 0);
    // 6 s, longer than the child's 5 s, so a wait left behind would have shown itself.
    t.frames(60, 0.1f);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "child.begin"}));
}

TEST_F(Sequences, StoppingAnAwaitedSequenceResumesTheOneAwaitingIt) {
    engine::Sequence c = s->child("c", 5);
    s->awaitOther(c);
    t.frame(0.1f);
    c.stop(); // as a rule would in its Update
    // Only the awaiting sequence is left. It does not resume inside stop() but in the next frame,
    // and "c.end" is never logged.
    EXPECT_EQ(Counted::alive(), 1);
    t.frame(0.1f);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"c.begin", "begin", "after"}));
    EXPECT_EQ(Counted::alive(), 0);
}

class RemovingOrDeactivatingTheOwnerEndsItsSequences : public Sequences,
                                                       public ::testing::WithParamInterface<bool> {};

TEST_P(RemovingOrDeactivatingTheOwnerEndsItsSequences, Case) {
    bool remove = GetParam();
    s->scaled(0.2f);
    s->nested(2);
    // One frame from scaled and three from nested(2).
    EXPECT_EQ(Counted::alive(), 4);
    if (remove)
        t.scene().remove(o);
    else
        o->setActive(false);
    t.frames(5, 0.1f);
    // s may be read only in this case; in the other one the component went away with its owner, so
    // just the static counters are checked.
    if (!remove) {
        o->setActive(true);
        // 20 s, longer than the 10 s of the innermost nested wait, so a sequence that came back
        // would have logged something. The single step is the "begin" of scaled.
        t.frames(200, 0.1f);
        EXPECT_EQ(s->steps.size(), 1u) << "a stopped sequence does not come back";
    }
    EXPECT_EQ(Counted::made, 4);
    EXPECT_EQ(Counted::gone, 4) << "every coroutine frame dies with its owner (remove=" << remove << ")";
}
INSTANTIATE_TEST_SUITE_P(Sequences, RemovingOrDeactivatingTheOwnerEndsItsSequences,
                         ::testing::Values(false, true));

class ASubSequenceOfAnotherOwnerBelongsToTheSequenceAwaitingIt : public Sequences,
                                                                 public ::testing::WithParamInterface<bool> {
};

TEST_P(ASubSequenceOfAnotherOwnerBelongsToTheSequenceAwaitingIt, Case) {
    bool endAwaiting = GetParam();
    auto& other = t.scene().create("other");
    auto& helper = other.addComponent<Stepper>();
    // The helper owns the awaited sequence while s owns the one awaiting it, so the two owners can
    // be removed separately.
    s->awaitOther(helper.child("c", 5));
    EXPECT_EQ(Counted::alive(), 2);
    t.scene().remove(endAwaiting ? o : &other);
    t.frame(0.1f);
    if (endAwaiting) {
        EXPECT_EQ(Counted::alive(), 0) << "the awaited sequence ends with the one awaiting it";
    } else {
        // The helper goes at the end of the first frame, after that frame's sequences have run, so
        // the awaiting one resumes in this second frame. "c.begin" is missing from the list
        // because the helper logs to its own steps.
        t.frame(0.1f);
        EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "after"}))
            << "the awaiting sequence goes on when its sub-sequence's owner goes";
        EXPECT_EQ(Counted::alive(), 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Sequences, ASubSequenceOfAnotherOwnerBelongsToTheSequenceAwaitingIt,
                         ::testing::Values(true, false));

class ASequenceEndedFromInsideStopsAtItsNextWait : public Sequences,
                                                   public ::testing::WithParamInterface<int> {};

TEST_P(ASequenceEndedFromInsideStopsAtItsNextWait, Case) {
    int how = GetParam();
    const char* ways[] = {"its handle", "stopAllSequences", "deactivating its object"};
    // The call returns at the first wait, before the body has used how, so me is set by the time
    // it is needed.
    s->me = s->endItself(how);
    t.frames(5, 0.1f);
    // Matters for the third way: switching the object on again must not bring the sequence back.
    o->setActive(true);
    t.frames(5, 0.1f);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"still in the step"})) << ways[how];
    EXPECT_EQ(Counted::alive(), 0) << ways[how];
    EXPECT_FALSE(s->me.running()) << ways[how];
}
// Range leaves out its end, so this gives 0, 1 and 2, one for each entry in ways.
INSTANTIATE_TEST_SUITE_P(Sequences, ASequenceEndedFromInsideStopsAtItsNextWait, ::testing::Range(0, 3));

TEST_F(Sequences, AHandleOutlivesItsOwnerSafely) {
    engine::Sequence h = s->forever("a");
    t.scene().remove(o);
    t.frame();
    EXPECT_FALSE(h.running());
    // The handle is the only thing left at this point. It reads as not running, and stopping it
    // does nothing.
    h.stop();
    EXPECT_EQ(Counted::alive(), 0);
}

TEST_F(Sequences, AwaitingItselfGoesOnAndSaysWhy) {
    testing_support::LogCapture log;
    s->me = s->awaitMe();
    t.frame();
    // Waiting for its own end would never finish, so the wait is skipped, the reason is logged
    // once and the body goes on to "after".
    EXPECT_EQ(s->steps, (std::vector<std::string>{"after"}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.has("cannot await itself")) << log.lines[0];
}

TEST_F(Sequences, ASequenceOutsideAnySceneRunsItsFirstStepThenEndsAndSaysWhy) {
    testing_support::LogCapture log;
    engine::GameObject loose("prototype");
    auto& stepper = loose.addComponent<Stepper>();
    engine::Sequence h = stepper.scaled(1);
    EXPECT_EQ(stepper.steps, (std::vector<std::string>{"begin"}));
    EXPECT_FALSE(h.running());
    // With no scene there is nothing to resume the wait, so the frame is destroyed at its first
    // co_await and "after" is never logged.
    EXPECT_EQ(Counted::alive(), 0);
    EXPECT_TRUE(log.has("sequence: a Stepper on \"prototype\", which is in no scene, cannot wait"))
        << ::testing::PrintToString(log.lines);
}

TEST_F(Sequences, DelayedCallsAndDelayedRemoval) {
    int calls = 0;
    s->invoke(0.25f, [&] { ++calls; });
    auto& doomed = t.scene().create("doomed");
    engine::Ref<> ref(&doomed);
    t.scene().remove(&doomed, 0.35f);
    // 0.2 s have passed and both are still to come. The call due at 0.25 s runs in the third frame
    // (0.3 s), the removal due at 0.35 s in the fourth (0.4 s).
    t.frames(2, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ref);
    t.frame(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ref);
    t.frame(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Sequences, DueCallsRunInTheOrderMadeAndCallsMadeWhileRunningWaitAPass) {
    std::vector<int> order;
    auto& gone = t.scene().create("gone").addComponent<Stepper>();
    s->invoke(0.3f, [&] { order.push_back(1); });
    gone.invoke(0.1f, [&] { order.push_back(-1); });
    s->invoke(0.1f, [&] {
        order.push_back(2);
        // A delay of 0 made while due calls are running is left for the next pass, so a call that
        // keeps renewing itself cannot hold up a frame.
        s->invoke(0, [&] { order.push_back(4); });
    });
    s->invoke(0.2f, [&] { order.push_back(3); });
    t.scene().remove(&gone.gameObject());
    // Ends the frame without passing any time, so the owner is gone before its call is due.
    t.scene().endFrame();
    t.frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{2})) << "a removed owner's call never runs";
    t.frame(0.1f);
    // 3 and 4 both run in this frame, and 3 comes first because it was made before any frame ran.
    // 1 was made before both of them but is not due until 0.3 s.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4}));
    t.frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(t.scene().scheduler().pendingCallCount(), 0u);
}

TEST_F(Sequences, DelayedCallOfARemovedOwnerNeverRuns) {
    int calls = 0;
    s->invoke(0.25f, [&] { ++calls; });
    t.scene().remove(o);
    // The owner goes at the end of the first frame, at 0.1 s; the call would have been due in the
    // third.
    t.frames(3, 0.1f);
    EXPECT_EQ(calls, 0);
}

} // namespace

// The hand: the in-world pointer through which the player acts. It owns the purse, what the
// hand carries, pointer following, the match clock and the end of the match (loss or win).
// The hand hosts the land-clearing rule (CreatGround and its contact handlers with tiles and
// plots), which is defined beside the tiles in game/crops/land_clearing.cpp.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"
#include "engine/media/animator.h"

#include "game/frontend/music.h"

namespace game {

class MouseCtrl : public engine::Component {
    ENGINE_COMPONENT(MouseCtrl)
public:
    static MouseCtrl* Instance();

    int coin = 0;
    int creatPrice = 10;
    engine::Ref<> ProgressBar;
    engine::Ref<> creatPriceUI;
    float creatGroundTimer = 1;
    float _creatGroundTimer = 0;
    bool isOnGround = false;
    engine::Ref<> _ground;
    bool havePlant = false;
    engine::Ref<> plant;
    engine::Ref<engine::Animator> anim;
    bool isOver = false;
    float gametimer = 0;
    engine::Ref<> deathMenu;
    engine::Ref<> winMenu;
    bool isFollow = false;
    bool isMobile = false;
    bool isPlay = false;
    bool isError = false;

    // Clearing prices rise by 5 per plot up to this.
    static constexpr int kMaxCreatPrice = 99;
    // Seconds of play before an empty field loses the match.
    static constexpr float kGracePeriod = 40;

    // Where the hand rests in touch mode when no touch is held.
    static constexpr engine::Vec3 kParkPosition{4.5f, 1.5f, 0};

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;
    // Touching a tile or plot (the first frame counts like every later one); defined in
    // game/crops/land_clearing.cpp.
    void OnTriggerEnter(engine::GameObject& other) override { OnTriggerStay(other); }
    void OnTriggerStay(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

    // Touch mode only: stop following until the next touch and rest the hand aside, so that
    // hover effects end.
    void ParkHand();

    // Carrying. Only these change what the hand carries, so that after each of them havePlant
    // is true exactly when one object follows the pointer, and plant names that object.
    // Starts carrying `object` (it needs a FollowMouse), which came from `origin`: the card it
    // was bought from or the plot it was lifted off (null: nowhere to go back to). False, and
    // nothing changes, when the hand is busy or the object cannot follow.
    bool PickUp(engine::GameObject& object, engine::GameObject* origin);
    // `object`, the carried object, was set down on the field (sown, planted, merged away) or
    // sold at the stall.
    void PutDown(engine::GameObject& object);
    // The carried object goes back to its origin, which takes it (a card refunds and removes
    // it, a plot holds it again). False, and the hand keeps carrying, when the origin is gone
    // or cannot take it.
    bool GiveBack();
    // The player's cancel: the carried object is given back; a seed whose card has gone
    // stays in the hand.
    void Cancel() { GiveBack(); }

    // The per-frame land-clearing step (while the hand carries nothing). Hosted here, defined
    // with the land-clearing rule in game/crops/land_clearing.cpp, as are the contact handlers.
    void CreatGround();
    // The short-of-coins refusal: cue, shake, and isError until the press ends.
    engine::Sequence Error();
    // Fades out and hides the clearing progress bar.
    engine::Sequence HideBar();

    void fields(engine::Fields& f) override {
        f("coin", coin)("creatPrice", creatPrice)("ProgressBar", ProgressBar)("creatPriceUI", creatPriceUI)(
            "creatGroundTimer", creatGroundTimer)("_creatGroundTimer", _creatGroundTimer)(
            "isOnGround", isOnGround)("_ground", _ground)("havePlant", havePlant)("plant", plant)(
            "anim", anim)("isOver", isOver)("gametimer", gametimer)("deathMenu", deathMenu)(
            "winMenu", winMenu)("isFollow", isFollow)("isMobile", isMobile)("isPlay", isPlay)("isError",
                                                                                              isError);
    }

private:
    // Rules of other subsystems that the hand hosts, defined in their folders:
    bool lost() const; // the field holds no crop of its own (game/crops/plant_ctrl.cpp)
    void landStep();   // steps 7 and 8: clearing and the tool flags (game/crops/land_clearing.cpp)
    bool won() const;  // the last wave has come and gone (game/enemies/spawner_readers.cpp)
    void showOutcome(engine::GameObject* panel, cue::Id sound);
    void endCarry();
    engine::Ref<> origin_; // where the carried object came from
    static engine::Ref<MouseCtrl> instance;
};

// A sprite that follows the pointer from the first frame: the pointer image of the game scene
// and the menus, hidden in touch mode. Its picture's centre is the hot spot.
class Mouse : public engine::Component {
    ENGINE_COMPONENT(Mouse)
public:
    bool isMobile = false;
    void Awake() override;
    void Update() override;
    void fields(engine::Fields& f) override { f("isMobile", isMobile); }
};

} // namespace game

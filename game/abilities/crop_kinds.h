// Marker components naming a crop's kind; rules find a kind by testing a crop for one.
#pragma once

#include "engine/content/fields.h"

namespace game {

#define GAME_CROP_KIND(Kind)                                                                                 \
    class Kind : public engine::Component {                                                                  \
        ENGINE_COMPONENT(Kind)                                                                               \
    };

GAME_CROP_KIND(Bamboo)
GAME_CROP_KIND(Ginseng)
GAME_CROP_KIND(Wheat)
GAME_CROP_KIND(Pepper)
GAME_CROP_KIND(Sugarcane)
GAME_CROP_KIND(Rice)
GAME_CROP_KIND(Carrot)
GAME_CROP_KIND(Mooli)
GAME_CROP_KIND(Cotton)
GAME_CROP_KIND(Potato)
GAME_CROP_KIND(Corn)
GAME_CROP_KIND(Peanut)

#undef GAME_CROP_KIND

// The gourd keeps charges that each new season refills; a dying crop spends one to live on.
class Gourd : public engine::Component {
    ENGINE_COMPONENT(Gourd)
public:
    int gourdNum = 0; // rescue charges left; the template holds the charges of a new gourd
    int repairs = 0;  // seasons that refilled it
    void Repair() { ++repairs; }
    void fields(engine::Fields& f) override { f("gourdNum", gourdNum)("repairs", repairs); }
};

} // namespace game

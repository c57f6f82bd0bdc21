// The calendar: solar terms of 10 s, six to a season, 24 to a year. Each new term pays income
// into the purse, updates the calendar widget and starts the per-term crop effects; each new
// season cross-fades the season artwork of the field and refills the gourds; each new year
// shows its number. Two particle effects mark summer and winter.
#pragma once

#include "engine/content/fields.h"
#include "engine/core/sequence.h"
#include "engine/ui/image.h"

namespace game {

class SeasonCtrl : public engine::Component {
    ENGINE_COMPONENT(SeasonCtrl)
public:
    static SeasonCtrl* Instance();
    // Whether the calendar of the running match stands in winter.
    static bool winterNow();

    static constexpr float kTermLength = 10;
    static constexpr float kYearLength = 240;

    engine::Ref<> termsRecord;
    // The term record's parts (where content names none, children 0 to 4 of termsRecord): the
    // season icons, the term's progress, its name, the income burst and the income label.
    engine::Ref<> termIcon;
    engine::Ref<> termProgress;
    engine::Ref<> termLabel;
    engine::Ref<> termBurst;
    engine::Ref<> incomeLabel;
    engine::Ref<> summerMotes; // summer's effect (child 4 where content names none)
    engine::Ref<> winterSnow;  // winter's effect (child 5 where content names none)
    engine::Ref<> yearProgress;
    engine::Ref<> yearNumUI;
    engine::Ref<> newYearUI;
    engine::Ref<> backGround;
    engine::Ref<> guideboard;
    engine::Ref<> AllGround;
    int year = 0;
    int season = 0;
    int terms = 0;
    int seasonNum = 3;
    std::vector<std::string> termsName;
    std::vector<std::string> termsName1;
    std::vector<engine::Ref<engine::Image>> seasonImage;
    int startNum = 1;

    void Awake() override;
    void Update() override;
    void validate(engine::Validator& v) const override;

    // Fades layer `changeNum` of every field tile to alpha `scale` over 3 s.
    void SeasonChange(int changeNum, float scale);
    // Runs startNum passes of the per-term crop effects, 1.2 s apart, then resets startNum.
    engine::Sequence StartTerms();

    // The income a term pays when `season` seasons have begun.
    static int income(int season) { return 2 * season + 10 <= 49 ? 2 * season + 10 : 50; }
    // The year plate's text: the year as an ordinal ("The 1st year", "第1年"); year 0, before the
    // first New Year, reads as its eve.
    static std::string yearText(int year, bool english);

    void fields(engine::Fields& f) override {
        f("termsRecord", termsRecord)("yearProgress", yearProgress)("yearNumUI", yearNumUI)(
            "newYearUI", newYearUI)("backGround", backGround)("guideboard", guideboard)(
            "AllGround", AllGround)("year", year)("season", season)("terms", terms)("seasonNum", seasonNum)(
            "timer", timer)("gameTimer", matchTime)("termsName", termsName)("termsName1", termsName1)(
            "seasonImage", seasonImage)("startNum", startNum)("isPlay", isPlay)("summerMotes", summerMotes)(
            "winterSnow", winterSnow)("termIcon", termIcon)("termProgress", termProgress)(
            "termLabel", termLabel)("termBurst", termBurst)("incomeLabel", incomeLabel);
    }

private:
    void beginTerm();
    void beginSeason();
    void beginYear();
    const std::string& termName(bool english) const;
    // A part of the term record: the one content names, else the record's child `index`.
    engine::GameObject* recordPart(const engine::Ref<>& named, std::size_t index) const;

    float timer = kTermLength;
    float matchTime = 0;
    bool isPlay = false;
};

} // namespace game

// The chase in the terminal from Go to the way back: the countdown, scores, curves and the police
// print as they come with a line each second, the lane slider lists and slides, the speed-up is
// pressed, the helicopter comes in, and the skip's finish names the place.
#include "core/TimeScaleComponent.h"
#include "escape/PlayerController.h"
#include "escape/view/EscapeHelicopterView.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "frontend/terminal/TerminalChaseLines.h"

#include "ChaseHudFixture.h"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

using ChaseHudTerminalTest = EscapeTest::ChaseHudFixture;

// A final newline adds no empty line, so "a\nb\n" gives two entries and an empty text gives none.
// Blank lines in the middle are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The number the screen gives the control whose line ends so ("18) slide: lane 0.50").
std::string NumberOf(const std::string& screen, const std::string& rest) {
    // The rest goes into the pattern as it is, so callers must escape characters such as the dot
    // in 0\\.50. The first match wins, and an empty string means that no such control is listed.
    std::smatch m;
    const std::regex line("(\\d+)\\) " + rest);
    return std::regex_search(screen, m, line) ? m[1].str() : std::string();
}

TEST_F(ChaseHudTerminalTest, TheChasePrintsAsItGoesAndTheLaneSliderSlides) {
    Wait("6");
    // The countdown is mixed with other output, so only lines that are exactly one of its words
    // are kept. Comparing the whole list then catches a missing, repeated or misplaced step.
    std::vector<std::string> said = Lines(Take());
    std::vector<std::string> counted;
    for (const std::string& line : said)
        if (line == "5" || line == "4" || line == "3" || line == "2" || line == "1" || line == "GO") counted.push_back(line);
    EXPECT_EQ(counted, (std::vector<std::string>{"5", "4", "3", "2", "1", "GO"}));

    // The slider starts in the middle, at 0.50. Its number is read once and used for both slides,
    // and the checks after them expect the control to keep that number.
    const std::string slider = NumberOf(front->Screen(), "slide: lane 0\\.50");
    ASSERT_FALSE(slider.empty()) << front->Screen();
    ASSERT_TRUE(front->Execute("slide " + slider + " 0").ok);
    EXPECT_NE(front->Screen().find(slider + ") slide: lane 0.00"), std::string::npos) << front->Screen();
    EXPECT_NE(front->Screen().find("  place 1\n"), std::string::npos) << "the first steer shows the race information\n" << front->Screen();
    Wait("1");
    ASSERT_TRUE(front->Execute("slide " + slider + " 1").ok);
    EXPECT_NE(front->Screen().find(slider + ") slide: lane 1.00"), std::string::npos) << front->Screen();

    // The newline in the pattern ties the label to the end of its line, so a control with a longer
    // label starting with Boost is not taken for it.
    const std::string boost = NumberOf(front->Screen(), "Boost\n");
    ASSERT_FALSE(boost.empty()) << front->Screen();
    ASSERT_NE(front->Screen().find("  x1\n"), std::string::npos) << front->Screen();
    ASSERT_TRUE(front->Execute(boost).ok);
    EXPECT_GT(manager->playerController->speedUpResetTime, 0) << "the speed-up runs";

    // On to the police, reading what comes.
    std::vector<std::string> run;
    for (int i = 0; i < 30 && std::find(run.begin(), run.end(), "police") == run.end(); ++i) {
        // Everything printed is gathered in run, not just the last second's output, because the
        // checks below need the unbroken series of lines.
        Wait("1");
        for (std::string& line : Lines(Take())) run.push_back(std::move(line));
    }
    ASSERT_NE(std::find(run.begin(), run.end(), "police"), run.end());
    // A line such as "12 s 2/4 340/1500 m left" matches, with or without " police 35 m" at its
    // end; the first group is the second that is compared below. The score pattern takes lines
    // such as "+200 Perfect dodge".
    const std::regex second("(\\d+) s ([1-4])/4 (\\d+)/(\\d+) m (left|right)( police \\d+ m)?");
    const std::regex score("[+-]\\d+ \\S.*");
    std::vector<int> seconds;
    int scores = 0;
    for (const std::string& line : run) {
        std::smatch m;
        if (std::regex_match(line, m, second)) seconds.push_back(std::stoi(m[1].str()));
        if (std::regex_match(line, score)) ++scores;
    }
    // With fewer than two entries the loop below would compare nothing and pass, so a minimum is
    // required first.
    ASSERT_GE(seconds.size(), 3u);
    // Seconds 7, 8, 9 pass, while 7, 9 shows a skipped line and 7, 7 a doubled one.
    for (size_t i = 1; i < seconds.size(); ++i) EXPECT_EQ(seconds[i], seconds[i - 1] + 1) << "a line each second";
    EXPECT_GT(scores, 0) << "the scores print as they come";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "has no TbUnitInfo row"), 0) << "every chase car has a name, traffic too";
    Wait("1");
    const std::vector<std::string> after = Lines(Take());
    // The police part of the pattern is optional, so a match alone does not prove that the gap was
    // printed; the text is searched for it as well.
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const std::string& line) { return std::regex_match(line, second) && line.find(" police ") != std::string::npos; }))
        << "the police's gap in the line of a second";

    // On to the helicopter.
    for (int i = 0; i < 40 && std::find(run.begin(), run.end(), "helicopter") == run.end(); ++i) {
        // The loop looks through run before it waits, so a helicopter that was already announced
        // along with the police costs no further wait.
        Wait("1");
        for (std::string& line : Lines(Take())) run.push_back(std::move(line));
    }
    ASSERT_NE(std::find(run.begin(), run.end(), "helicopter"), run.end());
    // The announcement and the object are separate things, so half a second passes before the
    // view's object is checked.
    Wait("0.5");
    const auto* helicopter = CityEscapeViewSystem::Of(level)->GetComponent<EscapeHelicopterView>();
    ASSERT_NE(helicopter, nullptr);
    EXPECT_TRUE(helicopter->templateTransform) << "the helicopter's object came from the pool";

    // The place is the car's index in the ranking plus one, so index 2 is place 3 and is expected
    // as "3rd". It is read before the skip, with no frame in between, because the finish line has
    // to name the place held at that moment.
    const int place = [&] {
        const auto& rank = manager->playerRank;
        return static_cast<int>(std::find(rank.begin(), rank.end(), manager->playerController) - rank.begin()) + 1;
    }();
    ASSERT_TRUE(front->Execute("SkipEscape").ok);
    const std::vector<std::string> finish = Lines(Take());
    EXPECT_NE(std::find(finish.begin(), finish.end(), "finish: " + TerminalChaseLines::Ordinal(place)), finish.end());

    Wait("5");
    UIEscapeJieSuan* result = UIComponentSystem::GetWindow<UIEscapeJieSuan>(Windows());
    ASSERT_NE(result, nullptr) << front->Screen();
    // The way back is started directly on the result window, without going through its button. The
    // task is not awaited here; the three seconds that follow give it time to finish.
    UIEscapeJieSuanSystem::EnterDriftWorld(Ref<UIEscapeJieSuan>(*result)).Coroutine();
    Wait("3");
    EXPECT_NE(front->Screen().find("Normal: UI_Main"), std::string::npos) << "back in the idle world\n" << front->Screen();
    EXPECT_EQ(front->Screen().find("Chase:"), std::string::npos);
}

TEST_F(ChaseHudTerminalTest, EachEventOfTheRunPrintsItsLine) {
    Wait("6");
    // The run stands, so that only the events told below happen.
    TimeScaleComponentSystem::Pause(*TimeScaleComponent::Instance);
    // Drops what the countdown printed, so that it is not counted as output of the first event.
    Take();
    struct Case {
        ChaseEvent event;
        const char* line; // "" for an event that prints nothing
    };
    // The braces fill an event in order: kind, flag, score type and points. For a curve warning
    // the flag true prints right and false prints left; a curve's start and a spawn are given here
    // to show that they stay silent.
    const Case cases[] = {
        {{ChaseEvent::Kind::Score, false, ScoreType::Perfect, 200}, "+200 Perfect dodge"},
        {{ChaseEvent::Kind::Score, false, ScoreType::Hit, -50}, "-50 Hit"},
        {{ChaseEvent::Kind::CurveWarning, true}, "curve right in 2 s"},
        {{ChaseEvent::Kind::CurveWarning, false}, "curve left in 2 s"},
        {{ChaseEvent::Kind::Police}, "police"},
        {{ChaseEvent::Kind::Helicopter}, "helicopter"},
        {{ChaseEvent::Kind::CurveStart, true}, ""},
        {{ChaseEvent::Kind::Spawn, true}, ""},
    };
    const std::regex second("\\d+ s [1-4]/4 \\d+/\\d+ m (left|right)( police \\d+ m)?");
    for (const Case& c : cases) {
        manager->Notify(c.event);
        Wait("0.02");
        // What the screen prints anyway is filtered out: the line of a second, frame headings,
        // indented lines, the chase heading and whatever contains a colon and a space. The event's
        // own line must be all that is left. An event whose text contained ": ", as the finish
        // line does, would be dropped here too and could not be tested this way.
        std::vector<std::string> said;
        for (const std::string& line : Lines(Take()))
            if (!std::regex_match(line, second) && line.rfind("== frame", 0) != 0 && line.rfind("  ", 0) != 0 && line.find(": ") == std::string::npos &&
                line.rfind("Chase:", 0) != 0)
                said.push_back(line);
        // An empty expected text becomes an empty list, so a silent event fails if it prints a
        // line that the filter lets through. The kind is added as a number to tell which case
        // failed.
        EXPECT_EQ(said, c.line[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << static_cast<int>(c.event.kind);
    }
    // The time scale is reached through a global instance, so the pause is lifted before the test
    // ends. The checks in the loop are not fatal, so a mismatch does not skip this.
    TimeScaleComponentSystem::Restart(*TimeScaleComponent::Instance);
}

TEST(ChaseTerminalLines, PlacesReadAsOrdinals) {
    struct Case {
        int place;
        const char* text;
    };
    // The ending follows the last digit except when the last two are 11, 12 or 13: 21 gives 21st
    // but 11 and 111 take th, while 103 ends in 03 and gives 103rd.
    for (const Case& c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}, Case{12, "12th"}, Case{13, "13th"},
                          Case{21, "21st"}, Case{22, "22nd"}, Case{103, "103rd"}, Case{111, "111th"}})
        EXPECT_EQ(TerminalChaseLines::Ordinal(c.place), c.text);
}

} // namespace

/*
 * Puts the shown chase into words in two ways: a section for the end of the screen, built afresh
 * from the manager's state, and a stream of short news lines. The news comes from one lasting
 * observer, which queues a line as the manager reports an event and adds countdown and clock lines
 * when it is polled. Each call first looks up the level shown in the client's current scene, so
 * the observer moves to a new run by itself. With no run shown the section is empty, while news
 * already queued is still handed over.
 */
#include "frontend/terminal/TerminalChaseLines.h"

#include "cars/Unit.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/LoginHelper.h"
#include "escape/CarSliderControl.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/PedestrianCar.h"
#include "escape/PlayerController.h"
#include "escape/PoliceCar.h"
#include "escape/view/CityEscapeView.h"
#include "escape/window/UICityEscape.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "tables/L10NHelper.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Quarvel {

namespace {

// Rounds down, so 211.9 reads "211". A negative value would round away from zero (-0.5 to "-1"),
// which is why gaps are passed in as magnitudes.
std::string Metres(float m) { return std::to_string(static_cast<int>(std::floor(m))); }

const char* Lane(const BaseCar& car) { return car.isRight ? "right lane" : "left lane"; }

// The player is told by address, before any table is read. Without a unit the car is "a car"; with
// a unit but no table row or an empty translation it is named by its config id, as in "car 12".
std::string NameOf(const BaseCar& car, const PlayerController* player) {
    if (&car == player) return "you";
    const Unit* unit = car.GetUnit();
    if (unit == nullptr) return "a car";
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    const DocUnitInfo* info = tables == nullptr || tables->tables == nullptr ? nullptr : tables->tables->TbUnitInfo.GetOrDefault(unit->ConfigId());
    const std::string name = info == nullptr ? std::string() : L10NHelper::GetValue(info->UnitName);
    return name.empty() ? "car " + std::to_string(unit->ConfigId()) : name;
}

// The sign picks the word and the magnitude is rounded down: 30.6 gives "30 m ahead", -3.2 gives
// "3 m behind". A gap of exactly 0 counts as ahead.
std::string Gap(float gap) { return gap >= 0 ? Metres(gap) + " m ahead" : Metres(-gap) + " m behind"; }

// Any link of the chain may be absent, and each gives null. A level that exists but is not marked
// as shown counts as none too.
CityEscape* ShownLevel() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    auto* chase = current == nullptr ? nullptr : current->GetComponent<CityEscapeComponent>();
    CityEscape* level = chase == nullptr ? nullptr : CityEscapeComponentSystem::GetCurrent(*chase);
    return level == nullptr || !level->isShow ? nullptr : level;
}

CityEscapeManager* ManagerOf(CityEscape* level) {
    CityEscapeView* view = level == nullptr ? nullptr : CityEscapeViewSystem::Of(level);
    return view == nullptr ? nullptr : view->cityEscapeManager.Get();
}

// Counts from 1: the player at index 1 of the ranking is 2nd. 0 means the player is not in the
// ranking.
int PlaceOf(const CityEscapeManager& manager) {
    const auto& rank = manager.playerRank;
    const auto at = std::find(rank.begin(), rank.end(), static_cast<const BaseCar*>(manager.playerController));
    return at == rank.end() ? 0 : static_cast<int>(at - rank.begin()) + 1;
}

// Watches the shown run: the manager tells it what happens, the chase window's countdown and
// the run's clock are read at each call. Unread lines stop at a bound (no front end reads them).
class ChaseNews final : public ChaseObserver {
public:
    static constexpr size_t MaxLines = 64;

    void OnChaseEvent(const ChaseEvent& event) override {
        switch (event.kind) {
        case ChaseEvent::Kind::Score: {
            const std::string what = L10NHelper::GetValue(UICityEscapeSystem::ScoreTipKey(static_cast<int>(event.score)));
            // The sign is written apart because the absolute value drops it: -50 points start the
            // line with "-50", 200 with "+200".
            std::string line(1, event.points < 0 ? '-' : '+');
            line += std::to_string(std::llabs(event.points));
            if (!what.empty()) line.append(" ").append(what);
            Add(std::move(line));
            break;
        }
        case ChaseEvent::Kind::CurveWarning:
            Add(std::string("curve ") + (event.isRight ? "right" : "left") + " in " + std::to_string(CityEscapeManager::CurveWarningMs / 1000) + " s");
            break;
        case ChaseEvent::Kind::Police: Add("police"); break;
        case ChaseEvent::Kind::Helicopter: Add("helicopter"); break;
        case ChaseEvent::Kind::Finish:
            // The place is read as the event arrives, not when the line is taken, so later changes
            // of the ranking do not alter it.
            if (const CityEscapeManager* manager = watched.Get()) Add("finish: " + TerminalChaseLines::Ordinal(PlaceOf(*manager)));
            break;
        default: break;
        }
    }

    // Follows the shown run, if any; a run another watcher follows is left to it.
    void Follow(CityEscapeManager* manager) {
        // Returning early for the same run keeps its countdown and second; resetting them at each
        // call would print the same lines again.
        if (manager == watched.Get()) return;
        // Lets go of the old run only if this watcher is the one attached, so that another
        // observer is not cut off.
        if (CityEscapeManager* old = watched.Get(); old != nullptr && old->observer == this) old->observer = nullptr;
        watched = manager;
        // -1 lies below every whole second of the clock, so second 0 of a new run still prints.
        countDown = -1;
        second = -1;
        // When the place is taken, the run is still polled: its countdown and second lines come,
        // its event lines do not.
        if (manager != nullptr && manager->observer == nullptr) manager->observer = this;
    }

    void Poll(const UICityEscape* hud) {
        const CityEscapeManager* manager = watched.Get();
        if (manager == nullptr) return;
        // Only a change prints, so a number that stands for many frames gives one line. A negative
        // countdown is remembered without a line.
        if (hud != nullptr && hud->countDown != countDown) {
            countDown = hud->countDown;
            if (countDown > 0) Add(std::to_string(countDown));
            if (countDown == 0) Add("GO");
        }
        if (!manager->isStart || manager->playerController == nullptr || manager->playerController->isFinished) return;
        const int now = static_cast<int>(std::floor(manager->gameTimer));
        // One line for each whole second at most: 18.02 and 18.90 both floor to 18, and the later
        // one is dropped. A jump from 18 to 21 gives a single line, for 21.
        if (now <= second || manager->playerRank.empty()) return; // the places come with the first step
        second = now;
        Add(TerminalChaseLines::SecondLine(*manager));
    }

    // The swap leaves the queue empty, so a line is handed over once.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

private:
    void Add(std::string line) {
        // At the bound the oldest line goes, so the 65th unread line pushes out the first and the
        // latest news stays.
        if (lines.size() >= MaxLines) lines.erase(lines.begin());
        lines.push_back(std::move(line));
    }

    Platform::Handle<CityEscapeManager> watched;
    int countDown = -1;
    int second = -1;
    std::vector<std::string> lines;
};

// One instance lasts between calls, which the managers need: they keep a raw pointer to it as
// their observer.
ChaseNews& News() {
    static ChaseNews news;
    return news;
}

} // namespace

std::string TerminalChaseLines::SliderLabel(const CarSliderControl& slider) {
    const Platform::Node* handle = slider.handle.Get();
    const Platform::Node* track = slider.track.Get();
    float share = 0.5f;
    if (handle != nullptr && track != nullptr && track->Rect() != nullptr) {
        // The handle travels half to each side of the middle. With a track 400 wide, a handle of
        // 80 and an offset of 10, half is 150; a handle at x 75 gives 0.5 + 75 / 300, so "lane
        // 0.75". With no track or no travel the label stays at 0.50.
        const float handleWidth = handle->Rect() != nullptr ? handle->Rect()->GetRect().width : 0;
        const float half = (track->Rect()->GetRect().width - handleWidth - 2 * slider.offset) * 0.5f;
        if (half > 0) share = std::clamp(0.5f + handle->LocalPosition().x / (2 * half), 0.0f, 1.0f);
    }
    char text[32];
    std::snprintf(text, sizeof text, "lane %.2f", share);
    return text;
}

std::string TerminalChaseLines::Ordinal(int place) {
    const int tens = place % 100;
    // The teens are tested on the last two digits before the last digit counts: 12 and 112 take
    // "th", 22 takes "nd".
    const char* suffix = tens >= 11 && tens <= 13 ? "th" : place % 10 == 1 ? "st" : place % 10 == 2 ? "nd" : place % 10 == 3 ? "rd" : "th";
    return std::to_string(place) + suffix;
}

std::string TerminalChaseLines::SecondLine(const CityEscapeManager& manager) {
    const PlayerController* player = manager.playerController;
    if (player == nullptr) return {};
    std::string line = std::to_string(static_cast<int>(std::floor(manager.gameTimer))) + " s " + std::to_string(PlaceOf(manager)) + "/" +
                       std::to_string(manager.playerRank.size()) + " " + Metres(player->distance()) + "/" + Metres(manager.TotalDistance()) + " m " +
                       (player->isRight ? "right" : "left");
    // Only the distance is given, without ahead or behind.
    if (const PoliceCar* police = manager.policeCar) line += " police " + Metres(std::fabs(player->Position().x - police->Position().x)) + " m";
    return line;
}

std::vector<std::string> TerminalChaseLines::News() {
    CityEscape* level = ShownLevel();
    CityEscapeManager* manager = ManagerOf(level);
    ChaseNews& news = Quarvel::News();
    // Follow must come before Poll, which reads the run that Follow has set.
    news.Follow(manager);
    const UICityEscape* hud = level == nullptr ? nullptr : UICityEscapeSystem::Find(*level);
    // A chase window bound to another level is ignored, as its countdown belongs to that level's
    // run.
    news.Poll(hud != nullptr && hud->data.get() == level ? hud : nullptr);
    return news.Take();
}

std::string TerminalChaseLines::Section(const CityEscapeManager& manager, const std::string& levelName) {
    const PlayerController* player = manager.playerController;
    if (player == nullptr) return {};
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", manager.gameTimer);
    std::string text = "Chase: " + levelName + " " + Metres(player->distance()) + "/" + Metres(manager.TotalDistance()) + " m " + time + "\n";
    int place = 0;
    for (const BaseCar* car : manager.playerRank)
        text += "  " + std::to_string(++place) + ") " + NameOf(*car, player) + " " + Metres(car->distance()) + " m " + Lane(*car) + "\n";
    const float x = player->Position().x;
    if (const PoliceCar* police = manager.policeCar) {
        text += "  police " + Gap(police->Position().x - x) + ", " + (police->isRight == player->isRight ? "your lane" : "other lane") + "\n";
    }
    const PedestrianCar* next = nullptr;
    // Finds the nearest car at or ahead of the player, whatever the order of the list. With the
    // player at 100 and cars at 90, 160 and 130, the one at 130 is kept and reads "30 m ahead".
    for (const PedestrianCar* car : manager.obstacles)
        if (car != nullptr && car->Position().x >= x && (next == nullptr || car->Position().x < next->Position().x)) next = car;
    if (next != nullptr) text += "  traffic " + Gap(next->Position().x - x) + ", " + Lane(*next) + "\n";
    return text;
}

std::string TerminalChaseLines::Section() {
    CityEscape* level = ShownLevel();
    const CityEscapeManager* manager = ManagerOf(level);
    if (manager == nullptr) return {};
    // The level needs no test of its own: a null level has no manager, and the check above has
    // returned by then.
    return Section(*manager, L10NHelper::GetValue(level->DocData().Name));
}

} // namespace Quarvel

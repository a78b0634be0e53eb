#pragma once
// The whole game with the series test track loaded beside it: the current series race, its cars
// from the race templates (the player's driven by the axes, the enemy by its AI), obstacles from
// the obstacle template and the race's own seed.
#include "race/RaceTestSupport.h"

#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "race/series/RaceCarAI.h"
#include "race/series/RaceCarController.h"
#include "race/RaceComponent.h"
#include "race/series/SplineRaceManager.h"
#include "race/series/TouchRacerInput.h"

#include <cmath>
#include <string>
#include <vector>

namespace SeriesTest {

using namespace Quarvel;

class SeriesRace : public RaceTest::RaceFixture {
protected:
    void SetUp() override {
        RaceTest::RaceFixture::SetUp();
        Platform::Input::Reset();
        Platform::Device::SetMobile(false);
    }
    void TearDown() override {
        Platform::Input::Reset();
        Platform::Device::SetMobile(true);
    }
    Platform::Host& Host() { return game.Host(); }
    Platform::Node* Instantiate(const std::string& path, Platform::Node* parent = nullptr) {
        auto* tpl = Host().Assets().Load<Platform::Template>(path);
        EXPECT_NE(tpl, nullptr) << path << ": " << [&] {
            std::string all;
            for (const std::string& e : Host().Assets().LastErrors()) all += e + "; ";
            return all;
        }();
        return tpl == nullptr ? nullptr : Host().Assets().Instantiate(*tpl, parent);
    }
    // Loads the track and its cars and binds the current race; nothing starts yet.
    void Load(uint32_t seed = 7) {
        track = Instantiate("ui/objects/Maps/SeriesTrack");
        manager = track->Find("SimpleRaceManager")->GetComponent<SplineRaceManager>();
        Host().CreateNode("RaceInput")->AddComponent<TouchRacerInput>();
        player = Instantiate("ui/objects/Race/Car", track)->GetComponent<RaceCarController>();
        bot = Instantiate("ui/objects/Race/Car", track)->GetComponent<RaceCarController>();
        Platform::Node* prototype = Instantiate("ui/objects/Race/Obstacle", track);
        prototype->SetActive(false);
        manager->obstacleTemplates = {prototype};
        race = RaceComponentSystem::GetCurrent(Races());
        RaceSystem::LoadUnit(*race);
        manager->InitCars(*race, *player, *bot, seed);
    }
    // The player's axes follow what its own (switched off) AI driver would do.
    void Drive() {
        RaceCarAI& ai = *player->ai;
        ai.EvaluateNextWaypoint();
        ai.EvaluateDirection();
        ai.CalculateValues();
        Platform::Input::SetAxis("Horizontal", ai.Direction());
        Platform::Input::SetAxis("Vertical", ai.AccelerationOut());
    }
    // Drives frame by frame until the race ends or `seconds` have passed; each frame's poses go
    // into `poses` when given.
    void RaceFor(double seconds, std::vector<std::string>* poses = nullptr) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && (manager->IsRacing() || manager->IsCountingDown()); ++i) {
            Drive();
            game.RunFrames(1);
            if (poses != nullptr) poses->push_back(Pose(*player) + " | " + Pose(*bot));
        }
    }
    static std::string Pose(const RaceCarController& car) {
        const Platform::Vec3 p = car.GetNode().Position();
        const Platform::Vec3 e = car.GetNode().EulerAngles();
        char text[96];
        std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f/%.3f", p.x, p.y, p.z, e.y);
        return text;
    }

    Platform::Node* track = nullptr;
    SplineRaceManager* manager = nullptr;
    RaceCarController* player = nullptr;
    RaceCarController* bot = nullptr;
    Race* race = nullptr;
};

} // namespace SeriesTest

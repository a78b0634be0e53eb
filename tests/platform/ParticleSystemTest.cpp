/*
 * Checks how particle systems keep time and record calls, how a template sets their fields, and
 * how labels report sprite names they cannot resolve. Particle time advances with the host's
 * frames, scaled by the simulation speed. The template test goes through parsing, building and
 * adopting in that order, and the system starts playing on the last step. The sprite set is
 * global, so the label test installs one and clears it again.
 */
#include "platform/AssetStore.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/TemplateBuilder.h"
#include "platform/TemplateParser.h"
#include "platform/TextSpriteSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Platform;
using Kind = ParticleSystem::Call::Kind;

namespace {

TEST(ParticleSystemTest, PlayStopsByItselfAtTheSimulationSpeedUnlessItLoops) {
    Host host;
    auto* once = host.CreateNode("Once")->AddComponent<ParticleSystem>();
    auto* looping = host.CreateNode("Loop")->AddComponent<ParticleSystem>();
    looping->loop = true;
    once->SetSimulationSpeed(2);
    once->Play();
    looping->Play();
    host.RunFrames(4, 0.1); // 0.8 s of particle time
    EXPECT_TRUE(once->IsPlaying());
    // The fifth frame brings particle time to 5 * 0.1 * 2 = 1 s, which ends the run.
    host.RunFrames(1, 0.1);
    EXPECT_FALSE(once->IsPlaying());
    host.RunFrames(50, 0.1);
    EXPECT_TRUE(looping->IsPlaying());
    looping->SetEmissionEnabled(false);
    looping->Stop(true);
    looping->Clear();
    EXPECT_FALSE(looping->IsPlaying());
    // Calls are logged in order with their argument as a number: 1 for Stop(true), 0 for the
    // emission switched off.
    const std::vector<ParticleSystem::Call> expected{{Kind::Play, 0}, {Kind::Emission, 0}, {Kind::Stop, 1}, {Kind::Clear, 0}};
    EXPECT_EQ(looping->Calls(), expected);
    EXPECT_EQ(once->PlayCount(), 1);
}

TEST(ParticleSystemTest, TemplatesSetItsFieldsAndCopiesKeepThem) {
    Host host;
    auto parsed = TemplateParser::Parse("Fx ParticleSystem(duration=1.2 loop=true simulationSpeed=0.5 playOnAwake=true)\n", "fx.ui");
    ASSERT_TRUE(parsed.ok());
    std::vector<std::string> errors;
    std::unique_ptr<Node> tree = TemplateBuilder::Build(*parsed.root, host.Assets(), errors);
    ASSERT_TRUE(errors.empty());
    Node* fx = host.Adopt(std::move(tree));
    auto* ps = fx->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->duration, 1.2f);
    EXPECT_TRUE(ps->loop);
    EXPECT_FLOAT_EQ(ps->SimulationSpeed(), 0.5f);
    EXPECT_TRUE(ps->IsPlaying()); // played on wake
    EXPECT_EQ(ps->PlayCount(), 1);
}

TEST(TextSpriteSetTest, UnknownNamesAreLoggedOnceWhileASetIsInstalled) {
    Host host;
    TextSpriteSet::Install({}); // an empty set: every sprite is unknown
    auto* label = host.CreateNode("L")->AddComponent<TextLabel>();
    {
        LogCapture log;
        label->SetText("<sprite name=T_钱> 5 <sprite name=T_钱>");
        label->SetText("<sprite name=T_钱> 6");
        label->SetText("<sprite name=T_赛币> 6");
        // The name appears three times over two texts and is still warned about once. An unknown
        // sprite shows as its name in brackets.
        EXPECT_EQ(log.Count(LogLevel::Warning, "T_钱"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "T_赛币"), 1);
        EXPECT_EQ(label->PlainText(), "[T_赛币] 6");
    }
    TextSpriteSet::Clear();
    LogCapture quiet;
    label->SetText("<sprite name=Anything>");
    EXPECT_EQ(quiet.Count(LogLevel::Warning), 0);
}

} // namespace

// A terminal session on the chapter map: after the windows, a "Map:" section lists the open
// chapters' buttons on the map's world-space canvases, and the world's section is gone.
#include "tables/L10NHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "stages/ChapterComponent.h"
#include "stages/view/ChapterComponentView.h"
#include "support/TerminalGame.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace Quarvel;

namespace {

TEST(ChapterMapTerminal, TheMapSectionListsTheOpenChaptersButtons) {
    TestSupport::TerminalGame session;
    ASSERT_TRUE(session.Start());
    const std::string world = session.front->Screen();
    EXPECT_NE(world.find("World:"), std::string::npos) << world;
    EXPECT_EQ(world.find("Map:"), std::string::npos) << world;

    EntityScene& current = *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
    // The race button leaves the idle world for the chapter map.
    WorldSystem::Hide(*WorldComponentSystem::GetCurrent(current));
    auto* view = current.GetComponent<ChapterComponent>()->GetComponent<ChapterComponentView>();
    ASSERT_NE(view, nullptr);
    KivTask<> shown = ChapterComponentViewSystem::Show(Ref<ChapterComponentView>(*view));
    ASSERT_TRUE(session.front->Execute("wait 0.5").ok);
    ASSERT_TRUE(shown.IsCompleted());
    shown.GetResult();

    const std::string screen = session.front->Screen();
    SCOPED_TRACE(screen);
    const size_t map = screen.find("Map:");
    ASSERT_NE(map, std::string::npos);
    EXPECT_EQ(screen.find("World:"), std::string::npos);
    const std::string section = screen.substr(map);
    // The buttons read the chapters' names.
    const std::string first = L10NHelper::GetValue("Chapter/Name/1"), second = L10NHelper::GetValue("Chapter/Name/2");
    EXPECT_TRUE(std::regex_search(section, std::regex("\\n  \\d+\\) " + first + "\\n"))) << "the open chapter's button is a control";
    EXPECT_EQ(section.find(second), std::string::npos) << "a closed chapter's button is listed";
}

} // namespace

// One scripted play-through of the whole game, from the menu through every kitchen to the table, as a player's
// fingers on the headless host (the script commands of a --script run). Two things are checked on it:
//
// - Draws: each scene's draw calls in its busiest frame of the run stay within its budget. A draw call is one
//   glDrawElements the renderer issues for a batch of quads; custom commands (stencil, scissor, render targets)
//   issue their own and count too (RenderStats::drawCalls). The figure is counted, not timed: each frame's count
//   goes to the scene that drew it (the host's SceneStats), fades between scenes apart. The budgets are what
//   each scene draws in this run today (menu 2, turkey 10, pie 8, cake 13, juice 8, table 8) with two to spare,
//   inside the 15 a scene may take at most.
// - Determinism: the scene dump of each place, every number rounded to a whole point, hashes to the value kept
//   here. The clock is fixed and frames are the fixed 1/60 s, so a change of the value means the scene shows
//   something else than before: if the change is meant, put the printed value in the table.
#include "GameFixture.h"

#include "SceneStats.h"
#include "ScriptRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Place {
    const char* name;
    const char* layer; // the running layer's class once the script has run
    const char* script;
    unsigned drawBudget;
    std::uint64_t hash;
};

// Menu buttons (the menu panel's row): turkey 275, pie 471, table 667, cake 863, juice 1059; home sits at
// (1134, 700) in every place.
const Place kPlaces[] = {
    {"menu", "MainScene", "frames 2\n", 4, 0xc19fc716a9529073},
    {"turkey kitchen", "TurkeyScene",
     // Three ingredients into the pan, the stove on, a stir.
     "tap 275 240\nwait 1.5\ntap 100 650\ntap 100 530\ntap 100 410\nwait 0.5\ntap 914 276\nwait 0.3\n"
     "drag 640 420 720 420 0.5\nwait 0.3\n",
     12, 0x1796b2d231922220},
    {"pie kitchen", "PaiScene",
     // Four toppings on the pie.
     "tap 1134 700\nwait 1.5\ntap 471 240\nwait 1.5\ntap 100 650\ntap 600 360\ntap 100 540\ntap 700 360\n"
     "tap 100 430\ntap 650 300\ntap 100 320\ntap 720 400\nwait 0.5\n",
     10, 0xd8f81035f868e98b},
    {"cake studio", "CateScene",
     // Two flowers from the flower column on the cake, then the cream pipe drawn across it.
     "tap 1134 700\nwait 1.5\ntap 863 240\nwait 1.5\ntap 100 192\nwait 0.3\ntap 310 656\nwait 0.3\n"
     "tap 667 420\nwait 0.3\ntap 310 540\nwait 0.3\ntap 720 380\nwait 0.3\ntap 100 76\nwait 0.3\n"
     "drag 600 350 720 380 0.3\nwait 0.5\n",
     15, 0x316e330c78dd665c},
    {"juice bar", "JuiceScene",
     // Three fruits falling into the juicer.
     "tap 1134 700\nwait 1.5\ntap 1059 240\nwait 1.5\ntap 190 100\nwait 0.3\ntap 190 230\nwait 0.3\n"
     "tap 190 360\nwait 1.5\n",
     10, 0xaaac37fd5d5f184f},
    {"table", "EatScene",
     // Nothing served, as no kitchen was finished; the children's idle animation comes after 5 s.
     "tap 1134 700\nwait 1.5\ntap 667 260\nwait 6\n", 10, 0xe3b6ccbc55f35bb6},
};

// Every number to a whole point, so that the hash does not hang on the last bits of a float.
void roundNumbers(nlohmann::json& value)
{
    if (value.is_number_float())
        value = static_cast<std::int64_t>(std::lround(value.get<double>()));
    else if (value.is_structured())
        for (auto& item : value)
            roundNumbers(item);
}

// FNV-1a, 64 bits.
std::uint64_t hashOf(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

class PlayThroughTest : public GameFixture {};

TEST_F(PlayThroughTest, EveryPlaceKeepsItsDrawBudgetAndShowsWhatItShowedBefore)
{
    ve::ScriptRunner runner(host());
    for (const Place& place : kPlaces) {
        ASSERT_EQ(runner.runText(place.script), 0) << place.name << ": " << runner.getError();
        nlohmann::json dump = nlohmann::json::parse(host().dumpScene(), nullptr, false);
        ASSERT_FALSE(dump.is_discarded()) << place.name;
        const nlohmann::json& children = dump["scene"]["children"];
        ASSERT_FALSE(children.empty()) << place.name;
        ASSERT_EQ(children[0]["class"], place.layer) << place.name;
        roundNumbers(dump);
        std::uint64_t hash = hashOf(dump.dump());
        EXPECT_EQ(hash, place.hash) << place.name << " now hashes to 0x" << std::hex << hash;
    }

    for (const Place& place : kPlaces) {
        unsigned busiest = 0;
        for (const ve::SceneStats::SceneEntry& scene : host().getSceneStats().getScenes())
            if (scene.name == place.layer)
                busiest = scene.figures.maxDrawCalls;
        EXPECT_GT(busiest, 0u) << place.name << " drew nothing";
        EXPECT_LE(busiest, place.drawBudget) << place.name;
    }
}

} // namespace

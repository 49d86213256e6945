#include "StatsDisplay.h"

#include "ve/platform/DesktopHost.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ve;

TEST(StatsDisplay, FiguresChangeTwiceASecondOfGameTime)
{
    StatsDisplay display;
    FrameStats stats;
    for (int i = 0; i < 29; ++i) {
        stats.record(i < 15 ? 2.0 : 3.0, 12, 40);
        display.record(stats, 1.0f / 60);
    }
    EXPECT_EQ(display.getLines(), (std::vector<std::string>{"FPS", "MS", "DC"})) << "not half a second yet";
    stats.record(3.0, 12, 40);
    display.record(stats, 1.0f / 60);
    ASSERT_EQ(display.getLines().size(), 3u);
    EXPECT_EQ(display.getLines()[0].rfind("FPS ", 0), 0u);
    EXPECT_EQ(display.getLines()[1], "MS 2.50") << "the average of the half second";
    EXPECT_EQ(display.getLines()[2], "DC 12");
}

TEST(StatsDisplay, EveryCharacterItWritesHasAGlyph)
{
    // The lines use only the font's characters; anything else would draw as a gap.
    for (const char* text : {"FPS 0123456789.", "MS", "DC"})
        for (const char* c = text; *c; ++c)
            EXPECT_NE(std::strchr(StatsDisplay::kGlyphs, *c), nullptr) << *c;
    const unsigned char eight[5] = {7, 5, 7, 5, 7};
    EXPECT_EQ(std::memcmp(StatsDisplay::glyphRows('8'), eight, 5), 0);
    const unsigned char blank[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(StatsDisplay::glyphRows('?'), blank, 5), 0);
}

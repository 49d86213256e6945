/*
 * Feeds made-up frame figures to the display and reads back its text lines and glyphs, with no
 * window or host. Frame costs go into a FrameStats first; the display is then given those stats
 * with the frame's duration, and it refreshes its lines once half a second has built up.
 */
#include "StatsDisplay.h"

#include "DesktopHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace ve;

TEST(StatsDisplay, FiguresChangeTwiceASecondOfGameTime)
{
    StatsDisplay display;
    FrameStats stats;
    for (int i = 0; i < 29; ++i) {
        // With the thirtieth frame below, 15 frames cost 2 ms and 15 cost 3 ms, so the average is
        // (30 + 45) / 30 = 2.50.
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
    // Whatever the figures, the lines use only characters the built-in font draws; others would show as gaps.
    StatsDisplay display;
    for (double cpuMs : {0.004, 7.5, 1234.5}) {
        FrameStats stats;
        stats.record(cpuMs, 100000, 5);
        // Thirty frames of 1/60 s fill the half second, so the lines hold real figures and not
        // just the bare labels.
        for (int i = 0; i < 30; ++i)
            display.record(stats, 1.0f / 60);
        for (const std::string& line : display.getLines())
            for (char c : line) {
                const unsigned char* rows = StatsDisplay::glyphRows(c);
                bool drawn = std::any_of(rows, rows + StatsDisplay::kGlyphHeight, [](unsigned char r) { return r; });
                EXPECT_TRUE(drawn || c == ' ') << "'" << c << "' in " << line;
            }
    }
    const unsigned char blank[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(StatsDisplay::glyphRows('?'), blank, 5), 0) << "a character the font lacks is a space";
}

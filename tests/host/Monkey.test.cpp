// The monkey through the headless host over the probe application: the storm reaches the game as touches of
// every phase and as app switches, a seed plays the same run twice, a guide's tour is followed, and an error
// the game logs on the way fails the run.
#include "Monkey.h"
#include "DesktopHost.h"
#include "ProbeApp.h"

#include "ve/base/Log.h"
#include "ve/platform/MonkeyGuide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace ve;

namespace {

HostOptions headlessSmall()
{
    HostOptions options;
    options.headless = true;
    options.windowSize = {334, 188};
    options.assetsDir = std::filesystem::temp_directory_path().string();
    return options;
}

// Leads nowhere but counts its tour; on one place the game "fails" with an error line, and one it never
// reaches.
class CountingGuide : public MonkeyGuide {
public:
    std::string describeState() override { return "probe"; }
    std::vector<std::string> places() override { return {"first", "second", "broken", "unreachable"}; }
    bool leadTo(const std::string& place, MonkeyHands& hands) override
    {
        visited.push_back(place);
        if (place == "broken")
            VE_LOGE("probe", "the game fell over at %s", place.c_str());
        hands.tap({100, 100});
        return place != "unreachable";
    }
    bool isButton(const Node*) const override { return false; }
    bool isWayOut(const Node*) const override { return false; }

    std::vector<std::string> visited;
};

struct MonkeyRun {
    int code = 0;
    MonkeyReport report;
    std::vector<TouchRecord> touches;
    int backgrounds = 0, foregrounds = 0;
    bool background = false;
};

MonkeyRun runMonkey(std::uint32_t seed, long long events, MonkeyGuide* guide = nullptr)
{
    // The summary goes to stdout; a sink keeps the error lines of the failing case off the test's output.
    LogSink previous = setLogSink([](const LogRecord&) {});
    MonkeyRun run;
    {
        ProbeApp app;
        DesktopHost host(headlessSmall());
        EXPECT_TRUE(host.start(app));
        Monkey monkey(host, guide, seed);
        run.code = monkey.run(events);
        run.report = monkey.getReport();
        run.touches = app.touches;
        run.backgrounds = app.backgrounds;
        run.foregrounds = app.foregrounds;
        run.background = host.isInBackground();
    }
    setLogSink(std::move(previous));
    return run;
}

} // namespace

TEST(MonkeyTest, TheStormReachesTheGameInEveryPhaseAndASeedPlaysTheSameRunAgain)
{
    MonkeyRun run = runMonkey(11, 4000);
    EXPECT_EQ(run.code, 0);
    EXPECT_GE(run.report.events, 4000);
    EXPECT_LT(run.report.events, 4100) << "the run stops at the events asked for";
    std::set<char> phases;
    std::set<int> ids;
    for (const TouchRecord& touch : run.touches) {
        phases.insert(touch.phase);
        ids.insert(touch.id);
    }
    EXPECT_EQ(phases, (std::set<char>{'b', 'm', 'e', 'c'}));
    EXPECT_GE(ids.size(), 5u) << "several fingers";
    EXPECT_GT(run.backgrounds, 0);
    EXPECT_EQ(run.backgrounds, run.foregrounds);
    EXPECT_FALSE(run.background) << "the run ends with the app in the foreground";
    EXPECT_GT(run.report.framesByState["RecordingLayer"], 0);

    MonkeyRun again = runMonkey(11, 4000);
    EXPECT_EQ(again.report.events, run.report.events);
    EXPECT_EQ(again.report.frames, run.report.frames);
    EXPECT_EQ(again.touches.size(), run.touches.size());
    MonkeyRun other = runMonkey(12, 4000);
    EXPECT_NE(other.touches.size(), run.touches.size());
}

TEST(MonkeyTest, TheGuidesTourIsFollowedAndAnErrorOrAMissedPlaceFailsTheRun)
{
    CountingGuide guide;
    MonkeyRun run = runMonkey(5, 11000, &guide);
    ASSERT_GE(guide.visited.size(), 5u);
    EXPECT_EQ(guide.visited[0], "first");
    EXPECT_EQ(guide.visited[1], "second");
    EXPECT_EQ(guide.visited[2], "broken");
    EXPECT_EQ(guide.visited[3], "unreachable");
    EXPECT_EQ(guide.visited[4], "first");
    EXPECT_GE(run.report.missedPlaces["unreachable"], 1);
    EXPECT_EQ(run.code, Monkey::kExitFailed);
    EXPECT_GE(run.report.errors, 1);
    ASSERT_FALSE(run.report.firstErrors.empty());
    EXPECT_NE(run.report.firstErrors[0].find("the game fell over at broken"), std::string::npos);
    EXPECT_GT(run.report.framesByState["probe"], 0);
}

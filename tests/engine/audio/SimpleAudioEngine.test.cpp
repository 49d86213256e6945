/*
 * Plays generated sound files through the engine and checks the snapshots that state() gives of
 * music, effects and counters. The fixture writes the files to a temporary directory, makes it the
 * resource root and then creates the engine, in that order. Playback advances in real time on
 * another thread, so tests poll for whatever ends by itself and use long or looping sounds where
 * something must still be playing. Failures are judged by an effect id of 0 and by the number of
 * records logged under the "audio" tag.
 */
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/platform/FileUtils.h"
#include "ve/scene/SceneDump.h"

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>

using namespace ve;

namespace {

// A mono 16-bit PCM tone of the given length.
std::string wavFile(double seconds)
{
    const std::uint32_t rate = 22050;
    // The fraction is cut off: 0.05 seconds give 1102 samples, not 1102.5.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    // WAV numbers are little-endian, so the low byte goes out first whatever the byte order of the
    // host.
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&out](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus 2 bytes a sample. For 1102 samples that is 2240.
    put32(36 + samples * 2);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    // The format chunk must agree with itself: one channel of 2-byte samples gives a block of 2
    // bytes and 22050 * 2 = 44100 bytes a second.
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(samples * 2);
    // The peak of 8000 fits a signed 16-bit sample; going through int16_t first keeps the bit
    // pattern of negative values.
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
    return out;
}

// Waits for the mixer, which runs on its own thread in real time; gives up after a generous bound.
template <class F> bool eventually(F condition)
{
    // At most 500 sleeps of 10 ms, about 5 seconds. The condition is asked once more after the
    // loop, even when it has just held, so it must stay true once it is and bear being called
    // repeatedly.
    for (int i = 0; i < 500 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

// Gives each test a fresh engine and fresh file lookup. A subclass picks another audio driver by
// overriding driver(), which works because SetUp runs after construction.
class SimpleAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", driver(), 1);
        // The variable above has to be set before the engine exists, since SDL reads it when it
        // starts audio.
        m_dir.write("sound/long.wav", wavFile(4.0));
        m_dir.write("sound/blip.wav", wavFile(0.05));
        m_dir.write("sound/bad.mp3", "this is no sound at all");
        // Dropping the old instance first keeps lookups from an earlier test out of this one's
        // directory.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(m_dir.path());
        audio = SimpleAudioEngine::getInstance();
    }
    // Ends the engine while the file lookup still exists, then puts the dummy driver back so that
    // a subclass's choice does not reach later tests.
    void TearDown() override
    {
        SimpleAudioEngine::end();
        FileUtils::destroyInstance();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    virtual const char* driver() const { return "dummy"; }

    TempDir m_dir;
    SimpleAudioEngine* audio = nullptr;
};

TEST_F(SimpleAudioEngineTest, MusicPlaysLoopsReplacesAndStops)
{
    ASSERT_TRUE(audio->state().deviceOpen);
    audio->playBackgroundMusic("sound/long.wav", true);
    AudioState s = audio->state();
    EXPECT_EQ(s.musicFile, "sound/long.wav");
    EXPECT_TRUE(s.musicPlaying);
    EXPECT_TRUE(s.musicLooping);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // A non-looping short track ends by itself.
    audio->playBackgroundMusic("sound/blip.wav", false);
    // A snapshot does not follow the engine, so it is taken again after each change.
    s = audio->state();
    EXPECT_EQ(s.musicFile, "sound/blip.wav");
    EXPECT_FALSE(s.musicLooping);
    // Counts both tracks: replacing the music is a new start.
    EXPECT_EQ(s.musicStarts, 2u);
    EXPECT_TRUE(eventually([&] { return !audio->isBackgroundMusicPlaying(); }));

    audio->playBackgroundMusic("sound/long.wav", true);
    audio->stopBackgroundMusic(true);
    s = audio->state();
    // Stopping forgets the file, whereas pausing keeps it.
    EXPECT_EQ(s.musicFile, "");
    EXPECT_FALSE(s.musicPlaying);
    EXPECT_FALSE(s.musicLooping);
}

TEST_F(SimpleAudioEngineTest, PauseAndResumeKeepMusicAndEffects)
{
    audio->playBackgroundMusic("sound/long.wav", true);
    // A looping effect cannot run out between the snapshots, so it is sure to be listed in both.
    unsigned loop = audio->playEffect("sound/long.wav", true);
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    AudioState s = audio->state();
    EXPECT_FALSE(s.musicPlaying);
    EXPECT_TRUE(s.musicPaused);
    EXPECT_EQ(s.musicFile, "sound/long.wav");
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].id, loop);
    EXPECT_TRUE(s.effects[0].paused);

    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    s = audio->state();
    EXPECT_TRUE(s.musicPlaying);
    EXPECT_FALSE(s.musicPaused);
    // Resuming carries on with the same playback; a restart would make this 2.
    EXPECT_EQ(s.musicStarts, 1u);
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_FALSE(s.effects[0].paused);
}

TEST_F(SimpleAudioEngineTest, SilencedMusicKeepsItsPosition)
{
    audio->playBackgroundMusic("sound/long.wav", true);
    // Lets the track get well away from its beginning, so that a restart would show as a smaller
    // position below.
    ASSERT_TRUE(eventually([&] { return audio->state().musicPosition > 0.05; }));
    double before = audio->state().musicPosition;

    audio->setBackgroundMusicVolume(0);
    AudioState silent = audio->state();
    // Volume 0 is not a pause: the track goes on playing unheard.
    EXPECT_TRUE(silent.musicPlaying);
    EXPECT_EQ(silent.musicVolume, 0.0f);

    audio->setBackgroundMusicVolume(1);
    AudioState s = audio->state();
    EXPECT_TRUE(s.musicPlaying);
    EXPECT_EQ(s.musicVolume, 1.0f);
    EXPECT_EQ(s.musicStarts, 1u);
    EXPECT_GE(s.musicPosition, before);
}

TEST_F(SimpleAudioEngineTest, EffectsGetIdsStopOneByOneOrAllAndEndByThemselves)
{
    unsigned once = audio->playEffect("sound/long.wav");
    unsigned loop = audio->playEffect("sound/long.wav", true, 1.0f, -0.5f, 0.5f);
    // 0 is the id of an effect that could not be played, so a real one never gets it.
    EXPECT_NE(once, 0u);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    AudioState s = audio->state();
    ASSERT_EQ(s.effects.size(), 2u);
    // Effects are listed in the order they were started.
    EXPECT_EQ(s.effects[0].id, once);
    EXPECT_FALSE(s.effects[0].loop);
    EXPECT_TRUE(s.effects[1].loop);

    audio->stopEffect(once);
    s = audio->state();
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].id, loop);

    audio->stopAllEffects();
    EXPECT_TRUE(audio->state().effects.empty());

    unsigned blip = audio->playEffect("sound/blip.wav");
    EXPECT_TRUE(eventually([&] { return audio->state().effects.empty(); }));
    // Stopping an effect that has ended is harmless, also when its channel now plays another effect.
    unsigned next = audio->playEffect("sound/long.wav", true);
    audio->stopEffect(blip);
    s = audio->state();
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].id, next);
    // Started effects stay counted after they stop or end: once, loop, blip and next make 4.
    EXPECT_EQ(s.effectsStarted, 4u);
    EXPECT_EQ(s.lastEffect, "sound/long.wav");
}

TEST_F(SimpleAudioEngineTest, ManyEffectsAtOnceAllPlay)
{
    // Looping keeps the early ones alive until all 40 are counted.
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(audio->playEffect("sound/long.wav", true), 0u) << i;
    EXPECT_EQ(audio->state().effects.size(), 40u);
}

TEST_F(SimpleAudioEngineTest, UnloadingAnEffectStopsIt)
{
    audio->preloadEffect("sound/long.wav");
    audio->playEffect("sound/long.wav", true);
    // An effect from another file, which the unloading must leave alone.
    unsigned other = audio->playEffect("sound/blip.wav", true);
    audio->unloadEffect("sound/long.wav");
    AudioState s = audio->state();
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].id, other);
    // Unloading is no ban: playing the file again loads it anew.
    EXPECT_NE(audio->playEffect("sound/long.wav"), 0u);
}

// Preloading reports a missing file at once and leaves the decoding to a thread of its own, which begins when
// the director asks (once the first frame is drawn); an effect played or unloaded before its turn is decoded
// or dropped then, and an engine that ends with effects still queued frees them.
TEST_F(SimpleAudioEngineTest, PreloadedEffectsDecodeInTheBackgroundAndPlayAtAnyTime)
{
    LogCapture log;
    for (const char* file : {"sound/long.wav", "sound/blip.wav", "sound/bad.mp3", "sound/none.mp3"})
        audio->preloadEffect(file);
    // Only the missing file is reported so far. The undecodable one exists, so its fault shows up
    // when it is decoded.
    EXPECT_EQ(log.countTag("audio"), 1u);
    // Decoding has not been asked for yet, so this play has to decode the queued file itself.
    EXPECT_NE(audio->playEffect("sound/blip.wav"), 0u);

    // Asks for decoding on each poll, so repeated requests must do no harm. The second record is
    // the undecodable file, after the missing one.
    auto badReported = [&] {
        SimpleAudioEngine::decodePreloadedEffects();
        return log.countTag("audio") == 2u;
    };
    EXPECT_TRUE(eventually(badReported));
    EXPECT_NE(log.records().back().message.find("cannot decode effect file \"sound/bad.mp3\""), std::string::npos);
    EXPECT_NE(audio->playEffect("sound/long.wav", true), 0u);
    EXPECT_EQ(audio->playEffect("sound/bad.mp3"), 0u);
    // The failed decoding is remembered: playing the file returns 0 without a third record.
    EXPECT_EQ(log.countTag("audio"), 2u);

    // Unloads a playing effect, queues it again and unloads it before any new request to decode;
    // the play afterwards must still work.
    audio->unloadEffect("sound/long.wav");
    audio->preloadEffect("sound/long.wav");
    audio->unloadEffect("sound/long.wav");
    EXPECT_NE(audio->playEffect("sound/long.wav"), 0u);

    // Eight files of 4 seconds each give the decoding thread enough work that the engine is likely
    // to end with some still queued.
    for (int i = 0; i < 8; ++i) {
        std::string name = "sound/copy" + std::to_string(i) + ".wav";
        m_dir.write(name, wavFile(4.0));
        audio->preloadEffect(name.c_str());
    }
    SimpleAudioEngine::decodePreloadedEffects();
    SimpleAudioEngine::end();
    // The old pointer is dead after end(), and both the fixture and the test need the new engine.
    audio = SimpleAudioEngine::getInstance();
    EXPECT_EQ(log.countTag("audio"), 2u);
}

TEST_F(SimpleAudioEngineTest, VolumesAreClampedToZeroToOne)
{
    // 0.25 passes unchanged, -1 becomes 0 and 3 becomes 1; both volumes follow the same rule.
    struct Case {
        float given, kept;
    } cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        audio->setBackgroundMusicVolume(c.given);
        audio->setEffectsVolume(c.given);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_EQ(audio->getEffectsVolume(), c.kept) << c.given;
    }
}

TEST_F(SimpleAudioEngineTest, MissingOrBadFilesLogOnceAndPlayNothing)
{
    // Music is playing beforehand, so the checks show that a failed request also ends the previous
    // track.
    audio->playBackgroundMusic("sound/long.wav", true);
    LogCapture log;
    audio->playBackgroundMusic("sound/nomusic.mp3", true);
    AudioState s = audio->state();
    EXPECT_EQ(s.musicFile, "");
    EXPECT_FALSE(s.musicPlaying);
    EXPECT_EQ(log.countTag("audio"), 1u);

    struct Case {
        const char* file;
    } cases[] = {{"sound/none.mp3"}, {"sound/bad.mp3"}, {""}};
    for (const Case& c : cases) {
        // Starts the count afresh, so that each file must give one record for its three requests
        // together.
        log.clear();
        EXPECT_EQ(audio->playEffect(c.file), 0u);
        audio->preloadEffect(c.file);
        EXPECT_EQ(audio->playEffect(c.file, true), 0u);
        EXPECT_EQ(log.countTag("audio"), 1u) << c.file;
    }
    EXPECT_EQ(audio->playEffect(nullptr), 0u);
    audio->playBackgroundMusic("sound/bad.mp3", true);
    audio->playBackgroundMusic(nullptr, true);
    s = audio->state();
    EXPECT_EQ(s.musicFile, "");
    EXPECT_TRUE(s.effects.empty());
    // Failed plays are not counted as started.
    EXPECT_EQ(s.effectsStarted, 0u);
}

TEST_F(SimpleAudioEngineTest, DumpShowsMusicAndLoopsButNotWallClockState)
{
    EXPECT_NE(std::ranges::count(dumpSectionNames(), "sound"), 0);
    audio->playBackgroundMusic("sound/long.wav", true);
    // 0 compares exactly in the JSON below, without rounding in the way.
    audio->setBackgroundMusicVolume(0);
    audio->playEffect("sound/blip.wav");
    audio->playEffect("sound/long.wav", true);
    nlohmann::json dump = toJson(audio->state());
    // Compares the whole object, so an extra key such as the playing position, which differs from
    // run to run, would fail here.
    EXPECT_EQ(dump["music"], nlohmann::json({{"file", "sound/long.wav"},
                                             {"playing", true},
                                             {"paused", false},
                                             {"loop", true},
                                             {"volume", 0.0},
                                             {"starts", 1}}));
    // The short one-shot may or may not have ended by now, so it appears only in the started
    // count.
    EXPECT_EQ(dump["effects"]["looping"], nlohmann::json::array({"sound/long.wav"}));
    EXPECT_EQ(dump["effects"]["started"], 2);
    EXPECT_EQ(dump["effects"]["last"], "sound/long.wav");

    SimpleAudioEngine::end();
    // The section belongs to a living engine and goes away with it.
    EXPECT_EQ(std::ranges::count(dumpSectionNames(), "sound"), 0);
}

// A machine without a usable audio device: nothing is heard, but state is kept.
class SilentAudioEngineTest : public SimpleAudioEngineTest {
protected:
    const char* driver() const override { return "no-such-driver"; }
};

TEST_F(SilentAudioEngineTest, TracksStateWithoutADevice)
{
    // SetUp has already created an engine, before anything captured its log. Creating it again
    // brings the device failure into the capture.
    SimpleAudioEngine::end();
    LogCapture log;
    audio = SimpleAudioEngine::getInstance();
    AudioState s = audio->state();
    EXPECT_FALSE(s.deviceOpen);
    EXPECT_EQ(log.countTag("audio"), 1u);

    audio->playBackgroundMusic("sound/long.wav", true);
    unsigned loop = audio->playEffect("sound/long.wav", true);
    unsigned once = audio->playEffect("sound/blip.wav");
    EXPECT_EQ(audio->playEffect("sound/none.wav"), 0u);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(once, 0u);
    s = audio->state();
    EXPECT_EQ(s.musicFile, "sound/long.wav");
    EXPECT_TRUE(s.musicPlaying);
    // The one-shot has an id and is counted, but only the loop is listed as playing.
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].id, loop);
    EXPECT_EQ(s.effectsStarted, 2u);

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopAllEffects();
    EXPECT_TRUE(audio->state().effects.empty());
    // One record for the device and one for the missing file; the rest passes silently.
    EXPECT_EQ(log.countTag("audio"), 2u);
}

} // namespace

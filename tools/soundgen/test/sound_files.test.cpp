// Decodes every generated MP3 the way the game's mixer does (libmpg123, gapless) and checks what a player would
// hear: every name present, exact lengths, no clipping, matched loudness, clean loop points, silent edges.
#include <mpg123.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog.hpp"
#include "loudness.hpp"
#include "mp3.hpp"

namespace fs = std::filesystem;
using namespace velmora::soundgen;

namespace velmora::soundgen {
// Test names and failure messages show the file name, not the bytes of the recipe.
void PrintTo(const SoundRecipe& recipe, std::ostream* os)
{
    *os << recipe.name;
}
} // namespace velmora::soundgen

namespace {

// Set by main() from the command line before the tests run; the tests read the MP3 files from
// here.
fs::path gSoundDir;

// Lets unique_ptr release the decoder on each return path of decode(), closing the stream before
// deleting the handle.
struct HandleCloser {
    void operator()(mpg123_handle* h) const
    {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

// Returns the whole file as interleaved float samples, or nullopt if the handle, the opening, the
// format or a read fails.
std::optional<Audio> decode(const fs::path& path)
{
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> mh(mpg123_new(nullptr, &err));
    if (!mh) {
        return std::nullopt;
    }
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clearing the format list first leaves 32-bit float at kSampleRate as the only output, which
    // the cast in the read loop relies on. Mono and stereo are both allowed, so the file's own
    // channel count comes through for the tests to check.
    mpg123_format_none(mh.get());
    mpg123_format(mh.get(), kSampleRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh.get(), path.c_str()) != MPG123_OK) {
        return std::nullopt;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mh.get(), &rate, &channels, &encoding) != MPG123_OK || rate != kSampleRate) {
        return std::nullopt;
    }
    Audio audio{channels, {}};
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        size_t done = 0;
        // The size passed in and the count in done are bytes, not samples: a full buffer of 65536
        // bytes holds 16384 floats.
        const int r = mpg123_read(mh.get(), buffer.data(), buffer.size(), &done);
        const auto* f = reinterpret_cast<const float*>(buffer.data());
        // Samples are appended before r is examined, because the call that reports the end can
        // still deliver data.
        audio.samples.insert(audio.samples.end(), f, f + done / sizeof(float));
        if (r == MPG123_DONE) {
            return audio;
        }
        // A format notice is not a failure, so reading goes on after it.
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            return std::nullopt;
        }
    }
}

// Picks one channel out of the interleaved samples: in stereo, frame 3 of channel 1 is sample 3 *
// 2 + 1 = 7. The channel index must be below a.channels.
std::vector<float> channel(const Audio& a, int c)
{
    std::vector<float> out(a.frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = a.samples[i * static_cast<std::size_t>(a.channels) + static_cast<std::size_t>(c)];
    }
    return out;
}

/// Second difference at frame i of a loop, reading round the end: how far the sample leaves the line of the two
/// before it. A click is a sample far off that line.
double bend(const std::vector<float>& x, std::size_t i)
{
    const std::size_t n = x.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero. Frame 0 is
    // compared with frames n - 1 and n - 2, so x needs at least two samples.
    return std::fabs(x[i % n] - 2.0 * x[(i + n - 1) % n] + x[(i + n - 2) % n]);
}

// Takes one recipe as its parameter, so each TEST_P below runs once for each sound in the
// catalogue.
class EachSound : public testing::TestWithParam<SoundRecipe> {};

// Becomes the suffix of the test name. GoogleTest accepts only letters, digits and underscores
// there and needs the names to be unique, which binds the recipe names too.
std::string nameOf(const testing::TestParamInfo<SoundRecipe>& info)
{
    return std::string(info.param.name);
}

} // namespace

// Looking up each listed name catches missing or misfiled sounds, and the size comparison at the
// end catches extra ones. A sound added to the catalogue therefore needs an entry here as well.
TEST(SoundCatalogue, HoldsExactlyTheFilesTheGameNames)
{
    struct Expected {
        const char* name;
        SoundKind kind;
    };
    using enum SoundKind;
    const Expected expected[] = {
        {"main_bgmusic", Music},
        {"turkey_bgmusic", Music},
        {"pai_bgmusic", Music},
        {"cate_bgmusic", Music},
        {"juice_bgmusic", Music},
        {"eat_bgmusic", Music},
        {"drink", LoopEffect},
        {"duzui01", Effect},
        {"duzui02", Effect},
        {"duzui03", Effect},
        {"gaizi", Effect},
        {"juiceliuchu", Effect},
        {"kaoxiang_countdown", Effect},
        {"kaoxiang_done", Effect},
        {"kaoxiang_ningkai", Effect},
        {"kaoxiang_work", LoopEffect},
        {"longtou", Effect},
        {"paishou", Effect},
        {"shutter", Effect},
        {"pourout", LoopEffect},
        {"power", Effect},
        {"putdown", Effect},
        {"smile01", Effect},
        {"smile02", Effect},
        {"smile03", Effect},
        {"sugar", LoopEffect},
        {"xuanzhuan", LoopEffect},
        {"eat", Effect},
        {"huanaiyousi", LoopEffect},
        {"jinaiyou", Effect},
        {"turkey_chaocai", LoopEffect},
        {"turkey_hujiaofen", Effect},
        {"turkey_power", Effect},
        {"turkey_work", LoopEffect},
        {"children01_ani01", Effect},
        {"children01_ani02", Effect},
        {"children02_ani01", Effect},
        {"children02_ani02", Effect},
        {"children03_ani01", Effect},
        {"children03_ani02", Effect},
    };
    for (const Expected& e : expected) {
        const SoundRecipe* r = findSound(e.name);
        // Ends the test on a missing name, since the next line dereferences the pointer.
        ASSERT_NE(r, nullptr) << e.name;
        EXPECT_EQ(r->kind, e.kind) << e.name;
    }
    EXPECT_EQ(soundCatalog().size(), std::size(expected));
}

TEST_P(EachSound, DecodesToItsLengthAtItsLoudnessWithoutClipping)
{
    const SoundRecipe& r = GetParam();
    const auto audio = decode(gSoundDir / (std::string(r.name) + ".mp3"));
    ASSERT_TRUE(audio.has_value()) << "cannot decode " << r.name;
    EXPECT_EQ(audio->channels, r.kind == SoundKind::Music ? 2 : 1);
    // Exactly the synthesised length: the encoder delay and padding were trimmed, so a loop has no gap.
    EXPECT_EQ(audio->frames(), recipeFrames(r));
    const double seconds = audio->seconds();
    // Each kind has its own allowed range in seconds; the music range fits, for example, the table
    // tune's 48 beats at 96 bpm, which last 30 seconds.
    switch (r.kind) {
    case SoundKind::Effect: EXPECT_TRUE(seconds >= 0.1 && seconds <= 2.0) << seconds; break;
    case SoundKind::LoopEffect: EXPECT_TRUE(seconds >= 1.0 && seconds <= 2.0) << seconds; break;
    case SoundKind::Music: EXPECT_TRUE(seconds >= 20.0 && seconds <= 40.0) << seconds; break;
    }
    // Measured on the decoded samples, because lossy coding can push peaks above those of the
    // synthesised sound.
    EXPECT_LT(peak(*audio), 0.99);
    const double target = r.kind == SoundKind::Music ? kMusicLoudness : kEffectLoudness;
    // Compared in decibels, so the tolerance is a ratio: 1 dB either way is roughly 12 percent in
    // amplitude.
    EXPECT_NEAR(toDecibels(gatedRms(*audio)), toDecibels(target), 1.0);
}

TEST_P(EachSound, LoopsJoinWithoutAClickAndOneShotsStartAndEndInSilence)
{
    const SoundRecipe& r = GetParam();
    const auto audio = decode(gSoundDir / (std::string(r.name) + ".mp3"));
    ASSERT_TRUE(audio.has_value()) << "cannot decode " << r.name;
    ASSERT_GT(audio->frames(), 1000u);
    for (int c = 0; c < audio->channels; ++c) {
        const std::vector<float> x = channel(*audio, c);
        if (loops(r.kind)) {
            std::vector<double> bends;
            // Starts at 2 so that no bend in the reference set reads across the loop point.
            for (std::size_t i = 2; i < x.size(); ++i) {
                bends.push_back(bend(x, i));
            }
            // Places the 99.9th percentile without a full sort: of 95998 bends it is the one at
            // index 95902, with about a hundred rougher ones above it. Taking a percentile instead
            // of the maximum keeps a few extreme moments from loosening the limit.
            std::nth_element(bends.begin(), bends.begin() + bends.size() * 999 / 1000, bends.end());
            // Coding noise makes the loop point as rough as the rough moments elsewhere, no rougher; a click or
            // an untrimmed gap is many times that.
            const double usual = bends[bends.size() * 999 / 1000];
            // Frames 0 and 1 are the two whose bend spans the seam: the first reads the last two
            // samples, the second only the last one.
            EXPECT_LE(std::max(bend(x, 0), bend(x, 1)), 1.5 * usual) << "channel " << c;
        } else {
            // Largest absolute sample in the frames from `from` up to but not including `to`.
            const auto edge = [&x](std::size_t from, std::size_t to) {
                double m = 0.0;
                for (std::size_t i = from; i < to; ++i) {
                    m = std::max(m, static_cast<double>(std::fabs(x[i])));
                }
                return m;
            };
            // Only the faint pre-echo of the coder comes before the sound opens.
            EXPECT_LT(edge(0, framesFor(0.001)), 0.1 * peak(*audio)) << "starts with a jump";
            // The end is held to a fixed level over its last 5 ms, whereas the start is judged
            // against the sound's own peak over 1 ms.
            EXPECT_LT(edge(x.size() - framesFor(0.005), x.size()), 0.01) << "stops before it has died away";
        }
    }
}

// The parameters come straight from the catalogue, so a new recipe gets both tests without any
// change here.
INSTANTIATE_TEST_SUITE_P(SoundFiles, EachSound, testing::ValuesIn(soundCatalog()), nameOf);

// Renders and encodes a sample of sounds covering all three kinds, then compares them with the
// files byte for byte. This holds only if rendering and encoding are deterministic and the files
// came from the same recipes and encoder. A file that cannot be read yields no bytes and fails the
// comparison.
TEST(SoundFiles, RegeneratingGivesTheSameBytes)
{
    for (const char* name : {"putdown", "turkey_chaocai", "smile02", "cate_bgmusic"}) {
        const SoundRecipe* r = findSound(name);
        ASSERT_NE(r, nullptr) << name;
        std::ifstream in(gSoundDir / (std::string(name) + ".mp3"), std::ios::binary);
        const std::vector<unsigned char> onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(encodeMp3(renderSound(*r), loops(r->kind)), onDisk) << name;
    }
}

int main(int argc, char** argv)
{
    // Has to come before the argument check: it removes GoogleTest's own flags from argv, so the
    // count then covers just the program name and the sound directory.
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOUND_DIR\n", argv[0]);
        return 2;
    }
    gSoundDir = argv[1];
    return RUN_ALL_TESTS();
}

// velmora_soundgen OUT_DIR [STAMP]: synthesises every sound of the game into OUT_DIR as MP3 files and prints
// the length, peak and loudness of each; touches STAMP when all went well.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "catalog.hpp"
#include "loudness.hpp"
#include "mp3.hpp"

namespace fs = std::filesystem;
using namespace velmora::soundgen;

namespace {

// Outcome of one sound. `written` is false both for an unchanged file and for a failure, so
// `error` has to be checked first.
struct Result {
    std::string error;
    double seconds = 0.0;
    double peakDb = 0.0;
    double loudnessDb = 0.0;
    std::size_t bytes = 0;
    bool written = false;
};

std::vector<unsigned char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes through a temporary file so a reader never sees half a file; leaves an identical file untouched so
/// its timestamp keeps saying nothing changed.
bool writeIfChanged(const fs::path& path, const std::vector<unsigned char>& bytes, std::string& error)
{
    if (fs::exists(path) && readFile(path) == bytes) {
        return false;
    }
    // The temporary file sits beside its target, so the rename stays inside one directory.
    const fs::path temp = path.string() + ".part";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + ": " + ec.message();
    }
    // False covers a failed rename as well as identical content; the caller tells them apart by
    // `error`.
    return !ec;
}

// Renders, encodes, measures and stores one sound. Exceptions end up in `error`, because one that
// escaped from a worker thread would terminate the whole program. The levels are taken from the
// audio before encoding, not from the decoded MP3.
Result make(const SoundRecipe& recipe, const fs::path& dir)
{
    Result r;
    try {
        const Audio audio = renderSound(recipe);
        const std::vector<unsigned char> mp3 = encodeMp3(audio, loops(recipe.kind));
        if (mp3.empty()) {
            r.error = "MP3 encoding failed";
            return r;
        }
        r.seconds = audio.seconds();
        r.peakDb = toDecibels(peak(audio));
        r.loudnessDb = toDecibels(gatedRms(audio));
        r.bytes = mp3.size();
        r.written = writeIfChanged(dir / (std::string(recipe.name) + ".mp3"), mp3, r.error);
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

const char* kindName(SoundKind kind)
{
    switch (kind) {
    case SoundKind::Effect: return "effect";
    case SoundKind::LoopEffect: return "loop";
    case SoundKind::Music: return "music";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    // Wrong usage exits with 2, while failures during the work exit with 1.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR [STAMP]\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    const auto& catalog = soundCatalog();
    // One slot per catalog entry, sized before the threads start so that no slot moves while they
    // write.
    std::vector<Result> results(catalog.size());
    // The long tunes go first so the short effects fill in around them.
    std::vector<std::size_t> order(catalog.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Only the indices are sorted. The catalog and the results keep their own order, and entries
    // of equal length stay in catalog order.
    std::stable_sort(order.begin(), order.end(),
                     [&catalog](std::size_t a, std::size_t b) { return catalog[a].seconds > catalog[b].seconds; });

    prepareMp3Encoder();
    std::atomic<std::size_t> next{0};
    // hardware_concurrency() may return 0 when the count is unknown; the clamp still gives one
    // worker.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    {
        // The destructor of each jthread joins it, so leaving this block waits for all the work,
        // and the results can be read afterwards without a lock.
        std::vector<std::jthread> pool;
        for (unsigned w = 0; w < workers; ++w) {
            pool.emplace_back([&] {
                // The atomic increment hands each position to one worker only, so no two threads
                // write the same result. With three sounds the workers draw 0, 1 and 2, and any
                // draw of 3 or more ends that worker's loop.
                for (std::size_t k = next++; k < order.size(); k = next++) {
                    results[order[k]] = make(catalog[order[k]], dir);
                }
            });
        }
    }

    int failures = 0;
    std::printf("%-20s %-6s %8s %8s %9s %8s\n", "file", "kind", "seconds", "peak dB", "level dB", "bytes");
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const Result& r = results[i];
        if (!r.error.empty()) {
            // The name is printed by length and pointer, so it needs no terminating zero.
            std::fprintf(stderr, "soundgen: %.*s: %s\n", static_cast<int>(catalog[i].name.size()),
                         catalog[i].name.data(), r.error.c_str());
            ++failures;
            continue;
        }
        std::printf("%-20.*s %-6s %8.3f %8.2f %9.2f %8zu%s\n", static_cast<int>(catalog[i].name.size()),
                    catalog[i].name.data(), kindName(catalog[i].kind), r.seconds, r.peakDb, r.loudnessDb, r.bytes,
                    r.written ? "" : " (unchanged)");
    }
    // One failed sound does not stop the others, but it leaves STAMP as it was.
    if (failures > 0) {
        return 1;
    }
    if (argc == 3) {
        std::ofstream stamp(argv[2], std::ios::trunc);
        stamp << catalog.size() << " sounds\n";
    }
    return 0;
}

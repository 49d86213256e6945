/*
 * Encodes float audio to a complete MP3 stream in memory with LAME. A loop is first extended with
 * its own surroundings, then the samples go through the encoder in chunks, the encoder is flushed,
 * and the finished tag is written over the placeholder at the front. For a loop, the tag is
 * patched before that so that decoders trim the extra context too. The order matters, since the
 * tag's totals and padding are settled only after the flush. Any failure gives an empty vector.
 */
#include "mp3.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace velmora::soundgen {

namespace {
// Lets the smart pointer close the encoder on every early return.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

// V4 keeps sizes small for a game while the tunes stay clean; the effects come out far smaller, being mono.
constexpr float kVbrQuality = 4.0f;
constexpr std::size_t kChunkFrames = 8192;
// Context coded around a loop: two granule pairs before, one after. Delay and padding are 12-bit fields.
constexpr std::size_t kLoopLead = 2304;
constexpr std::size_t kLoopTail = 1152;
constexpr int kFieldMax = 4095;

/// CRC-16 (polynomial 0x8005, reflected) as used for the LAME tag.
std::uint16_t crc16(const unsigned char* data, std::size_t size)
{
    // 0xA001 is 0x8005 with its bits reversed, which suits shifting out the lowest bit first.
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                                  : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

/// The loop with `lead` frames of its end in front and `tail` frames of its start behind.
std::vector<float> wrapped(const Audio& audio, std::size_t lead, std::size_t tail)
{
    const std::size_t frames = audio.frames();
    const auto channels = static_cast<std::size_t>(audio.channels);
    std::vector<float> out;
    out.reserve((frames + lead + tail) * channels);
    for (std::size_t k = 0; k < frames + lead + tail; ++k) {
        // Adding enough whole loops before subtracting `lead` keeps the unsigned value from
        // wrapping below zero, even if the loop is shorter than the lead. With 1000 frames and a
        // lead of 2304, k = 0 gives (3000 - 2304) % 1000 = 696, and k = 2304 gives frame 0.
        // `frames` must not be zero.
        const std::size_t src = (k + frames * (lead / frames + 1) - lead) % frames;
        out.insert(out.end(), audio.samples.begin() + static_cast<std::ptrdiff_t>(src * channels),
                   audio.samples.begin() + static_cast<std::ptrdiff_t>((src + 1) * channels));
    }
    return out;
}

/// Moves the tag's encoder delay and padding by the given amounts and re-seals the tag's CRC.
bool widenGapless(unsigned char* frame, std::size_t size, int delay, int padding, int moreDelay, int morePadding)
{
    for (std::size_t at = 0; at + 36 <= size; ++at) {
        if (std::memcmp(frame + at, "LAME", 4) != 0) {
            continue;
        }
        unsigned char* field = frame + at + 21;
        // Three bytes hold two 12-bit numbers, delay first, with the middle byte shared. A new
        // delay of 2880 (0xB40) and padding of 2152 (0x868) are stored as B4 08 68.
        const int oldDelay = (field[0] << 4) | (field[1] >> 4);
        const int oldPadding = ((field[1] & 0x0F) << 8) | field[2];
        const int newDelay = oldDelay + moreDelay;
        const int newPadding = oldPadding + morePadding;
        // The old values must match what the encoder reports, which confirms that these bytes are
        // the right field. A sum above 12 bits would spill into its neighbour, so it is refused
        // before anything is changed.
        if (oldDelay != delay || oldPadding != padding || newDelay > kFieldMax || newPadding > kFieldMax) {
            return false;
        }
        field[0] = static_cast<unsigned char>(newDelay >> 4);
        field[1] = static_cast<unsigned char>(((newDelay & 0x0F) << 4) | (newPadding >> 8));
        field[2] = static_cast<unsigned char>(newPadding & 0xFF);
        // The checksum covers everything before it, including the three bytes just changed, so it
        // has to be computed last. It is stored high byte first.
        const std::uint16_t crc = crc16(frame, at + 34);
        frame[at + 34] = static_cast<unsigned char>(crc >> 8);
        frame[at + 35] = static_cast<unsigned char>(crc & 0xFF);
        return true;
    }
    return false;
}
} // namespace

void prepareMp3Encoder()
{
    // This encoder is set up only for its side effects and closed on return.
    Lame warmUp(lame_init());
    if (warmUp) {
        lame_set_num_channels(warmUp.get(), 1);
        lame_set_in_samplerate(warmUp.get(), kSampleRate);
        lame_init_params(warmUp.get());
    }
}

std::vector<unsigned char> encodeMp3(const Audio& audio, bool loop)
{
    // Rejecting empty audio here also protects the modulo in `wrapped`.
    if ((audio.channels != 1 && audio.channels != 2) || audio.frames() == 0) {
        return {};
    }
    Lame lame(lame_init());
    if (!lame) {
        return {};
    }
    lame_global_flags* gf = lame.get();
    lame_set_num_channels(gf, audio.channels);
    lame_set_in_samplerate(gf, kSampleRate);
    // Left unset, LAME may pick a lower output rate; the lead and tail are counted in frames at
    // this rate.
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_mode(gf, audio.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(gf, vbr_default);
    lame_set_VBR_quality(gf, kVbrQuality);
    lame_set_bWriteVbrTag(gf, 1);
    // An automatic ID3 tag would come first in the stream and displace the tag frame, which is
    // expected at offset zero.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        return {};
    }

    const std::size_t lead = loop ? kLoopLead : 0;
    const std::size_t tail = loop ? kLoopTail : 0;
    const std::vector<float> fed = loop ? wrapped(audio, lead, tail) : audio.samples;
    std::vector<unsigned char> out;
    // LAME's worst case for one call is 1.25 bytes per frame plus 7200, here 17440 bytes.
    std::vector<unsigned char> chunk(kChunkFrames * 5 / 4 + 7200);
    const std::size_t frames = fed.size() / static_cast<std::size_t>(audio.channels);
    for (std::size_t start = 0; start < frames; start += kChunkFrames) {
        const auto count = static_cast<int>(std::min(kChunkFrames, frames - start));
        const float* pcm = fed.data() + start * static_cast<std::size_t>(audio.channels);
        // Mono passes the same pointer for both channels.
        const int written =
            audio.channels == 2
                ? lame_encode_buffer_interleaved_ieee_float(gf, pcm, count, chunk.data(),
                                                            static_cast<int>(chunk.size()))
                : lame_encode_buffer_ieee_float(gf, pcm, pcm, count, chunk.data(), static_cast<int>(chunk.size()));
        if (written < 0) {
            return {};
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + written);
    }
    const int flushed = lame_encode_flush(gf, chunk.data(), static_cast<int>(chunk.size()));
    if (flushed < 0) {
        return {};
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + flushed);

    // The stream opens with an empty tag frame of the final tag's size; fill it now that the totals are known.
    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize == 0 || tagSize > out.size()) {
        return {};
    }
    if (loop && !widenGapless(tag, tagSize, lame_get_encoder_delay(gf), lame_get_encoder_padding(gf),
                              static_cast<int>(lead), static_cast<int>(tail))) {
        return {};
    }
    // Overwriting a placeholder of equal size leaves the audio frames where they are.
    std::memcpy(out.data(), tag, tagSize);
    return out;
}

} // namespace velmora::soundgen

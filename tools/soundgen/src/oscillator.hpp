// Oscillators. Saw and square are band-limited with PolyBLEP so high notes do not alias into harsh whistles.
#pragma once

#include <cmath>
#include <numbers>

#include "audio.hpp"

namespace velmora::soundgen {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double midiToHz(double midi)
{
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

enum class Wave { Sine, Triangle, Saw, Square };

namespace detail {
inline double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace detail

/// A phase-accumulating oscillator; the frequency may change every sample (vibrato, glides).
class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}

    float next(double hz)
    {
        const double dt = std::fabs(hz) / kSampleRate;
        double v = 0.0;
        switch (wave_) {
        case Wave::Sine: v = std::sin(kTwoPi * phase_); break;
        case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(phase_ - 0.5); break;
        case Wave::Saw: v = 2.0 * phase_ - 1.0 - detail::polyBlep(phase_, dt); break;
        case Wave::Square: {
            double t2 = phase_ + 0.5;
            t2 -= std::floor(t2);
            v = (phase_ < 0.5 ? 1.0 : -1.0) + detail::polyBlep(phase_, dt) - detail::polyBlep(t2, dt);
            break;
        }
        }
        phase_ += dt;
        phase_ -= std::floor(phase_);
        return static_cast<float>(v);
    }

private:
    Wave wave_;
    double phase_;
};

} // namespace velmora::soundgen

// Filters: a one-pole smoother and a state-variable filter that stays stable while its cutoff sweeps.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio.hpp"

namespace velmora::soundgen {

class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000.0) { setCutoff(cutoffHz); }
    void setCutoff(double hz) { a_ = 1.0 - std::exp(-2.0 * std::numbers::pi * hz / kSampleRate); }
    float lowpass(float x)
    {
        z_ += a_ * (x - z_);
        return static_cast<float>(z_);
    }
    float highpass(float x) { return x - lowpass(x); }

private:
    double a_ = 0.0;
    double z_ = 0.0;
};

/// Topology-preserving state-variable filter (trapezoidal integrators).
class Svf {
public:
    struct Out {
        float low;
        float band;
        float high;
        /// Band-pass scaled to unit gain at the centre frequency.
        float peak;
    };

    Svf() { set(1000.0, 0.7); }
    Svf(double hz, double q) { set(hz, q); }

    void set(double hz, double q)
    {
        hz = std::clamp(hz, 10.0, 0.45 * kSampleRate);
        g_ = std::tan(std::numbers::pi * hz / kSampleRate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }

    Out process(float x)
    {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2),
                static_cast<float>(k_ * v1)};
    }

private:
    double g_ = 0.0, k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

/// Runs a stateful per-sample process over a loop twice and keeps the second pass: the state at the end of the
/// loop is then the state its start was computed with, so the loop point carries no jump.
template <class Step> void processLoop(Mono& buffer, Step&& step)
{
    for (float x : buffer) {
        static_cast<void>(step(x));
    }
    for (float& x : buffer) {
        x = step(x);
    }
}

} // namespace velmora::soundgen

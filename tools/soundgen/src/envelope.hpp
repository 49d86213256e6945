// Amplitude envelopes, written as functions of time so a note can be rendered in any order.
#pragma once

#include <algorithm>
#include <cmath>

namespace velmora::soundgen {

struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;
};

/// Level of `env` at time `t` for a key held `gate` seconds; zero after the release.
inline double adsrAt(const Adsr& env, double t, double gate)
{
    const auto held = [&env](double u) {
        if (u < env.attack) {
            return u / env.attack;
        }
        const double d = (u - env.attack) / std::max(env.decay, 1e-6);
        return d >= 1.0 ? env.sustain : env.sustain + (1.0 - env.sustain) * (1.0 - d) * (1.0 - d);
    };
    if (t < 0.0) {
        return 0.0;
    }
    if (t < gate) {
        return held(t);
    }
    const double r = (t - gate) / std::max(env.release, 1e-6);
    return r >= 1.0 ? 0.0 : held(gate) * (1.0 - r) * (1.0 - r);
}

/// A struck sound: a short linear rise, then an exponential fall with time constant `tau`.
inline double strike(double t, double attack, double tau)
{
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

/// A smooth bump from 0 up to 1 and back to 0 across [start, start + length].
inline double bump(double t, double start, double length)
{
    const double u = (t - start) / length;
    if (u <= 0.0 || u >= 1.0) {
        return 0.0;
    }
    return 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * u);
}

} // namespace velmora::soundgen

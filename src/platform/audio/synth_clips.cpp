// SynthClips: each effect is a few lines of additive synthesis and filtered noise.
#include "platform/audio/synth_clips.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

namespace platform {

namespace {

// Builds the effects once as sample arrays and later finds them by a loosely written name. Each
// recipe is a function of time in seconds that make() samples in order, fades at the end and
// scales to a common peak, so the amplitudes in a recipe matter only relative to each other. Noise
// starts from the same seed for each clip. Lookup reduces the name to a plain form, maps synonyms
// and compares the result with the clip names.
constexpr float kTau = 6.2831853f;

// A tiny deterministic noise source, so every run sounds the same.
struct Noise {
    // Must not be 0: the shifts below would keep it there and the output would stay at -1.
    std::uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit range onto -1 to 1: 0x40000000 gives -0.5 and 0x80000000 gives 0.
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// A linear rise multiplied by an exponential fall that is down to about 37% after `decay` seconds.
// An attack of 0 starts at full level, and a negative time is silent, which lets a recipe delay a
// note by passing t minus its start.
float env(float t, float attack, float decay) {
    if (t < 0) return 0;
    const float a = attack > 0 ? std::min(t / attack, 1.f) : 1.f;
    return a * std::exp(-t / decay);
}

AudioClip make(const char* name, int rate, float seconds,
               const std::function<float(float, Noise&)>& f) {
    AudioClip c;
    c.name = name;
    c.sampleRate = rate;
    const auto n = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    c.samples.resize(n);
    // One generator serves the whole clip, and the samples are made in order, since noise and
    // filters carry state from one to the next.
    Noise noise;
    for (std::size_t i = 0; i < n; ++i)
        c.samples[i] = f(static_cast<float>(i) / static_cast<float>(rate), noise);
    // Fade the last few milliseconds so no clip ends in a click, then bring the peak to 0.7.
    const std::size_t fade = std::min<std::size_t>(n, static_cast<std::size_t>(rate / 200));
    // At 48000 Hz this covers 240 samples, or 5 ms, counted back from the last one, which becomes
    // 0.
    for (std::size_t i = 0; i < fade; ++i)
        c.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    float peak = 0;
    for (float s : c.samples) peak = std::max(peak, std::abs(s));
    // A silent clip stays as it is instead of being divided by 0.
    if (peak > 0)
        for (float& s : c.samples) s *= 0.7f / peak;
    return c;
}

// A one-pole low-pass kept across samples of one clip.
struct LowPass {
    float y = 0;
    // Moves y the fraction k of the way to x: from 0 towards 1 with k = 0.25 it gives 0.25, then
    // 0.4375. A smaller k sounds duller.
    float operator()(float x, float k) { return y += (x - y) * k; }
};

// The first three odd harmonics of a square wave, which sound softer than hard edges.
float square(float phase) {
    return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
}

// The overtones are not whole multiples of the base, which makes it metallic. Their own decay
// comes on top of the shared envelope, so they die away first.
float bell(float t, float freq, float decay) {
    return (std::sin(kTau * freq * t) +
            0.4f * std::sin(kTau * freq * 2.76f * t) * std::exp(-t / (decay * 0.4f)) +
            0.2f * std::sin(kTau * freq * 5.4f * t) * std::exp(-t / (decay * 0.2f))) *
           env(t, 0.002f, decay);
}

// One sound a weapon kind, so that a player hears which soldier fires: blades swish, guns crack
// with a body that deepens with the calibre, the rocket roars off and the plasma gun zaps.
void addWeaponShots(std::vector<AudioClip>& out, int r) {
    {
        LowPass lo, hi;
        out.push_back(make("knife", r, 0.14f, [lo, hi](float t, Noise& n) mutable {
            // A quick swish: noise in a high band, swelling and gone.
            const float x = n.next();
            const float band = lo(x, 0.5f) - hi(x, 0.12f);
            return band * std::sin(kTau * 0.5f * t / 0.14f) * std::sin(kTau * 0.5f * t / 0.14f);
        }));
    }
    {
        LowPass lo, hi;
        out.push_back(make("axe", r, 0.26f, [lo, hi](float t, Noise& n) mutable {
            // A heavier whoosh, lower and longer, ending in a dull chop.
            const float x = n.next();
            const float band = lo(x, 0.2f) - hi(x, 0.04f);
            const float swell = std::sin(kTau * 0.5f * std::min(t / 0.2f, 1.f));
            return 1.6f * band * swell * swell +
                   0.5f * std::sin(kTau * 140 * t) * env(t - 0.18f, 0.002f, 0.03f);
        }));
    }
    // The guns: a noise crack and a falling tone; a gun is its calibre's pitch and its tail.
    struct Gun {
        const char* name;
        float seconds, body, crackDecay, bodyDecay, noiseTone;
    };
    const Gun guns[] = {
        {"pistol", 0.2f, 160, 0.018f, 0.045f, 0.35f},
        {"shotgun", 0.45f, 70, 0.06f, 0.11f, 0.12f},
        {"smg", 0.12f, 220, 0.012f, 0.03f, 0.45f},
        {"rifle", 0.38f, 110, 0.025f, 0.07f, 0.25f},
    };
    for (const Gun& g : guns) {
        LowPass lp;
        out.push_back(make(g.name, r, g.seconds, [lp, g](float t, Noise& n) mutable {
            const float phase = kTau * (g.body * t + g.body * 0.03f * (1 - std::exp(-t / 0.03f)));
            return lp(n.next(), g.noiseTone) * 2.5f * env(t, 0.0005f, g.crackDecay) +
                   std::sin(phase) * env(t, 0.001f, g.bodyDecay);
        }));
    }
    {
        LowPass lp, rumble;
        out.push_back(make("rocket", r, 0.7f, [lp, rumble](float t, Noise& n) mutable {
            // Ignition, then the motor's hiss fading as it flies off.
            const float x = n.next();
            return lp(x, 0.1f) * 2 * env(t, 0.05f, 0.3f) +
                   rumble(x, 0.02f) * 6 * env(t, 0.01f, 0.15f);
        }));
    }
    out.push_back(make("plasma", r, 0.3f, [](float t, Noise&) {
        // A zap: a bright tone sweeping down, with a shimmer on top.
        const float phase = kTau * (320 * t + 1500 * 0.06f * (1 - std::exp(-t / 0.06f)));
        return (square(phase) + 0.3f * std::sin(2.01f * phase)) * env(t, 0.002f, 0.09f);
    }));
}

std::vector<AudioClip> synthesize(int r) {
    std::vector<AudioClip> out;
    out.push_back(make("pop", r, 0.14f, [](float t, Noise& n) {
        // A falling blip: the frequency glides down as the bubble closes.
        const float phase = kTau * (300 * t + 600 * 0.025f * (1 - std::exp(-t / 0.025f)));
        return std::sin(phase) * env(t, 0.002f, 0.035f) + 0.3f * n.next() * env(t, 0, 0.003f);
    }));
    out.push_back(make("merge", r, 0.75f, [](float t, Noise&) {
        return bell(t, 1318.5f, 0.25f) * 0.6f + bell(t - 0.09f, 1760, 0.35f) +
               bell(t - 0.09f, 2637, 0.2f) * 0.3f;
    }));
    {
        LowPass lp;
        out.push_back(make("hit", r, 0.2f, [lp](float t, Noise& n) mutable {
            const float phase = kTau * (55 * t + 80 * 0.04f * (1 - std::exp(-t / 0.04f)));
            return std::sin(phase) * env(t, 0.001f, 0.06f) +
                   0.8f * lp(n.next(), 0.15f) * env(t, 0, 0.025f);
        }));
    }
    out.push_back(make("glass", r, 0.6f, [](float t, Noise& n) {
        float s = 0;
        const float partials[] = {2793, 4186, 5587, 7040};
        for (int i = 0; i < 4; ++i)
            s += std::sin(kTau * partials[i] * t) *
                 env(t, 0.001f, 0.22f / static_cast<float>(i + 1));
        return s + 0.4f * n.next() * env(t, 0, 0.004f);
    }));
    {
        LowPass lp, lp2;
        out.push_back(make("stone", r, 0.35f, [lp, lp2](float t, Noise& n) mutable {
            const float grit = lp2(lp(n.next(), 0.08f), 0.3f) * 3;
            return grit * env(t, 0.002f, 0.07f) +
                   0.5f * std::sin(kTau * 85 * t) * env(t, 0.002f, 0.05f);
        }));
    }
    {
        LowPass lp;
        out.push_back(make("wood", r, 0.18f, [lp](float t, Noise& n) mutable {
            return std::sin(kTau * 520 * t) * env(t, 0.001f, 0.03f) +
                   0.5f * std::sin(kTau * 1230 * t) * env(t, 0.001f, 0.015f) +
                   0.4f * (n.next() - lp(n.next(), 0.2f)) * env(t, 0, 0.006f);
        }));
    }
    out.push_back(make("win", r, 1.4f, [](float t, Noise&) {
        // C5 E5 G5, then a held C6 with a little vibrato.
        const float notes[] = {523.25f, 659.25f, 783.99f};
        float s = 0;
        for (int i = 0; i < 3; ++i) {
            const float start = 0.13f * static_cast<float>(i);
            const float u = t - start;
            if (u >= 0 && u < 0.16f) s += square(kTau * notes[i] * u) * env(u, 0.005f, 0.12f);
        }
        const float u = t - 0.39f;
        if (u >= 0) {
            const float vib = 1 + 0.006f * std::sin(kTau * 5.5f * u);
            s += (square(kTau * 1046.5f * vib * u) * 0.8f + std::sin(kTau * 523.25f * u) * 0.4f) *
                 env(u, 0.01f, 0.45f);
        }
        return s;
    }));
    out.push_back(make("button", r, 0.06f, [](float t, Noise& n) {
        return std::sin(kTau * 1500 * t) * env(t, 0.0005f, 0.008f) +
               0.3f * n.next() * env(t, 0, 0.002f);
    }));
    {
        LowPass lp;
        out.push_back(make("eat", r, 0.3f, [lp](float t, Noise& n) mutable {
            // Two chomps: filtered noise bursts with a low body.
            float s = 0;
            for (float start : {0.0f, 0.13f}) {
                const float u = t - start;
                if (u >= 0)
                    s += (lp(n.next(), 0.25f) * 2 + std::sin(kTau * 180 * u) * 0.5f) *
                         env(u, 0.004f, 0.04f);
            }
            return s;
        }));
    }
    out.push_back(make("coin", r, 0.4f, [](float t, Noise&) {
        if (t < 0.07f) return square(kTau * 987.77f * t) * 0.7f;
        const float u = t - 0.07f;
        return square(kTau * 1318.5f * u) * 0.7f * env(u, 0.001f, 0.12f);
    }));
    addWeaponShots(out, r);
    return out;
}

// Keeps letters and digits in lower case, then tries each suffix once in this order: "Coin_Collect
// Sfx" becomes "coincollect". A name that is nothing but a suffix is kept, so it never ends up
// empty that way.
std::string normalize(std::string_view name) {
    std::string n;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* suffix : {"sfx", "sound", "clip"})
        if (n.size() > std::string_view(suffix).size() && n.ends_with(suffix))
            n.resize(n.size() - std::string_view(suffix).size());
    return n;
}

}  // namespace

// Clips are shared and constant, so a voice can keep one alive without copying its samples.
SynthClips::SynthClips(int sampleRate) {
    for (auto& c : synthesize(sampleRate))
        clips_.push_back(std::make_shared<const AudioClip>(std::move(c)));
}

std::shared_ptr<const AudioClip> SynthClips::find(std::string_view name) const {
    // Aliases are compared after normalizing, so they must be written in lower case without
    // separators or suffix. No target is itself an alias, so one pass is enough: "Merge Chime"
    // becomes "mergechime", then "merge".
    static const struct {
        const char* alias;
        const char* name;
    } kAliases[] = {{"click", "button"},      {"collect", "coin"}, {"coincollect", "coin"},
                    {"chime", "merge"},       {"thud", "hit"},     {"fanfare", "win"},
                    {"mergechime", "merge"},  {"hitthud", "hit"},  {"winfanfare", "win"},
                    {"buttonclick", "button"}};
    std::string n = normalize(name);
    for (const auto& a : kAliases)
        if (n == a.alias) n = a.name;
    for (const auto& c : clips_)
        if (c->name == n) return c;
    return nullptr;
}

}  // namespace platform

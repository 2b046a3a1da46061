#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/audio/Sounds.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

using namespace spin;

namespace {
const char* const kEffectNames[] = {
    "button",    "Jump",      "landing",        "GreenRingPickup", "OnCashCollect", "GameOver1",
    "GameOver2", "GameOver3", "LevelComplete1", "LevelComplete2",  "HitOpp1",       "HitOpp2",
    "MissOpp1",  "MissOpp2",  "MissOpp3",       "MissOpp4",
};

// Left channel (or the only one) of frame i.
float leftAt(const AudioClip& c, std::size_t i) {
    return c.samples()[i * static_cast<std::size_t>(c.channels())];
}

// Loudness (RMS) or zero crossings per frame, over `parts` equal stretches of a mono clip.
std::vector<float> profile(const AudioClip& c, int parts, bool crossings) {
    std::vector<float> out;
    const std::size_t n = c.frames();
    for (int p = 0; p < parts; ++p) {
        const std::size_t a = n * p / parts, b = n * (p + 1) / parts;
        double acc = 0;
        for (std::size_t i = a; i < b; ++i) {
            const float s = leftAt(c, i);
            if (crossings)
                acc += i > a && (s >= 0) != (leftAt(c, i - 1) >= 0);
            else
                acc += s * s;
        }
        out.push_back(static_cast<float>(crossings ? acc / static_cast<double>(b - a)
                                                   : std::sqrt(acc / static_cast<double>(b - a))));
    }
    return out;
}

// How far apart two sounds are: the largest relative difference in length,
// in loudness shape or in brightness (zero crossings) over four stretches.
// (Four, not more: over shorter stretches a noise sound differs from itself
// made with another seed by about as much as two different sounds do.)
float difference(const AudioClip& x, const AudioClip& y) {
    constexpr int kParts = 4;
    float d = std::abs(static_cast<float>(x.frames()) - static_cast<float>(y.frames())) /
              static_cast<float>(std::max(x.frames(), y.frames()));
    const auto rx = profile(x, kParts, false), ry = profile(y, kParts, false);
    const auto zx = profile(x, kParts, true), zy = profile(y, kParts, true);
    const float mx = *std::max_element(rx.begin(), rx.end()), my = *std::max_element(ry.begin(), ry.end());
    for (int k = 0; k < kParts; ++k) {
        d = std::max(d, std::abs(rx[k] / mx - ry[k] / my));
        d = std::max(d, std::abs(zx[k] - zy[k]) / std::max({zx[k], zy[k], 1e-6f}));
    }
    return d;
}

// Normalised correlation of the left channel over [a, a+n) and [b, b+n).
double correlation(const AudioClip& c, std::size_t a, std::size_t b, std::size_t n) {
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = leftAt(c, a + i), y = leftAt(c, b + i);
        xy += x * y;
        xx += x * x;
        yy += y * y;
    }
    return xy / std::sqrt(xx * yy);
}
} // namespace

TEST(Sounds, EveryNameTheGameAsksForIsInItsPoolExactlyOnce) {
    std::set<std::string> effects;
    for (const AudioClipPtr& c : Sounds::sounds()) effects.insert(c->name());
    EXPECT_EQ(effects.size(), Sounds::sounds().size()) << "a name appears twice";
    EXPECT_EQ(effects, std::set<std::string>(std::begin(kEffectNames), std::end(kEffectNames)));
    ASSERT_EQ(Sounds::musics().size(), 1u);
    EXPECT_EQ(Sounds::musics()[0]->name(), "BgMusic");
    for (const char* name : kEffectNames) {
        AudioClipPtr c = Sounds::get(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->name(), name);
    }
    EXPECT_EQ(Sounds::get("BgMusic"), Sounds::musics()[0]);
}

TEST(Sounds, AnUnknownNameLogsOneLineAndGivesNoClip) {
    LogCapture log;
    Log::setQuiet(true);
    EXPECT_EQ(Sounds::get("gameover1"), nullptr); // names match exactly
    Log::setQuiet(false);
    EXPECT_EQ(log.count("no clip named 'gameover1'"), 1);
}

TEST(Sounds, EffectsAreShortCleanAndAudible) {
    for (const AudioClipPtr& c : Sounds::sounds()) {
        SCOPED_TRACE(c->name());
        EXPECT_EQ(c->channels(), 1);
        EXPECT_GE(c->length(), 0.05f);
        EXPECT_LE(c->length(), 2.0f);
        double sum = 0;
        bool finite = true;
        for (float s : c->samples()) {
            finite = finite && std::isfinite(s);
            sum += s;
        }
        EXPECT_TRUE(finite);
        const float peak = synth::peak(c->samples());
        EXPECT_GE(peak, 0.3f);                                             // heard over the music
        EXPECT_LE(peak, 0.95f);                                            // never clips on its own
        EXPECT_LT(std::abs(sum / static_cast<double>(c->frames())), 0.02); // no offset
        EXPECT_LT(std::abs(c->samples().front()), 0.01f);                  // no click at the start
        EXPECT_LT(std::abs(c->samples().back()), 0.01f);                   // nor at the end
    }
}

TEST(Sounds, NoTwoEffectsSoundAlike) {
    const auto& fx = Sounds::sounds();
    for (std::size_t i = 0; i < fx.size(); ++i)
        for (std::size_t j = i + 1; j < fx.size(); ++j)
            EXPECT_GT(difference(*fx[i], *fx[j]), 0.15f) << fx[i]->name() << " and " << fx[j]->name();
}

TEST(Sounds, MusicIsASeamlessStereoLoopOfAtLeastThirtySeconds) {
    const AudioClip& m = *Sounds::musics()[0];
    EXPECT_EQ(m.channels(), 2);
    EXPECT_GE(m.length(), 30.0f);
    const float peak = synth::peak(m.samples());
    EXPECT_GE(peak, 0.5f);
    EXPECT_LE(peak, 0.95f);
    EXPECT_TRUE(std::all_of(m.samples().begin(), m.samples().end(), [](float s) { return std::isfinite(s); }));
    // Going from the last frame back to the first is no bigger a step than
    // a typical one inside the track: the notes ringing at the end carry on.
    const std::size_t n = m.frames();
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float> steps;
        for (std::size_t i = 0; i + 1 < n; ++i)
            steps.push_back(std::abs(m.samples()[2 * (i + 1) + ch] - m.samples()[2 * i + ch]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
        const float median = steps[steps.size() / 2];
        EXPECT_LE(std::abs(m.samples()[ch] - m.samples()[2 * (n - 1) + ch]), 2 * median) << "channel " << ch;
    }
}

// A loop that does not tire is not one short phrase repeated: each quarter
// of the track, and each bar against the next, differs clearly.
TEST(Sounds, MusicDoesNotRepeatAShortPhrase) {
    const AudioClip& m = *Sounds::musics()[0];
    const std::size_t quarter = m.frames() / 4;
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = a + 1; b < 4; ++b)
            EXPECT_LT(correlation(m, a * quarter, b * quarter, quarter), 0.8) << "quarters " << a << " and " << b;
    const std::size_t bar = static_cast<std::size_t>(AudioClip::sampleRate) * 2;
    for (std::size_t i = 0; i + 1 < m.frames() / bar; ++i)
        EXPECT_LT(correlation(m, i * bar, (i + 1) * bar, bar), 0.8) << "bars " << i << " and " << i + 1;
}

// Cost of one device block: 32 voices mixed into 512 frames. A block lasts 10.67 ms;
// the mix should stay well under 5% of it (533 us).
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_playback.h"
#include "engine/audio/audio_system.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

void MixThirtyTwoVoices(benchmark::State& state) {
    // An argument of 150 plays the clip at 1.5 times its speed.
    const float pitch = static_cast<float>(state.range(0)) / 100.0f;
    // The fixed seed gives the same noise on every run, so timings can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    // Four seconds of stereo samples.
    std::vector<float> frames(static_cast<size_t>(engine::kOutputFrequency) * 4 * 2);
    for (float& sample : frames)
        sample = noise(random);
    auto clip = engine::AudioClip::Create("noise", frames, 2, engine::kOutputFrequency);
    auto mixer = engine::AudioMixer::Create(
        "Bench", {{"Master", "", "Master"}, {"Music", "Master", "Music"}, {"SoundFX", "Master", "SoundFX"}});
    mixer->SetFloat("Music", -6.0f);

    std::vector<std::unique_ptr<engine::AudioPlayback>> sources;
    for (int i = 0; i < 32; ++i) {
        auto source = std::make_unique<engine::AudioPlayback>();
        source->SetClip(clip);
        // Looping keeps all voices sounding; one that reached its end would make later blocks
        // cheaper to mix.
        source->SetLoop(true);
        source->SetPitch(pitch);
        source->SetVolume(0.5f);
        // Odd voices go to Music and even ones to SoundFX, 16 to each.
        source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups(i % 2 ? "Music" : "SoundFX").at(0));
        // The voices start 977 apart, the last at 31 * 977 = 30287, so they read different parts
        // of the clip.
        source->SetTimeSamples(i * 977);
        source->Play();
        sources.push_back(std::move(source));
    }
    // Allocated outside the timed loop, so only the mixing is measured.
    std::vector<float> out(static_cast<size_t>(engine::kMaxMixFrames) * engine::kOutputChannels);
    for (auto _ : state) {
        engine::AudioSystem::Mix(out.data(), engine::kMaxMixFrames);
        // Makes the output count as used, so the compiler cannot drop the work that fills it.
        benchmark::DoNotOptimize(out.data());
    }
}

// Arg: pitch in hundredths (100 is the straight copy, others interpolate).
BENCHMARK(MixThirtyTwoVoices)
    ->Arg(100)
    ->Arg(150)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

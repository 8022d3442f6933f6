/*
 * Finds attack times in a mono signal with aubio's onset detector and scores step times against
 * them. DetectOnsets feeds the signal through hop by hop and collects times in seconds; HearSteps
 * takes such times and measures the distance from each step to its nearest one. An empty onset
 * list leads to a heard share of zero and an infinite median, unless there are no steps.
 */
#include "authoring/content/heard_onsets.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace authoring {

namespace {

constexpr unsigned kWindowSamples = 1024;
constexpr unsigned kHopSamples = 256;

struct OnsetDeleter {
    void operator()(aubio_onset_t* onset) const { del_aubio_onset(onset); }
};
struct VectorDeleter {
    void operator()(fvec_t* vector) const { del_fvec(vector); }
};

double NearestDistance(const std::vector<double>& sorted, double time) {
    const auto after = std::lower_bound(sorted.begin(), sorted.end(), time);
    double best = std::numeric_limits<double>::infinity();
    if (after != sorted.end()) {
        best = *after - time;
    }
    if (after != sorted.begin()) {
        best = std::min(best, time - *std::prev(after));
    }
    return best;
}

} // namespace

std::vector<double> DetectOnsets(const std::vector<float>& samples, int sampleRate) {
    std::vector<double> onsets;
    if (sampleRate <= 0 || samples.empty()) {
        return onsets;
    }
    const std::unique_ptr<aubio_onset_t, OnsetDeleter> detector(
        new_aubio_onset("default", kWindowSamples, kHopSamples, static_cast<unsigned>(sampleRate)));
    const std::unique_ptr<fvec_t, VectorDeleter> hop(new_fvec(kHopSamples));
    const std::unique_ptr<fvec_t, VectorDeleter> found(new_fvec(1));
    if (!detector || !hop || !found) {
        return onsets;
    }
    // The detector takes full hops, so a short last one is padded with silence: 600 samples make
    // three hops, the third with 88 samples and 168 zeros.
    for (std::size_t at = 0; at < samples.size(); at += kHopSamples) {
        for (unsigned i = 0; i < kHopSamples; ++i) {
            hop->data[i] = at + i < samples.size() ? samples[at + i] : 0.0f;
        }
        aubio_onset_do(detector.get(), hop.get(), found.get());
        if (found->data[0] != 0.0f) {
            onsets.push_back(aubio_onset_get_last_s(detector.get()));
        }
    }
    return onsets;
}

StepHearing HearSteps(const std::vector<float>& stepTimes, const std::vector<double>& onsets,
                      double toleranceSec) {
    StepHearing hearing;
    hearing.stepCount = stepTimes.size();
    if (stepTimes.empty()) {
        return hearing;
    }
    std::vector<double> sorted = onsets;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> distances;
    distances.reserve(stepTimes.size());
    std::size_t heard = 0;
    for (float step : stepTimes) {
        const double distance = NearestDistance(sorted, step);
        distances.push_back(distance);
        heard += distance <= toleranceSec ? 1 : 0;
    }
    // For an even count this is the upper of the two middle values: with four distances, the third
    // smallest.
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    hearing.medianDistanceSec = *middle;
    hearing.heardShare = static_cast<double>(heard) / static_cast<double>(stepTimes.size());
    return hearing;
}

} // namespace authoring

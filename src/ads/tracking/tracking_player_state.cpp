/*
 * Keeps one process-wide set of reader callbacks and calls the matching one on each query, so
 * nothing is cached between reads.
 */
#include "ads/tracking/tracking_player_state.h"

#include "ads/lifetime/ads_lifetime.h"

namespace {

TrackingPlayerState::Source& TheSource() {
    static TrackingPlayerState::Source source;
    return source;
}

int Read(const std::function<int()>& read) {
    // Calling an empty std::function would throw, so a reader left unset yields 0.
    return read ? read() : 0;
}

} // namespace

void TrackingPlayerState::SetSource(Source source) {
    TheSource() = std::move(source);
}

int TrackingPlayerState::PlayCount() {
    return Read(TheSource().playCount);
}

int TrackingPlayerState::SkinSelectedID() {
    return Read(TheSource().skinSelectedID);
}

int TrackingPlayerState::StepSelectedID() {
    return Read(TheSource().stepSelectedID);
}

void ads_lifetime::ResetTrackingPlayerState() {
    TheSource() = {};
}

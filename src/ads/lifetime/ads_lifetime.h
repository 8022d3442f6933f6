#pragma once

// The ads folder's state that outlives a scene (the facade's and consent
// flags, the tracking context), one line per piece, in the order it is
// cleared at each new run: every test world, on construction and destruction.
// Each name has an ads_lifetime::Reset<Name>() defined beside the state it
// clears. New state: define its Reset function there and add one line here.
#define RINGSTEP_ADS_STATE(X)                                                                                \
    X(ApiFlags)                                                                                              \
    X(AttFlags)                                                                                              \
    X(CanvasDetechBanner)                                                                                    \
    X(GdprFlow)                                                                                              \
    X(AdjustInstanceId)                                                                                      \
    X(TrackingPlayerState)                                                                                   \
    X(TrackingManagerCustom)

namespace ads_lifetime {
#define RINGSTEP_DECLARE_RESET(name) void Reset##name();
RINGSTEP_ADS_STATE(RINGSTEP_DECLARE_RESET)
#undef RINGSTEP_DECLARE_RESET
} // namespace ads_lifetime

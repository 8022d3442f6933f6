#pragma once

#include "sdk/analytics/named_enum.h"

namespace VarnelSDK::Runtime::Analytics {

// Names the hub sends: always the member's name, never its number.

// clang-format off
#define RINGSTEP_TRACKING_EVENT(X)                                                                           \
    X(level_start, 0) X(tutorial, 1) X(level_end, 2) X(ads, 3) X(ad_impression, 4)                           \
    X(ad_impression_mediation, 5) X(ad_impression_admob, 6) X(ad_revenue_sdk, 7) X(resource_source, 8)       \
    X(resource_sink, 9) X(user_behaviour, 10) X(skin, 11) X(game_screen, 12)
// clang-format on
RINGSTEP_NAMED_ENUM(, TrackingEvent, RINGSTEP_TRACKING_EVENT)
#undef RINGSTEP_TRACKING_EVENT

// clang-format off
#define RINGSTEP_TRACKING_PARAM(X)                                                                           \
    X(action, 0) X(action_order, 1) X(active_day, 2) X(ad_duration, 3) X(ad_format, 4) X(ad_network, 5)      \
    X(ad_platform, 6) X(ad_source, 7) X(amount, 8) X(app_open_hour, 9) X(balance, 10) X(booster, 11)         \
    X(button, 12) X(check_point, 13) X(currency, 14) X(id, 15) X(inter_session_count, 16) X(item, 17)        \
    X(item_type, 18) X(level, 19) X(location, 20) X(mediation, 21) X(name, 22) X(placement, 23)              \
    X(play_mode, 24) X(prelocation, 25) X(product_id, 26) X(reason, 27) X(rw_day_count, 28)                  \
    X(rw_lifetime_count, 29) X(rw_session_count, 30) X(session, 31) X(skin_id, 32) X(state, 33)              \
    X(success, 34) X(time, 35) X(time_count_min, 36) X(time_count_sec, 37) X(times_count, 38)                \
    X(tut_state, 39) X(tut_step, 40) X(tut_type, 41) X(type, 42) X(value, 43) X(week_day, 44)
// clang-format on
RINGSTEP_NAMED_ENUM(, TrackingParam, RINGSTEP_TRACKING_PARAM)
#undef RINGSTEP_TRACKING_PARAM

// clang-format off
#define RINGSTEP_USER_PROPERTY_KEY(X)                                                                        \
    X(current_level, 0) X(current_play_mode, 1) X(session_in_day, 2) X(res_coin, 3) X(res_gem, 4)            \
    X(res_life, 5) X(res_booster, 6) X(week_day, 7) X(session, 8) X(active_day, 9)
// clang-format on
RINGSTEP_NAMED_ENUM(, UserPropertyKey, RINGSTEP_USER_PROPERTY_KEY)
#undef RINGSTEP_USER_PROPERTY_KEY

#define RINGSTEP_AD_NETWORK_TYPE(X) X(None, 0) X(Admob, 1) X(IronSource, 2)
RINGSTEP_NAMED_ENUM(, AdNetworkType, RINGSTEP_AD_NETWORK_TYPE)
#undef RINGSTEP_AD_NETWORK_TYPE

} // namespace VarnelSDK::Runtime::Analytics

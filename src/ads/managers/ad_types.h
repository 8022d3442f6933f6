#pragma once

#include <any>
#include <map>
#include <string>

// Where a banner goes. Every position but Top puts it at the bottom.
enum class BannerPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// Extra values a caller adds to an ad request's tracking.
using AddingTracking = std::map<std::string, std::any>;

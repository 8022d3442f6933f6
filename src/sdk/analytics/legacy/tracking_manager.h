#pragma once

#include "sdk/analytics/singleton_component.h"

namespace Varnel::Analytics {

// The older layer's scene-wide holder; it has no behaviour of its own.
class TrackingManager : public VarnelSDK::Runtime::Singleton::SingletonComponent<TrackingManager> {};

} // namespace Varnel::Analytics

#pragma once

#include "sdk/analytics/singleton_component.h"

namespace VarnelSDK::Runtime::Analytics {

// Counts today's sessions in the preference store and reports them, once per
// creation of the component (placed once in the start-up scene, so once per
// launch). It acts on its first frame.
class SessionTracker : public Singleton::SingletonComponent<SessionTracker> {
public:
    static constexpr const char* LastSessionDateKey = "LastSessionDate";
    static constexpr const char* SessionCountKey = "SessionCount";
    static constexpr const char* FirstOpenDateKey = "FirstOpenDateKey";

    void Start() override;
};

} // namespace VarnelSDK::Runtime::Analytics

#pragma once

#include "engine/objects/behaviour.h"
#include "engine/routines/routine.h"

#include <string>

namespace VarnelSDK::Runtime::Analytics::Adapters {

// Puts the attribution adapter behind the analytics hub on its first frame,
// then fetches the analytics service's app instance id, which the mediation
// service takes as its user id. An adapter whose service did not start is
// not registered.
class AdjustInitializer : public engine::Behaviour {
public:
    // "" until the id has arrived; kept for the rest of the run.
    static inline std::string firebaseAppInstanceId;

protected:
    void Start() override;

private:
    engine::Routine WaitGetFirebaseAppInstanceId();
};

} // namespace VarnelSDK::Runtime::Analytics::Adapters

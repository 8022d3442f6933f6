#pragma once

#include "engine/objects/behaviour.h"

// A marker component the scenes carry; it has no state and no behaviour.
class FirebaseRemoteClass : public engine::Behaviour {};

#pragma once

#include "toolkit/core/singleton_component.h"

// Keeps its object (with everything under it) alive across scene loads. When
// the scene holding it is loaded again, the newcomer sees the live first one
// and destroys its own object.
class DontDestroy : public SingletonComponent<DontDestroy> {
public:
    void RegisterInstance() override;
};

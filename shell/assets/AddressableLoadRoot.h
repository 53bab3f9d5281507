#pragma once

#include "shell/foundation/SingletonMono.h"

// The inactive holder under which the asset loader creates new instances: nothing made beneath
// it wakes up (or is drawn) before it is moved under its real parent.
class AddressableLoadRoot final : public Orvane::SingletonMonoDontDestroy<AddressableLoadRoot> {
    VANTLE_TYPE(AddressableLoadRoot, "AddressableLoadRoot")

public:
    void Awake() override;
};

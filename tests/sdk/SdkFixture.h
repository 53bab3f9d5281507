#pragma once

#include <string>
#include <vector>

#include "shell/sdk/DeviceProfile.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine whose stand-in host answers with a profile of the test (the stand-ins answer
// at once, on their own threads) in the fixture's data folder. Every SDK client, the host's
// classes and the links start fresh and are put back afterwards.
class SdkFixture : public EngineFixture {
protected:
    SdkFixture();
    ~SdkFixture() override;

    static DeviceProfile QuickProfile();
    void UseProfile(DeviceProfile profile);
    // Steps frames until the predicate holds (the stand-ins' threads take real time).
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000);
    std::vector<std::string> Messages() const;
};

}  // namespace vantle::test

#pragma once

struct BootServices;

// The boot's asset slots: the boot scene's object pool (Init at the end of the boot; Clear with
// recycling off at each restart) and the init scene opened in single mode through the asset
// loader. The pool is found anew at each call, so a boot scene without one skips those steps.
class AssetBootSteps {
public:
    // Fills the slots that are still empty: a stand-in given earlier (a test's) stays.
    static void InstallInto(BootServices& services);
};

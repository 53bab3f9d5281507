#pragma once

struct BootServices;

// The boot's content slots filled from the boot scene's content update manager: the gray-release
// check, its Init (the request rewriting), the hotfix by label, the bundle cache by catalog
// version and the download size text.
// Each call finds the manager anew, so a manager gone mid-boot is logged, not dereferenced.
class AddressableBootSteps {
public:
    static void InstallInto(BootServices& services);
};

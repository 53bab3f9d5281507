#pragma once

struct BootServices;

// The boot's content slots filled from the boot scene's content update manager: the gray-release
// check, its Init (the request rewriting), the hotfix by label, the bundle cache by catalog
// version, the download size text, and the init scene opened by the content system it drives.
// Each call finds the manager anew, so a manager gone mid-boot is logged, not dereferenced.
class AddressableBootSteps {
public:
    static void InstallInto(BootServices& services);
};

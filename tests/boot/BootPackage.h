#pragma once

#include <filesystem>

// What every boot test starts from: the demo's loading-view resources in the test's package
// folder, the boot's component types registered and no boot service installed.
void UseDemoBootPackage(const std::filesystem::path& packageDir);

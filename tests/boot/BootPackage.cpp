/*
 * Prepares a test's package folder and the process-wide boot state. The copy does not overwrite,
 * so the folder must not already hold these files. The services are reset here, so a test installs
 * its own afterwards.
 */
#include "tests/boot/BootPackage.h"

#include "shell/boot/ApplicationManager.h"
#include "shell/boot/BootServices.h"
#include "shell/boot/LoadingBackground.h"
#include "shell/boot/PreInitText.h"
#include "shell/boot/PreInitView.h"
#include "shell/ui/EaseSlider.h"

void UseDemoBootPackage(const std::filesystem::path& packageDir) {
    std::filesystem::copy(std::filesystem::path(VANTLE_DEMO_PACKAGE) / "Resources", packageDir / "Resources",
                          std::filesystem::copy_options::recursive);
    EaseSlider::Register();
    ApplicationManager::Register();
    PreInitView::Register();
    PreInitText::Register();
    LoadingBackground::Register();
    BootServices::ResetForTests();
}

/*
 * Calls the static Register of the two models first, then that of the two text-related components,
 * in a fixed order.
 */
#include "shell/localization/RegisterLocalization.h"

#include "shell/localization/GameTextModel.h"
#include "shell/localization/LocalizationComponent.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/TextFit.h"

void RegisterLocalizationComponents() {
    LocalizationModel::Register();
    GameTextModel::Register();
    LocalizationComponent::Register();
    TextFit::Register();
}

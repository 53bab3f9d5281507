/*
 * Registers the twelve component types of the mesh effects, helpers and small widgets, each
 * through its own static Register. Exposure to Lua is a separate step in AddUiWidgets, so a new
 * widget that scripts use needs a line in both places.
 */
#include "shell/ui/UiWidgets.h"

#include "shell/ui/BezierMove2D.h"
#include "shell/ui/ButtonSizeFitter.h"
#include "shell/ui/CullGroupController.h"
#include "shell/ui/DestroySceneObject.h"
#include "shell/ui/ElementEffectPlayer.h"
#include "shell/ui/GraphicHelper.h"
#include "shell/ui/HyperLinkRichText.h"
#include "shell/ui/MultipleCullGroupController.h"
#include "shell/ui/NewDayEffect.h"
#include "shell/ui/Rotate.h"
#include "shell/ui/UIGradient.h"
#include "shell/ui/UIOutline.h"

void RegisterUiWidgets() {
    UIOutline::Register();
    UIGradient::Register();
    GraphicHelper::Register();
    HyperLinkRichText::Register();
    CullGroupController::Register();
    MultipleCullGroupController::Register();
    BezierMove2D::Register();
    ElementEffectPlayer::Register();
    NewDayEffect::Register();
    Rotate::Register();
    DestroySceneObject::Register();
    ButtonSizeFitter::Register();
}

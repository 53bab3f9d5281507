/*
 * Lets scripts draw into textures and drive particles and animations. Render textures pass through
 * here as shared pointers, whether they come from the temporary pool, the active slot or a
 * camera's target. Small wrappers stand between Lua and the engine where an argument is optional,
 * a pointer has to be checked or ownership is handed on; the other members are bound straight to
 * the engine's methods.
 */
#include "scripting/engine/RenderBindings.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/ValueTypes.h"

namespace Scripting {
namespace {

using namespace Engine;

using Target = std::shared_ptr<RenderTexture>;

std::shared_ptr<Texture2D> ColorBuffer(RenderTexture* t) {
    return t->colorBuffer();
}
// Depth may be left out: a request for 256 by 128 alone becomes GetTemporary(256, 128, 0).
Target Temporary(int width, int height, std::optional<int> depth) {
    return RenderTexture::GetTemporary(width, height, depth.value_or(0));
}
Target Active() {
    return RenderTexture::active();
}
// The parameter already owns a share of the texture, so moving it hands that share on without
// another reference count change.
void SetActive(Target texture) {
    RenderTexture::SetActive(std::move(texture));
}

Target TargetOf(Camera* c) {
    return c->targetTexture();
}
void SetTargetOf(Camera* c, Target texture) {
    c->SetTargetTexture(std::move(texture));
}

void Blit(std::shared_ptr<Texture2D> src, Target dest) {
    // Graphics::Blit is given references, so both pointers are checked before they are
    // dereferenced. The source is a Texture2D, so a render texture serves as source through its
    // colorBuffer.
    if (!src || !dest) throw std::invalid_argument("Graphics.Blit: the source or the target is missing");
    Graphics::Blit(*src, *dest);
}

std::string CurrentState(Animator* a) {
    return a->currentStateName();
}
// When no following state is given, the engine receives an empty string for it.
void AddState(Animator* a, const std::string& name, float length, std::optional<std::string> next) {
    a->AddState(name, length, next.value_or(""));
}

}  // namespace

void BindRender(LuaEnv& env) {
    ClassBinder<RenderTexture>(env, "Engine.RenderTexture")
        .Property<&RenderTexture::width>("width")
        .Property<&RenderTexture::height>("height")
        .Property<&RenderTexture::depth>("depth")
        .Property<&ColorBuffer>("colorBuffer")
        .StaticMethod<&Temporary>("GetTemporary")
        .StaticMethod<&RenderTexture::ReleaseTemporary>("ReleaseTemporary")
        .StaticProperty<&Active, &SetActive>("active");
    ClassBinder<Camera>(env, "Engine.Camera").Property<&TargetOf, &SetTargetOf>("targetTexture");
    ClassBinder<Graphics>(env, "Engine.Graphics").StaticMethod<&Blit>("Blit");
    BindOrExtend<ParticleSystem, Behaviour>(env, "Engine.ParticleSystem")
        .Method<&ParticleSystem::Play>("Play")
        .Method<&ParticleSystem::Stop>("Stop")
        .Method<&ParticleSystem::Clear>("Clear")
        .Method<&ParticleSystem::IsAlive>("IsAlive")
        .Property<&ParticleSystem::isPlaying>("isPlaying")
        .Property<&ParticleSystem::particleCount>("particleCount");
    BindOrExtend<Animator, Behaviour>(env, "Engine.Animator")
        .Method<&Animator::Play>("Play")
        .Method<&AddState>("AddState")
        .Method<&Animator::HasState>("HasState")
        .Property<&CurrentState>("currentStateName")
        .Property<&Animator::speed, &Animator::SetSpeed>("speed");
    ClassBinder<Application>(env, "Engine.Application").StaticMethod<&Application::OpenURL>("OpenURL");
}

}  // namespace Scripting

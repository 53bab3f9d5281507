#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/text/FormatArg.h"
#include "shell/boot/PreInitState.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine
class EaseSlider;

// The loading view of the boot: a progress bar, a status line and, on failure, the network-error
// window (scale 0 and a transparent mask while hidden) with its retry and exit buttons. Lives in
// the current scene; ApplicationManager makes it on demand from "PreInit/Prefab/PreInitView".
class PreInitView final : public Engine::Behaviour {
    VANTLE_TYPE(PreInitView, "PreInitView")

public:
    static constexpr float kErrorWindowSeconds = 1.0f / 6;
    static constexpr float kMaskAlpha = 0.7f;

    static void Register();

    void UpdateState(PreInitState state);
    void UpdateProgress(float fProgress, double flTotalInBytes);
    void OpenNetworkErrorWindow();
    void OnRetryBtnClick();
    void OnExitBtnClick();

    PreInitState state() const { return _state; }
    const std::string& statusText() const;
    bool errorWindowShown() const;

    void Awake() override;
    void OnDestroy() override;

    Engine::Ref<Engine::Text> _sliderText;
    Engine::Ref<EaseSlider> _slider;
    Engine::Ref<Engine::GameObject> _errorWindow;
    Engine::Ref<Engine::Image> _mask;
    Engine::Ref<Engine::Button> _retryButton;
    Engine::Ref<Engine::Button> _exitButton;

private:
    static std::string Text(std::string_view key, std::span<const Engine::FormatArg> arguments = {});
    void SetBar(float value);
    void SetStatus(std::string text);
    // The terminal shows the download as it goes: a line each time its tenth changes.
    void EchoProgress(float progress, float shown);

    PreInitState _state = PreInitState::None;
    int echoedTenth_ = -1;
    Engine::Event<>::Token retryToken_ = 0;
    Engine::Event<>::Token exitToken_ = 0;
};

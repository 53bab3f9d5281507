/*
 * Drives the bar, the status line and the error window from calls made by the boot routine and by
 * scripts. UpdateState sets the text for a step and empties the bar, while UpdateProgress feeds
 * both during a download. The retry and exit buttons are hooked up in Awake and lead to
 * ApplicationManager. Widget references are tested before use, so a view lacking some of them
 * still works with the rest.
 */
#include "shell/boot/PreInitView.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/boot/ApplicationManager.h"
#include "shell/boot/BootServices.h"
#include "shell/localization/PreInitLocalization.h"
#include "shell/ui/EaseSlider.h"

namespace {

// statusText returns a reference, so the fallback needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

void PreInitView::Register() {
    Engine::ComponentRegistry::Register<PreInitView>()
        .Field("_sliderText", &PreInitView::_sliderText)
        .Field("_slider", &PreInitView::_slider)
        .Field("_errorWindow", &PreInitView::_errorWindow)
        .Field("_mask", &PreInitView::_mask)
        .Field("_retryButton", &PreInitView::_retryButton)
        .Field("_exitButton", &PreInitView::_exitButton);
}

void PreInitView::Awake() {
    if (Engine::Button* retry = _retryButton.get()) retryToken_ = retry->onClick().Add([this] { OnRetryBtnClick(); });
    if (Engine::Button* exit = _exitButton.get()) exitToken_ = exit->onClick().Add([this] { OnExitBtnClick(); });
}

// The handlers capture this, so they must be removed before the view is gone. A token of 0 means
// that nothing was added.
void PreInitView::OnDestroy() {
    if (Engine::Button* retry = _retryButton.get(); retry && retryToken_) retry->onClick().Remove(retryToken_);
    if (Engine::Button* exit = _exitButton.get(); exit && exitToken_) exit->onClick().Remove(exitToken_);
}

std::string PreInitView::Text(std::string_view key, std::span<const Engine::FormatArg> arguments) {
    return PreInitLocalization::GetText(key, arguments);
}

void PreInitView::UpdateState(PreInitState state) {
    // A repeated state is ignored, which keeps it from resetting a bar that is already moving. As
    // the view starts in None, setting None first does nothing.
    if (state == _state) return;
    _state = state;
    Engine::Debug::Log(fmt::format("[PreInitView]Update state -> {}", PreInitStateName(state)));
    switch (state) {
        case PreInitState::BeginInit:
            SetBar(0);
            SetStatus("");
            break;
        case PreInitState::CheckGrayRelease:
            SetBar(0);
            // The two arguments are the step and the number of steps, here 1 of 3. The temporary
            // array lives until the end of the statement, long enough for the span that points to
            // it.
            SetStatus(Text("initialize_init_desc", std::array<Engine::FormatArg, 2>{1, 3}));
            break;
        case PreInitState::CheckUpdate:
            SetBar(0);
            SetStatus(Text("initialize_init_desc", std::array<Engine::FormatArg, 2>{2, 3}));
            break;
        case PreInitState::HotfixFinish:
            SetStatus(Text("initialize_init_desc", std::array<Engine::FormatArg, 2>{3, 3}));
            SetBar(0);
            break;
        case PreInitState::SwitchScene:
            SetStatus(Text("initialize_init_finish"));
            SetBar(0);
            break;
        case PreInitState::None:
        // The download state leaves the bar and text alone, since UpdateProgress supplies both.
        case PreInitState::DownLoadUpdate:
            break;
    }
}

void PreInitView::UpdateProgress(float fProgress, double flTotalInBytes) {
    // The bar is set first because the displayed value is read back from the slider below.
    SetBar(fProgress);
    std::string unit;
    const auto& format = BootServices::Current().formattedDownloadSize;
    // A formatter returns the converted size and writes its unit. Without one the size is in KB:
    // 2097152 bytes give 2048, and with the bar showing 0.25 the text gets 512 of 2048.
    const double total = format ? format(flTotalInBytes, unit) : flTotalInBytes / 1024.0;
    if (!format) unit = "KB";
    const EaseSlider* slider = _slider.get();
    // The text follows what the slider displays rather than the raw progress, so the figure and
    // the bar agree.
    const float shown = slider ? slider->GetValueForDisplay() : fProgress;
    SetStatus(Text("init_download", std::array<Engine::FormatArg, 3>{total * shown, total, unit}));
    EchoProgress(fProgress, shown);
}

void PreInitView::EchoProgress(float progress, float shown) {
    // Progress 0.37 gives 3, drawn as three marks and seven dots. The clamp keeps both string
    // lengths from going negative, and the starting value of -1 makes the first call log.
    const int tenth = std::clamp(static_cast<int>(std::floor(progress * 10)), 0, 10);
    if (tenth == echoedTenth_) return;
    echoedTenth_ = tenth;
    Engine::Debug::Log(fmt::format("[PreInitView] [{}{}] {:3.0f}% downloaded, the bar shows {:.0f}%: {}",
                                   std::string(tenth, '#'), std::string(10 - tenth, '.'), progress * 100,
                                   shown * 100, statusText()));
}

void PreInitView::OpenNetworkErrorWindow() {
    if (Engine::GameObject* window = _errorWindow.get()) {
        Engine::DOScale(window->transform(), 1.0f, kErrorWindowSeconds);
    }
    if (Engine::Image* mask = _mask.get()) {
        Engine::DOColor(mask, Engine::Color(0, 0, 0, kMaskAlpha), kErrorWindowSeconds);
    }
    Engine::Debug::Log("[PreInitView] network error window opened");
}

void PreInitView::OnRetryBtnClick() {
    // The window disappears at once while the mask fades out, and only then is the restart
    // requested.
    if (Engine::GameObject* window = _errorWindow.get()) window->transform()->SetLocalScale(Engine::Vector3::zero());
    if (Engine::Image* mask = _mask.get()) {
        Engine::DOColor(mask, Engine::Color(0, 0, 0, 0), kErrorWindowSeconds);
    }
    if (ApplicationManager* manager = ApplicationManager::Instance()) manager->CheckRemoteHotfixRestart();
}

void PreInitView::OnExitBtnClick() {
    ApplicationManager::Exit();
}

const std::string& PreInitView::statusText() const {
    const Engine::Text* text = _sliderText.get();
    return text ? text->text() : kEmpty;
}

// Judged by scale, so it is already true while the opening animation is still growing the window.
bool PreInitView::errorWindowShown() const {
    const Engine::GameObject* window = _errorWindow.get();
    return window && window->transform()->localScale().x > 0;
}

void PreInitView::SetBar(float value) {
    if (EaseSlider* slider = _slider.get()) slider->SetValue(value);
}

void PreInitView::SetStatus(std::string text) {
    if (Engine::Text* label = _sliderText.get()) label->SetText(std::move(text));
}

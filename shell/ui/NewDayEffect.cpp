/*
 * Awake turns the text from the source into letter objects under the row, and OnEnable starts one
 * tween sequence per letter, which OnDisable kills again. The source must be set before Awake
 * runs: without it, or without the row or template, an error is logged, no letters are made and
 * OnEnable has nothing to animate. The letters are built once and reused at later enables.
 */
#include "shell/ui/NewDayEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace {

constexpr int kLongRow = 11;     // from this many characters the row shrinks
constexpr float kRowWidth = 10;  // in letters
constexpr float kStep = 1.0f / 12;
constexpr float kStartScale = 0.556f;
// Seconds from which a letter's fade-out start is counted back, in steps of 1/24 second.
constexpr float kFadeOutEnd = 2.25f;

NewDayEffect::TextSource& Source() {
    static NewDayEffect::TextSource source;
    return source;
}

void SetAlpha(Engine::Text& text, float alpha) {
    Engine::Color c = text.color();
    c.a = alpha;
    text.SetColor(c);
}

}  // namespace

void NewDayEffect::SetTextSource(TextSource source) {
    Source() = std::move(source);
}

void NewDayEffect::Register() {
    Engine::ComponentRegistry::Register<NewDayEffect>()
        .Field("m_root", &NewDayEffect::m_root)
        .Field("m_letter", &NewDayEffect::m_letter);
}

void NewDayEffect::Awake() {
    if (!m_root || !m_letter) {
        Engine::Debug::LogError("[NewDayEffect] the row or the letter template is missing");
        return;
    }
    if (!Source()) {
        Engine::Debug::LogError("[NewDayEffect] no game text source for new_day_text");
        return;
    }
    const std::u32string chars = Engine::DecodeUtf8(Source()(kTextKey));
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::string shown;
        if (chars[i] == U' ') {
            shown = "|";
            space = static_cast<int>(i);
        } else {
            Engine::AppendUtf8(shown, chars[i]);
        }
        MakeLetter(shown);
    }
    MakeLetter("!");
    Engine::LayoutRebuilder::MarkLayoutForRebuild(m_root.get());  // a layout group may place them
    // The last "!" is not counted here: 10 characters keep the scale, 11 give 10 / 11 = 0.909 and
    // 20 give 0.5.
    if (chars.size() >= kLongRow) {
        const float scale = kRowWidth / static_cast<float>(chars.size());
        m_root->SetLocalScale({scale, scale, scale});
    }
}

void NewDayEffect::MakeLetter(const std::string& shown) {
    Engine::GameObject* copy = Engine::Instantiate(m_letter->gameObject(), m_root.get());
    // A letter shows even when the template itself is kept inactive.
    copy->SetActive(true);
    auto* text = copy->GetComponent<Engine::Text>();
    text->SetText(shown);
    m_letters.emplace_back(text);
}

void NewDayEffect::OnEnable() {
    const int count = static_cast<int>(m_letters.size());
    for (int i = 0; i < count; ++i) Animate(i, count);
}

void NewDayEffect::Animate(int index, int count) {
    Engine::Text* letter = m_letters[static_cast<std::size_t>(index)].get();
    if (!letter) return;
    // The letter stays invisible until its own delay is over; the one at the space index stops
    // here and gets no sequence.
    SetAlpha(*letter, 0);
    if (index == space) return;
    Engine::Transform* t = letter->transform();
    t->SetLocalScale({kStartScale, kStartScale, kStartScale});
    auto sequence = Engine::Tweens::Sequence();
    // Letter 3 waits 3/12 = 0.25 s before it pops in. Insert places the fade-out at an absolute
    // time, whatever was appended before: with 12 letters the first starts to fade at 2.25 - 12/24
    // = 1.75 s, the last at about 2.21 s.
    sequence->AppendInterval(static_cast<float>(index) * kStep)
        .Append(Engine::DOScale(t, 1.32f, 2 * kStep))
        .Join(Engine::DOFade(letter, 1.0f, kStep))
        .Append(Engine::DOScale(t, 0.816f, 2 * kStep))
        .Append(Engine::DOScale(t, 1.0f, 0.25f))
        .Insert(kFadeOutEnd - static_cast<float>(count - index) / 24, Engine::DOFade(letter, 0.0f, 0.25f));
    sequence->SetTarget(this);
    sequences_.push_back(sequence);
}

void NewDayEffect::OnDisable() {
    // Sequences left running would move the same letters as those of the next OnEnable.
    for (const auto& s : sequences_) s.Kill();
    sequences_.clear();
}

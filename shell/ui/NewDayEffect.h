#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The "new day" banner: one letter per character of the game text "new_day_text" (a space
// shown as "|" and kept invisible) and a last "!", made from a letter template under a row;
// each time it is enabled the letters pop in one after another and fade out together.
class NewDayEffect final : public Engine::Behaviour {
    VANTLE_TYPE(NewDayEffect, "NewDayEffect")

public:
    static constexpr const char* kTextKey = "new_day_text";
    // Where game texts come from: the localization's text table in the player.
    using TextSource = std::function<std::string(const std::string& key)>;
    static void SetTextSource(TextSource source);

    static void Register();

    Engine::Ref<Engine::RectTransform> m_root;
    Engine::Ref<Engine::Text> m_letter;
    int space = -1;
    const std::vector<Engine::Ref<Engine::Text>>& letters() const { return m_letters; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MakeLetter(const std::string& shown);
    void Animate(int index, int count);

    std::vector<Engine::Ref<Engine::Text>> m_letters;
    std::vector<Engine::TweenHandle<Engine::Sequence>> sequences_;
};

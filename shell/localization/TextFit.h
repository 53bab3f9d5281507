#pragma once

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "shell/foundation/Regex.h"

// A plain text that keeps punctuation from starting a line: after each rebuild of its mesh it
// looks at the generated lines and, for the first line that begins with one of the characters
// of strRegex1, breaks the line earlier so that the character before the punctuation goes
// along with it; the new text rebuilds the mesh and the next offending line follows.
class TextFit final : public Engine::Text {
    VANTLE_TYPE(TextFit, "TextFit")

public:
    static constexpr const char* strRegex1 =
        "(\\…|\\！|\\？|\\，|\\。|\\《|\\》|\\）|\\(|\\)|\\：|\\“|\\‘|\\、|\\；|\\+|\\-|\\·|\\#|\\￥|\\；|"
        "\\”|\\【|\\】|\\——|\\<|\\>)";
    static constexpr double kSettleSeconds = 0.02;
    // Repairs in a row of one text before giving up: a line too narrow for a character and its
    // punctuation would otherwise be broken back and forth without end.
    static constexpr int kMaxRepairs = 64;

    static void Register();

    // The text with the first offending line of these lines repaired; the same text when none
    // needs it (or the repair finds no place to break). Line starts are code point indices.
    static std::string Repair(const std::string& text, const std::vector<int>& lineStarts);
    static bool IsLineStartPunctuation(char32_t c);

    // The mesh is rebuilt here when it is out of date, as a drawn frame would, so that the lines
    // are repaired whether or not frames are drawn (a headless run draws only its screenshot).
    void LateUpdate() override;

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;

private:
    Engine::Routine RepairLines(std::string text);

    std::string lastRepaired_;
    int repairsLeft_ = kMaxRepairs;
};

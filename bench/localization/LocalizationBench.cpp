// GetText of a key with two arguments, warm (the table holds 2000 texts), beside the two things it
// wraps: the composite formatter alone on the same text, and fmt::format of the same line. And a
// 200-character CJK paragraph laid out in a box once without fitting and with best fit (sizes 10 to
// 60), glyphs already in the atlas.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "engine/assets/Font.h"
#include "engine/text/CompositeFormatter.h"
#include "engine/ui/TextGenerator.h"
#include "shell/localization/GameTextModel.h"

namespace {

std::string Table() {
    std::string json = "{";
    for (int i = 0; i < 2000; ++i)
        json += fmt::format("\"Key_{}\": \"Text number {} with {{0}} and {{1}}\",", i, i);
    json += "\"Reward_Line\": \"You merged {0} items and earned {1} coins.\"}";
    return json;
}

void GetTextTwoArguments(benchmark::State& state) {
    GameTextModel model;
    model.LoadText(Table());
    const Engine::FormatArg args[] = {12, 340};
    for (auto _ : state) benchmark::DoNotOptimize(model.GetText("reward_line", args));
}
BENCHMARK(GetTextTwoArguments);

void CompositeFormatAlone(benchmark::State& state) {
    const std::string text = "You merged {0} items and earned {1} coins.";
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Format(text, 12, 340));
}
BENCHMARK(CompositeFormatAlone);

void FmtFormat(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fmt::format("You merged {} items and earned {} coins.", 12, 340));
}
BENCHMARK(FmtFormat);

std::string Paragraph() {
    const std::string sentence =
        "把幼苗拖到另一株相同的幼苗上，看著它慢慢長大。三株小樹苗會長成一棵小樹，每一棵長大的樹都會為市集攤位"
        "帶來新鮮的水果。";
    std::string out;
    while (out.size() < 200 * 3) out += sentence;  // 3 bytes a character
    return out.substr(0, 200 * 3);
}

void CjkParagraph(benchmark::State& state) {
    Engine::TextGenerationSettings s;
    s.font = Engine::Font::CreateDynamicFontFromOSFont("wqy-zenhei");
    if (!s.font) {
        state.SkipWithError("fonts-wqy-zenhei is not installed");
        return;
    }
    s.fontSize = 32;
    s.generationExtents = {600, 400};
    s.resizeTextForBestFit = state.range(0) != 0;
    s.resizeTextMinSize = 10;
    s.resizeTextMaxSize = 60;
    const std::string text = Paragraph();
    Engine::TextGenerator generator;
    generator.Populate(text, s);  // glyphs into the atlas
    for (auto _ : state) {
        generator.Populate(text, s);
        benchmark::DoNotOptimize(generator.verts().data());
    }
    state.counters["fontSize"] = generator.fontSizeUsedForBestFit();
    state.counters["lines"] = generator.lineCount();
}
BENCHMARK(CjkParagraph)->Arg(0)->Arg(1)->ArgName("bestFit")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

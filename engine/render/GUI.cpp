/*
 * Records overlay commands in one process-wide list tagged with its frame number. Recording and
 * reading both go through CurrentList, so even a frame without calls reads as empty.
 */
#include "engine/render/GUI.h"

#include "engine/core/Time.h"

namespace Engine {

namespace {

struct FrameList {
    // Starts at -1, a number meant to match no real frame, so the first access stamps the list.
    int frame = -1;
    std::vector<GUI::Command> commands;
};

FrameList& Storage() {
    static FrameList list;
    return list;
}

}  // namespace

std::vector<GUI::Command>& GUI::CurrentList() {
    FrameList& list = Storage();
    if (list.frame != Time::frameCount()) {
        list.frame = Time::frameCount();
        list.commands.clear();  // keeps its capacity: a steady overlay allocates nothing per frame
    }
    return list.commands;
}

void GUI::Box(const Rect& rect, const Color& color) {
    CurrentList().push_back({Command::Kind::Box, rect, color, {}, 0});
}

void GUI::Label(const Rect& rect, std::string_view text, const Color& color, int fontSize) {
    auto& list = CurrentList();
    list.push_back({Command::Kind::Label, rect, color, {}, fontSize});
    list.back().text.assign(text);
}

const std::vector<GUI::Command>& GUI::commands() {
    return CurrentList();
}

}  // namespace Engine

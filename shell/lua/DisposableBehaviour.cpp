/*
 * Keeps a static list of the existing instances, each knowing its own index, so that a destructor
 * can remove its entry in constant time.
 */
#include "shell/lua/DisposableBehaviour.h"

DisposableBehaviour::DisposableBehaviour() : liveIndex_(Live().size()) {
    Live().push_back(this);
}

DisposableBehaviour::~DisposableBehaviour() {
    std::vector<DisposableBehaviour*>& live = Live();
    DisposableBehaviour* last = live.back();
    // The last entry fills the gap; if this is the last one, both writes change nothing.
    live[liveIndex_] = last;
    last->liveIndex_ = liveIndex_;
    live.pop_back();
}

void DisposableBehaviour::OnDestroy() {
    LuaDispose();
}

std::vector<Engine::Ref<DisposableBehaviour>> DisposableBehaviour::All() {
    return {Live().begin(), Live().end()};
}

std::vector<DisposableBehaviour*>& DisposableBehaviour::Live() {
    static std::vector<DisposableBehaviour*> live;
    return live;
}

/*
 * Attaches the pool's component through a replaceable factory.
 */
#include "shell/assets/PooledInstance.h"

PooledInstance::Factory& PooledInstance::factory() {
    // Created on first use, so SetFactory works even during static initialisation.
    static Factory instance;
    return instance;
}

PooledInstance* PooledInstance::AddTo(Engine::GameObject& go) {
    return factory() ? factory()(go) : go.AddComponent<PooledInstance>();
}

void PooledInstance::SetFactory(Factory factory) {
    PooledInstance::factory() = std::move(factory);
}

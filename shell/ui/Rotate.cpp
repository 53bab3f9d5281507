/*
 * Start reads the angles once and Update writes the stored copy back, so a rotation set elsewhere
 * in between is overwritten.
 */
#include "shell/ui/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

void Rotate::Register() {
    Engine::ComponentRegistry::Register<Rotate>();
}

void Rotate::Start() {
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    angle.y += kDegreesPerSecond * Engine::Time::deltaTime();
    transform()->SetEulerAngles(angle);
}

/*
 * Switches off the holder's own game object when it awakes.
 */
#include "shell/assets/AddressableLoadRoot.h"

void AddressableLoadRoot::Awake() {
    gameObject()->SetActive(false);
}

#pragma once

// Registers the asset loading components and records (the pool, its instance container, the atlas
// loader and its entries, the loader's holder, the web picture loader) so that scenes can carry
// them. Idempotent; main thread, before any scene is read.
void RegisterAssetComponents();

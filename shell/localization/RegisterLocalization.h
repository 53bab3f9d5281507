#pragma once

// Declares the localization components and managers to the scene registry.
void RegisterLocalizationComponents();

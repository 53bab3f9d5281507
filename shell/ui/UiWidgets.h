#pragma once

// Declares the mesh effects, render helpers and small widgets to the component registry.
void RegisterUiWidgets();

#pragma once

#include "app/workspace.h"

// Chooses and fills the workspace and makes it the current directory, the
// start directory of everything that follows. When the workspace cannot be
// made or entered, says so and why in an error box and returns false: the
// program ends before anything else is shown.
bool enterWorkspace(const Workspace::Inputs &inputs);

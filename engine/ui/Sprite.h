// The UI draws the same Sprite as the 3D sprite renderer: one type, so data files and the
// reflection tables see one layout.
#pragma once

#include "engine/render/Sprite.h"

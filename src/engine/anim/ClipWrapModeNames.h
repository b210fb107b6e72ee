#pragma once
// Template names of ClipWrapMode; include from .cpp files only.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Serialize.h"

namespace engine {
ENGINE_ENUM(ClipWrapMode, {ClipWrapMode::Default, "Default"}, {ClipWrapMode::Once, "Once"}, {ClipWrapMode::Loop, "Loop"},
            {ClipWrapMode::PingPong, "PingPong"}, {ClipWrapMode::ClampForever, "ClampForever"})
}  // namespace engine

/*
 * Describes the fitter's mode and ratio to the reflection system, so both can be reached by name.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/core/Serialize.h"

namespace engine {

// Each mode is paired with its text name; a mode added to the enum needs an entry here too.
ENGINE_ENUM(AspectRatioFitter::AspectMode, {AspectRatioFitter::AspectMode::None, "None"},
            {AspectRatioFitter::AspectMode::WidthControlsHeight, "WidthControlsHeight"},
            {AspectRatioFitter::AspectMode::HeightControlsWidth, "HeightControlsWidth"},
            {AspectRatioFitter::AspectMode::FitInParent, "FitInParent"},
            {AspectRatioFitter::AspectMode::EnvelopeParent, "EnvelopeParent"})

void AspectRatioFitter::Reflect(TypeBuilder<AspectRatioFitter>& t) {
  t.Field("aspectMode", &AspectRatioFitter::aspectMode).Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

ENGINE_REGISTER(AspectRatioFitter)

}  // namespace engine

/*
 * Describes the fit mode of each axis to the reflection system; the axes are separate fields, so
 * one can be fitted while the other stays unconstrained.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Serialize.h"

namespace engine {

ENGINE_ENUM(ContentSizeFitter::FitMode, {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
            {ContentSizeFitter::FitMode::MinSize, "MinSize"},
            {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"})

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

ENGINE_REGISTER(ContentSizeFitter)

}  // namespace engine

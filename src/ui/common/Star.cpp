/*
 * Builds a row of star buttons as child objects and rebuilds it on a change. Start picks the mode
 * from `type`, and both ChangeStar overloads store the new state, clear the children and add stars
 * one at a time through AddStar. A click comes back through ClickStar, which edits `values` and
 * goes through ChangeStar again. The traits at the top let the flag list be read, written and
 * cloned as a reflected field.
 */
#include "ui/common/Star.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/utils/SimpleLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
// Flag lists of templates: [true, false, ...].
template <>
struct FieldTraits<std::vector<bool>, void> {
  static void Read(std::vector<bool>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of true/false values");
    // The list read replaces the default flags, so its length decides the number of stars.
    v.clear();
    for (auto& e : j) {
      if (!e.is_boolean()) ctx.Fail("expected a list of true/false values");
      v.push_back(e.get<bool>());
    }
  }
  static Json Write(const std::vector<bool>& v) {
    Json a = Json::array();
    // Reading into a plain bool matters: vector<bool> yields proxy objects, not bools.
    for (bool b : v) a.push_back(b);
    return a;
  }
  static void Clone(const std::vector<bool>& s, std::vector<bool>& d, CloneContext&) { d = s; }
};
}  // namespace engine

namespace game {

ENGINE_ENUM(StartType, {StartType::Normal, "Normal"}, {StartType::BoolArray, "BoolArray"})

void Star::Start() {
  if (type == StartType::BoolArray)
    ChangeStar(std::vector<bool>(values));
  else
    ChangeStar(num_star);
}

// Removes every child, whatever created it, so other objects placed under this one are lost at the
// next change.
void Star::Clear() {
  std::vector<engine::GameObject*> children;
  for (engine::Transform* c : transform()->children()) children.push_back(c->gameObject());
  // Deferred: the star being clicked may be one of them.
  for (engine::GameObject* c : children) {
    // Hides the old star at once, since its destruction comes later and it would otherwise show
    // beside the new row.
    c->SetActive(false);
    engine::Object::Destroy(c);
  }
}

void Star::ChangeStar(int star) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With
  // max_star 5, a request for 7 gives 5 and -2 gives 0; with max_star -1 the result is 0.
  star = std::clamp(star, 0, std::max(0, max_star));
  num_star = star;
  Clear();
  for (int i = 0; i < star; ++i) AddStar(i, true);
  // With 3 of 5, Star_1 to Star_3 are lit and Star_4 and Star_5 unlit.
  if (!HIDE_INACTIVE_STAR)
    for (int i = star; i < max_star; ++i) AddStar(i, false);
}

void Star::ChangeStar(const std::vector<bool>& stars) {
  // Switches the mode as well, so from here on clicks take effect if userCanChange is set.
  // HIDE_INACTIVE_STAR has no say in this mode.
  type = StartType::BoolArray;
  values = stars;
  Clear();
  for (size_t i = 0; i < values.size(); ++i) AddStar(static_cast<int>(i), values[i]);
}

void Star::AddStar(int index, bool active) {
  engine::GameObject* go = engine::GameObject::CreateUI(fmt::format("Star_{0}", index + 1), transform());
  go->rectTransform()->SetSizeDelta({30, 30});
  go->transform()->SetLocalScale({1, 1, 1});
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = LoadStarSprite(active);
  img->preserveAspect = true;
  auto* btn = go->AddComponent<engine::Button>();
  btn->targetGraphic = img;
  engine::Ref<Star> self = this;
  // The listener is added in both modes; ClickStar decides whether the click counts. It keeps the
  // zero-based index, while the object's name counts from 1.
  btn->onClick.AddListener([self, index] {
    if (self) self->ClickStar(index);
  });
  go->SetActive(true);
}

void Star::ClickStar(int index) {
  SimpleLog::Log("Click star", index);
  if (!userCanChange || type != StartType::BoolArray) return;
  // With five flags, a click on index 2 gives true, true, true, false, false. A click on index 0
  // still leaves one star lit, so clicking cannot reach zero.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i) <= index;
  ChangeStar(std::vector<bool>(values));
}

// Counts the flags in `values`; num_star plays no part.
int Star::GetNumActive() const { return static_cast<int>(std::count(values.begin(), values.end(), true)); }

void Star::Reflect(engine::TypeBuilder<Star>& t) {
  t.Field("num_star", &Star::num_star)
      .Field("max_star", &Star::max_star)
      .Field("type", &Star::type)
      .Field("values", &Star::values)
      .Field("userCanChange", &Star::userCanChange)
      .Field("star_active", &Star::star_active)
      .Field("star_inactive", &Star::star_inactive)
      .Field("HIDE_INACTIVE_STAR", &Star::HIDE_INACTIVE_STAR);
}

ENGINE_REGISTER(Star)

}  // namespace game

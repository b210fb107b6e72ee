#pragma once
// A row of star images built at run time: `num_star` lit stars out of
// `max_star` (Normal), or one star per flag (BoolArray), which the player may
// change by tapping a star.
#include <memory>
#include <vector>

#include "engine/core/Script.h"
#include "engine/render/Sprite.h"

namespace game {

enum class StartType { Normal = 0, BoolArray = 1 };

class Star : public engine::Script {
  ENGINE_OBJECT(Star, engine::Script)
 public:
  int num_star = 0;
  int max_star = 5;
  StartType type = StartType::Normal;
  std::vector<bool> values = std::vector<bool>(5, false);
  bool userCanChange = true;
  std::shared_ptr<engine::Sprite> star_active, star_inactive;
  bool HIDE_INACTIVE_STAR = false;

  void Start() override;
  // Normal mode: min(star, max_star) lit stars, then the unlit ones up to
  // max_star (unless HIDE_INACTIVE_STAR).
  void ChangeStar(int star);
  // BoolArray mode: one star per flag.
  void ChangeStar(const std::vector<bool>& stars);
  void UpdateStar() { ChangeStar(num_star); }
  // BoolArray mode with userCanChange: stars 0..index lit, the rest unlit.
  void ClickStar(int index);
  int GetNumActive() const;
  std::shared_ptr<engine::Sprite> LoadStarSprite(bool isActive) const { return isActive ? star_active : star_inactive; }

  static void Reflect(engine::TypeBuilder<Star>& t);

 private:
  void Clear();
  void AddStar(int index, bool active);
};

}  // namespace game

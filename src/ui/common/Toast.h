#pragma once
// A short message in the middle of the screen that pops in, stays for its
// duration and destroys itself, on unscaled time (so it also runs while the
// game is paused). A new message on a toast that still shows replaces the
// old one with its own full duration.
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {

class Toast : public engine::Script {
  ENGINE_OBJECT(Toast, engine::Script)
 public:
  static constexpr const char* PATH = "Prefabs/UI/Toast";
  static inline engine::Ref<Toast> instance;

  engine::Ref<engine::GameObject> mainTextHolder;  // pops in
  engine::Ref<engine::Text> txt;
  engine::Color currentColor;  // the text's colour when the toast woke

  // The current toast, else a new one from the template.
  static Toast* getInstance();
  // Always a new toast of its own, beside the current one.
  static Toast* newInstance();

  void showToast(const std::string& text, float duration);
  static void ShowComingSoon();
  static void ShowNoInternet(const std::string& nameCode);
  static void ShowNoAdAvailable(const std::string& nameCode);
  // Stops the toast's animations and hides it.
  void forceHideToast();

  void Awake() override;

  static void Reflect(engine::TypeBuilder<Toast>& t);

 private:
  static Toast* Make();
  engine::Vector3 m_HolderScale{1, 1, 1};
  bool m_ScaleRecorded = false;
};

}  // namespace game

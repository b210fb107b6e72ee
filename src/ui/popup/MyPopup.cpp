/*
 * Animates popups in and out: a panel that pops to size and a background that fades. Show and Hide
 * tag their tweens with the object's instance id, so each first cancels what the other left
 * running. The end of the hide sequence calls OnAnimHideSuccess, which cleans up and may destroy
 * the object.
 */
#include "ui/popup/MyPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Shortcuts.UI.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "ui/popup/SoundButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

using namespace engine::tween;

void PopupBG::Validate() {
  gameObject()->SetName("PopupBG");
  if (!m_ImgBG) m_ImgBG = GetComponent<engine::Image>();
  if (m_ImgBG) m_ImgBG->color = m_ColorBG;
}

void PopupBG::Reflect(engine::TypeBuilder<PopupBG>& t) { t.Field("m_ImgBG", &PopupBG::m_ImgBG); }

void MyPopup::Show() {
  const int64_t id = gameObject()->GetInstanceID();
  // Without this, reopening during a hide would let the old sequence finish and switch off or
  // destroy the popup just shown.
  Tweens::KillById(id);
  m_IsShowing = true;
  gameObject()->SetActive(true);
  if (popup) {
    engine::Transform* t = popup->transform();
    t->SetLocalScale({0, 0, 0});
    // Overshoots to 1.2 in 0.2 s, then settles at 1 in 0.1 s. SetUpdate(true) keeps it moving
    // while the time scale is 0, as when a popup pauses the game.
    Tweens::Sequence()
        .Append(DOScale(t, engine::Vector3{1.2f, 1.2f, 1}, 0.2f))
        .Append(DOScale(t, engine::Vector3{1, 1, 1}, 0.1f))
        .SetId(id)
        .SetUpdate(true);
  }
  if (popupBG) {
    popupBG->gameObject()->SetActive(true);
    popupBG->color = engine::Color::clear();
    DOColor(popupBG.get(), PopupBG::m_ColorBG, 0.5f).SetId(id).SetUpdate(true);
  }
}

void MyPopup::Hide() {
  const int64_t id = gameObject()->GetInstanceID();
  Tweens::KillById(id);
  m_IsShowing = false;
  // The callback runs later and checks this reference, in case the popup is destroyed first.
  engine::Ref<MyPopup> self = this;
  auto done = [self] {
    if (self) self->OnAnimHideSuccess();
  };
  if (popup) {
    engine::Transform* t = popup->transform();
    Tweens::Sequence()
        .Append(DOScale(t, engine::Vector3{1.2f, 1.2f, 1}, 0.1f))
        .Append(DOScale(t, engine::Vector3{0, 0, 1}, 0.1f))
        .AppendCallback(done)
        .SetId(id)
        .SetUpdate(true);
  } else {
    // Even without a panel to animate, the cleanup goes through a sequence with the same id, so a
    // new Show can still cancel it.
    Tweens::Sequence().AppendCallback(done).SetId(id).SetUpdate(true);
  }
  if (popupBG) DOColor(popupBG.get(), engine::Color::clear(), 0.5f).SetId(id).SetUpdate(true);
}

// The popup's own object stays active unless m_AutoDestroy is set, so m_IsShowing tells whether it
// is open, not the active state.
void MyPopup::OnAnimHideSuccess() {
  if (popupBG) popupBG->gameObject()->SetActive(false);
  if (popup) popup->transform()->SetLocalScale({0, 0, 0});
  if (m_AutoDestroy) engine::Object::Destroy(gameObject());
}

// Skips buttons that already have the component, so calling it again adds no second one. Buttons
// created after Start need another call.
void MyPopup::AddSoundClickForButtons() {
  for (engine::Button* b : GetComponentsInChildren<engine::Button>(false))
    if (!b->GetComponent<SoundButton>()) b->gameObject()->AddComponent<SoundButton>();
}

void MyPopup::Start() { AddSoundClickForButtons(); }

void MyPopup::Reflect(engine::TypeBuilder<MyPopup>& t) {
  t.Field("popup", &MyPopup::popup)
      .Field("popupBG", &MyPopup::popupBG)
      .Field("m_AutoDestroy", &MyPopup::m_AutoDestroy)
      .Method("Show", &MyPopup::Show)
      .Method("Hide", &MyPopup::Hide);
}

ENGINE_REGISTER(PopupBG)
ENGINE_REGISTER(MyPopup)

}  // namespace game

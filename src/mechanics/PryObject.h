#pragma once
// The pry step: a finger-following interactor collider is switched on
// under the first touch and off when no finger is down; each entry of it
// into a piece's touch area counts one pry of that piece. A piece that had
// pryTime pries jumps to m_BownPos; at each landing one of the four status
// objects shows the share pried (<0.5, <0.75, <1, all). A loop sound plays
// while pries come less than m_TimeCheckSound apart. The task ends 0.05 s
// of scaled time after the last landing.
#include <functional>
#include <memory>
#include <vector>

#include "sequence/TweenEventModel.h"

namespace engine {
class AudioClip;
class Camera;
class Collider2D;
}  // namespace engine

namespace game {

class PryItem;

class PryObject : public InteractiveItem {
  ENGINE_OBJECT(PryObject, InteractiveItem)
 public:
  static constexpr float kEndDelay = 0.05f;
  static constexpr float kJumpHeight = 3;
  static constexpr float kJumpTime = 0.5f;
  static constexpr size_t kStatusCount = 4;

  std::vector<engine::Ref<PryItem>> m_PryItems;
  int itemPried = 0;
  int totalItem = 0;
  int pryTime = 5;  // pries each piece needs; overrides the pieces' own value
  std::vector<engine::Ref<engine::GameObject>> m_CornStatus;
  engine::Ref<engine::Transform> m_BownPos;
  engine::Ref<engine::GameObject> ActionsOnDoneHolder;
  engine::Ref<engine::GameObject> ActionsOnStartDrag;
  std::function<void()> onDone;
  std::function<void(bool)> m_OnDone;
  engine::Ref<engine::GameObject> m_Interactor;
  engine::Ref<engine::Transform> m_InteractorTransform;
  engine::Ref<engine::Collider2D> m_InteractorCollider;
  bool isTouchingScreen = false;
  engine::Ref<engine::Camera> myCamera;
  bool isDone = false;
  std::shared_ptr<engine::AudioClip> m_PryLoopSound;
  std::shared_ptr<engine::AudioClip> m_DonePrySound;
  bool isPlayingSound = false;
  float m_TimeCheckSound = 0.5f;
  double timeLastPlaySound = 0;

  void Awake() override;
  // Wires the pieces (assigned) and hides the interactor; a template
  // without pieces, interactor, target or four status objects is reported.
  void Start() override;
  engine::Routine IETween() override;
  // Moves the interactor with the first touch and times out the loop sound.
  void UpdateCompLogic() override;
  void OnPryItemTriggerEnter(engine::Collider2D* collider, PryItem* piece);
  // The piece jumps to m_BownPos; its landing is counted.
  void OnPryItemDone(PryItem* piece);
  void SetDone();

  static void Reflect(engine::TypeBuilder<PryObject>& t);

 private:
  void OnLanded(PryItem* piece);
};

}  // namespace game

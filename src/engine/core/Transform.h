#pragma once
// Position, rotation (Euler degrees on three axes) and scale, local and world,
// and the ordered children of an object.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
  ENGINE_OBJECT(Transform, Component)
 public:
  Transform* parent() const { return m_Parent; }
  // Re-parents; with worldPositionStays the world pose is kept, else the
  // local values are kept. Null makes it a root of its object's scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();

  int childCount() const { return static_cast<int>(m_Children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return m_Children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by "a/b/c" path of names; null when absent.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* parent) const;
  void DetachChildren();

  Vector3 localPosition() const { return m_LocalPosition; }
  virtual void SetLocalPosition(Vector3 p);
  Vector3 localEulerAngles() const { return m_LocalEuler; }
  void SetLocalEulerAngles(Vector3 e);
  Quaternion localRotation() const { return Quaternion::Euler(m_LocalEuler); }
  void SetLocalRotation(Quaternion q) { SetLocalEulerAngles(q.eulerAngles()); }
  Vector3 localScale() const { return m_LocalScale; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 e);
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
  Vector3 TransformVector(Vector3 v) const;
  void Translate(Vector3 d, bool worldSpace = false);
  void Rotate(Vector3 eulerDelta, bool worldSpace = false);
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  // Bumped on every change of this transform's own local values.
  uint64_t version() const { return m_Version; }
  bool hasChanged = false;

 protected:
  friend class GameObject;
  friend class World;
  void CopyPoseFrom(const Transform& o);
  void Touch() { ++m_Version; hasChanged = true; }

  Transform* m_Parent = nullptr;
  std::vector<Transform*> m_Children;
  Vector3 m_LocalPosition;
  Vector3 m_LocalEuler;
  Vector3 m_LocalScale{1, 1, 1};
  uint64_t m_Version = 0;
};

}  // namespace engine

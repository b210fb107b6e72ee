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
  // The parent transform (null for a root).
  Transform* parent() const { return m_Parent; }
  // Re-parents; with worldPositionStays the world pose is kept, else the
  // local values are kept. Null makes it a root of its object's scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // The topmost transform above it (itself for a root).
  Transform* root();

  // The number of direct children.
  int childCount() const { return static_cast<int>(m_Children.size()); }
  // The child at `index` in sibling order (null out of range).
  Transform* GetChild(int index) const;
  // The direct children in sibling order.
  const std::vector<Transform*>& children() const { return m_Children; }
  // Its place among its parent's children, or among its scene's roots.
  int GetSiblingIndex() const;
  // Moves it to `index` among its siblings (clamped); children draw and lay out in this order.
  void SetSiblingIndex(int index);
  // Moves it before its siblings.
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Moves it after its siblings.
  void SetAsLastSibling();
  // A descendant by "a/b/c" path of names; null when absent.
  Transform* Find(const std::string& path) const;
  // Itself or a descendant of `parent`.
  bool IsChildOf(const Transform* parent) const;
  // Makes every child a root, keeping its world pose.
  void DetachChildren();

  // Position in the parent's space.
  Vector3 localPosition() const { return m_LocalPosition; }
  // Sets the position in the parent's space.
  virtual void SetLocalPosition(Vector3 p);
  // Euler angles in degrees in the parent's space, as set.
  Vector3 localEulerAngles() const { return m_LocalEuler; }
  // Sets the Euler angles in degrees in the parent's space.
  void SetLocalEulerAngles(Vector3 e);
  // Rotation in the parent's space.
  Quaternion localRotation() const { return Quaternion::Euler(m_LocalEuler); }
  // Sets the rotation in the parent's space.
  void SetLocalRotation(Quaternion q) { SetLocalEulerAngles(q.eulerAngles()); }
  // Scale in the parent's space.
  Vector3 localScale() const { return m_LocalScale; }
  // Sets the scale in the parent's space.
  void SetLocalScale(Vector3 s);

  // Position in world space.
  Vector3 position() const;
  // Moves it to a world position.
  void SetPosition(Vector3 p);
  // Rotation in world space.
  Quaternion rotation() const;
  // Sets the rotation in world space.
  void SetRotation(Quaternion q);
  // Euler angles in world space, degrees (as set for a root).
  Vector3 eulerAngles() const;
  // Sets the Euler angles in world space, degrees.
  void SetEulerAngles(Vector3 e);
  // World scale: the product of the scales up the chain (rotation ignored).
  Vector3 lossyScale() const;

  // A local point in world space.
  Vector3 TransformPoint(Vector3 p) const;
  // A world point in local space (0 on an axis scaled to 0).
  Vector3 InverseTransformPoint(Vector3 p) const;
  // A local direction in world space: rotation only.
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  // A world direction in local space: rotation only.
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
  // A local vector in world space: rotation and scale, no translation.
  Vector3 TransformVector(Vector3 v) const;
  // Moves by `d`, in local axes unless worldSpace.
  void Translate(Vector3 d, bool worldSpace = false);
  // Turns by Euler angles in degrees, about local axes unless worldSpace.
  void Rotate(Vector3 eulerDelta, bool worldSpace = false);
  // Its local y axis in world space.
  Vector3 up() const { return rotation() * Vector3::up(); }
  // Its local x axis in world space.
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

#pragma once
// Base of every engine object, and Ref<T>: a non-owning reference that tests
// false once its object is destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class TypeInfo;
template <typename T>
class TypeBuilder;  // Serialize.h
class GameObject;
class Transform;

// Shared by an object and every Ref to it; outlives the object.
struct LifeBlock {
  bool alive = true;
};

#define ENGINE_OBJECT(T, Base)                                    \
 public:                                                          \
  using Super = Base;                                             \
  static const ::engine::TypeInfo& StaticType();                  \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
                                                                  \
 private:

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The registry entry of Object, the root of every type.
  static const TypeInfo& StaticType();
  // The registry entry of the object's own type.
  virtual const TypeInfo& GetType() const;

  // A GameObject's own name; a component answers its object's name.
  virtual const std::string& GetName() const = 0;
  // Renames the object (a component renames its object).
  virtual void SetName(const std::string& name) = 0;
  // A number unique to the object for the whole run; later objects have higher ids.
  int64_t GetInstanceID() const { return m_InstanceId; }
  // The liveness block Refs share.
  const std::shared_ptr<LifeBlock>& Life() const { return m_Life; }
  // Not destroyed.
  bool IsAlive() const { return m_Life->alive; }

  // Destruction takes effect at the end of the frame, or after `delay`
  // seconds of scaled time.
  static void Destroy(Object* obj, float delay = 0);
  // Destroys the object at once.
  static void DestroyImmediate(Object* obj);
  // Moves the object's root to the persistent scene.
  static void DontDestroyOnLoad(Object* obj);

 protected:
  void MarkDead() { m_Life->alive = false; }

 private:
  friend class World;
  std::shared_ptr<LifeBlock> m_Life;
  int64_t m_InstanceId;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : m_Ptr(p) {  // NOLINT: converts like a pointer
    if (p) m_Life = static_cast<const Object*>(p)->Life();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  // The object, or null once it is destroyed.
  T* get() const { return (m_Life && m_Life->alive) ? m_Ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  // True when this ever pointed at an object (even a destroyed one).
  bool WasSet() const { return m_Ptr != nullptr; }
  // The pointer as set, destroyed or not (identity only; never dereference it).
  T* raw() const { return m_Ptr; }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* m_Ptr = nullptr;
  std::shared_ptr<LifeBlock> m_Life;
};

// True when `obj` is set and not destroyed.
inline bool IsAlive(const Object* obj) { return obj && obj->IsAlive(); }

}  // namespace engine

// TComponent: a named object with an owner. The owner frees what it owns when it is freed;
// a component freed on its own leaves its owner's list. Components that refer to each other
// learn of the other's end through Notification.
//
// Ownership: a component created with an owner belongs to it (keep only a raw pointer); one
// created without owner belongs to its creator (hold it in a std::unique_ptr).
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace rtl {

enum class TOperation { opInsert, opRemove };

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

class TComponent {
 public:
  explicit TComponent(TComponent* owner = nullptr);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // The class's name as the system prints it in messages ("TComponent", "TSQLQuery", ...).
  virtual String ClassName() const { return u"TComponent"; }

  TComponent* Owner() const { return FOwner; }
  const String& Name() const { return FName; }
  // A name is empty or an identifier (letters, digits, "_", not starting with a digit) and unique
  // among the owner's components (ASCII case ignored); otherwise EComponentError is raised:
  // "'x' is not a valid component name" / "A component named x already exists".
  void SetName(const String& name);

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)).get(); }
  // The owned component of that name (ASCII case ignored), nullptr when there is none.
  TComponent* FindComponent(const String& name) const;

  // Asks that other's Notification learns when this component is freed (and the other way).
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);
  bool Destroying() const { return FDestroying; }

 protected:
  // Called on the owner (and passed on to everything it owns) when a component is inserted into
  // or removed from it, and on every component that asked for a free notification of the one
  // being freed. Descendants clear their references to a removed component here.
  virtual void Notification(TComponent* component, TOperation operation);
  // Frees the owned components, the last first. A descendant whose owned components refer back
  // to it calls this first thing in its destructor, while it is still whole.
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* FOwner = nullptr;
  String FName;
  std::vector<std::unique_ptr<TComponent>> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  bool FDestroying = false;
};

}  // namespace rtl

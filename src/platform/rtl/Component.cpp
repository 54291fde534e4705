/*
 * Builds an ownership tree. Each owner holds its components in unique_ptrs and frees them, the
 * last first, when it is freed. A component freed on its own is released from its owner's list
 * without being freed twice. A separate list per component records who must hear of its end;
 * FreeNotification and RemoveFreeNotification edit both sides' lists together. Notification runs
 * on the owner and is passed down the tree to every owned component except the one concerned.
 */
#include "platform/rtl/Component.h"

#include <algorithm>

namespace rtl {

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  FDestroying = true;
  DestroyComponents();
  std::vector<TComponent*> notifies;
  // The list is swapped out first, so nothing a Notification call does can change the vector being
  // walked.
  notifies.swap(FFreeNotifies);
  for (TComponent* c : notifies) {
    auto& back = c->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    c->Notification(this, TOperation::opRemove);
  }
  // RemoveComponent releases this object's unique_ptr from the owner's list, so the owner does not
  // free it a second time.
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* component) {
  component->FOwner = this;
  FComponents.emplace_back(component);
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find_if(FComponents.begin(), FComponents.end(),
                         [&](const auto& p) { return p.get() == component; });
  if (it == FComponents.end()) return;
  it->release();  // the component is being freed by someone else
  FComponents.erase(it);
  component->FOwner = nullptr;
  Notification(component, TOperation::opRemove);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    // The pointer is released and FOwner cleared before delete. The child's destructor then skips
    // RemoveComponent, and Notification still sees a live object.
    TComponent* last = FComponents.back().release();
    FComponents.pop_back();
    last->FOwner = nullptr;
    Notification(last, TOperation::opRemove);
    delete last;
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove) {
    // A removed component is dropped from the free-notification list so no pointer to it is kept.
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component),
                        FFreeNotifies.end());
  }
  // The component concerned is skipped, so it is never told about itself.
  for (size_t i = 0; i < FComponents.size(); ++i)
    if (FComponents[i].get() != component) FComponents[i]->Notification(component, operation);
}

namespace {
bool IsIdentifier(const String& s) {
  // An empty name is accepted; it clears the name and is exempt from the uniqueness check.
  if (s.empty()) return true;
  auto letter = [](Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
  if (!letter(s[0])) return false;
  return std::all_of(s.begin(), s.end(), [&](Char c) { return letter(c) || (c >= u'0' && c <= u'9'); });
}
}  // namespace

void TComponent::SetName(const String& name) {
  if (name == FName) return;
  if (!IsIdentifier(name)) throw EComponentError(u"'" + name + u"' is not a valid component name");
  // A component without an owner is checked for syntax only, not uniqueness.
  if (FOwner && !name.empty()) {
    TComponent* other = FOwner->FindComponent(name);
    // Matching this component itself is allowed, so "Foo" can be renamed "FOO".
    if (other && other != this) throw EComponentError(u"A component named " + name + u" already exists");
  }
  FName = name;
}

TComponent* TComponent::FindComponent(const String& name) const {
  if (name.empty()) return nullptr;
  for (const auto& c : FComponents)
    if (SameText(c->FName, name)) return c.get();
  return nullptr;
}

void TComponent::FreeNotification(TComponent* other) {
  // Null and self are ignored. The find checks keep each pointer at most once on either side.
  if (!other || other == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end())
    FFreeNotifies.push_back(other);
  if (std::find(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this) == other->FFreeNotifies.end())
    other->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), other), FFreeNotifies.end());
  other->FFreeNotifies.erase(std::remove(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this),
                             other->FFreeNotifies.end());
}

}  // namespace rtl

#include "classlib/qxObserver.h"

#include <algorithm>

#include "platform/rtl/Exception.h"

TqxObserver::~TqxObserver() {
  SetSubject(nullptr);
}

void TqxObserver::SetSubject(TqxSubject* ASubject) {
  if (FSubject) FSubject->Detach(this);
  if (ASubject) ASubject->Attach(this);
}

void TqxObserver::Update(int Msg, void* Data) {
  if (OnUpdate && !IsUpdating()) OnUpdate(this, Msg, Data);
}

void TqxObserver::Call(int Msg, void* Caller, std::span<const TValue> Data) {
  if (OnCall) OnCall(this, Msg, Caller, Data);
}

TqxSubject::~TqxSubject() {
  Clear();
}

void TqxSubject::Attach(TqxObserver* AObserver) {
  if (!AObserver || HasObserver(AObserver)) return;
  // Listed at one subject at a time: the old subject would otherwise go on calling it after the
  // observer is gone.
  if (AObserver->FSubject) AObserver->FSubject->Detach(AObserver);
  FObservers.push_back(AObserver);
  AObserver->FSubject = this;
}

void TqxSubject::Detach(TqxObserver* AObserver) {
  auto it = std::find(FObservers.begin(), FObservers.end(), AObserver);
  if (it == FObservers.end()) return;
  FObservers.erase(it);
  AObserver->FSubject = nullptr;
}

bool TqxSubject::HasObserver(const TqxObserver* AObserver) const {
  return std::find(FObservers.begin(), FObservers.end(), AObserver) != FObservers.end();
}

std::unique_ptr<TqxObserver> TqxSubject::CreateAttached(TqxUpdateNotifyEvent AOnUpdate) {
  auto observer = std::make_unique<TqxObserver>();
  observer->OnUpdate = std::move(AOnUpdate);
  Attach(observer.get());
  return observer;
}

void TqxSubject::Clear() {
  while (!FObservers.empty()) FObservers.back()->SetSubject(nullptr);
}

void TqxSubject::Notify(int Msg, void* Data) {
  if (!FEnabled) return;
  // The observers may attach and detach while they are notified: walk the list as it was, and
  // call only those still attached (the pointer is compared, never followed, until then).
  const std::vector<TqxObserver*> observers = FObservers;
  for (size_t i = 0; i < observers.size(); ++i) {
    TqxObserver* observer = observers[i];
    try {
      if (!HasObserver(observer)) continue;
      observer->Update(Msg, Data);
      if (!HasObserver(observer)) continue;
      TValue value;
      if (Data) value = Data;
      observer->Call(Msg, nullptr, std::span<const TValue>(&value, 1));
    } catch (rtl::Exception& e) {
      // The observer's own message stays: it tells what went wrong.
      e.SetMessage(ClassName() + u".Notify: " + rtl::IntToStr(static_cast<int64_t>(i)) + u": " + e.Message());
      throw;
    }
  }
}

void TqxSubject::Notify(int Msg, void* Caller, std::span<const TValue> Data) {
  if (!FEnabled) return;
  const std::vector<TqxObserver*> observers = FObservers;
  for (TqxObserver* observer : observers)
    if (HasObserver(observer)) observer->Call(Msg, Caller, Data);
}

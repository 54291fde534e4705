// A small subject/observer pair: a subject notifies its attached observers, in the order they
// were attached, synchronously on the sending thread.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/rtl/Text.h"

class TqxObserver;
class TqxSubject;

// One value handed to Call; Notify (Msg, Data) passes Data as a void* (empty when Data is nil).
using TValue = std::any;

using TqxUpdateNotifyEvent = std::function<void(TqxObserver* Sender, int Msg, void* Data)>;
using TqxCallNotifyEvent =
    std::function<void(TqxObserver* Sender, int Msg, void* Caller, std::span<const TValue> Data)>;

class TqxObserver {
 public:
  TqxObserver() = default;
  // Detaches from its subject.
  virtual ~TqxObserver();
  TqxObserver(const TqxObserver&) = delete;
  TqxObserver& operator=(const TqxObserver&) = delete;

  TqxSubject* Subject() const { return FSubject; }
  // Detaches from the current subject, then attaches to ASubject (to the end of its list, also
  // when it is the same subject); nil only detaches.
  void SetSubject(TqxSubject* ASubject);

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
  }
  bool IsUpdating() const { return FUpdateCount > 0; }

  // Calls OnUpdate when it is set and the observer is not updating.
  virtual void Update(int Msg, void* Data);
  // Calls OnCall when it is set, updating or not.
  virtual void Call(int Msg, void* Caller, std::span<const TValue> Data);

  TqxUpdateNotifyEvent OnUpdate;
  TqxCallNotifyEvent OnCall;

 private:
  friend class TqxSubject;
  int FUpdateCount = 0;
  TqxSubject* FSubject = nullptr;  // not owned
};

class TqxSubject {
 public:
  TqxSubject() = default;
  // Detaches every observer; the observers live on.
  virtual ~TqxSubject();
  TqxSubject(const TqxSubject&) = delete;
  TqxSubject& operator=(const TqxSubject&) = delete;
  virtual String ClassName() const { return u"TqxSubject"; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled) { FEnabled = AEnabled; }
  int Count() const { return static_cast<int>(FObservers.size()); }
  TqxObserver* Observers(int AIndex) const { return FObservers.at(static_cast<size_t>(AIndex)); }

  // Ignores nil and an observer already attached here; an observer attached to another subject is
  // detached there first.
  void Attach(TqxObserver* AObserver);
  // Removes the observer (no effect when it is not attached here).
  void Detach(TqxObserver* AObserver);
  bool HasObserver(const TqxObserver* AObserver) const;
  // A plain observer with that OnUpdate, attached here; the caller owns it.
  std::unique_ptr<TqxObserver> CreateAttached(TqxUpdateNotifyEvent AOnUpdate);
  void Clear();

  // When enabled, each observer attached at the start, in order, gets Update (Msg, Data) and then
  // Call (Msg, nil, [Data]). An observer detached (or destroyed) meanwhile is skipped. An exception
  // out of an observer ends the walk; its message is prefixed with this subject's class name,
  // ".Notify: " and the observer's position.
  void Notify(int Msg, void* Data);
  // When enabled, Call (Msg, Caller, Data) on each observer attached at the start, in order.
  void Notify(int Msg, void* Caller, std::span<const TValue> Data);

 private:
  std::vector<TqxObserver*> FObservers;  // not owned
  bool FEnabled = true;
};

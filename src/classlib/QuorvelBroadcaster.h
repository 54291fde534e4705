// The process-wide broadcaster: one subject that carries numbered messages between the parts of
// the system, and the observer that listens to it.
#pragma once

#include "classlib/qxObserver.h"

// The broadcast messages; Data is the connection state (40, 41) or the state pool (42).
constexpr int BroadcastStateReconnected = 40;    // a state has just been reopened by a reconnect
constexpr int BroadcastStateConnected = 41;      // a new pooled state was connected
constexpr int BroadcastStatePoolDestroyed = 42;  // the connection-state pool is being destroyed

class TQuorvelBroadcaster : public TqxSubject {
 public:
  String ClassName() const override { return u"TQuorvelBroadcaster"; }
};

// An observer that attaches itself to the broadcaster when created (to nothing after the
// broadcaster's unit stopped).
class TQuorvelObserver : public TqxObserver {
 public:
  TQuorvelObserver();
};

// The broadcaster, created on first use; nil, and nothing created, once its unit has stopped.
TQuorvelBroadcaster* GetBroadcaster();
// True while the broadcaster's unit has not stopped.
bool BroadcasterActive();

namespace QuorvelBroadcaster {
struct TUnitController {
  static void Initialization();
  static void Finalization();
};
}  // namespace QuorvelBroadcaster

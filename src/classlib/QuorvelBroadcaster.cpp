/*
 * Keeps the process-wide broadcaster. GetBroadcaster creates it lazily and Finalization frees it;
 * after that GetBroadcaster answers nullptr and new observers attach to nothing.
 */
#include "classlib/QuorvelBroadcaster.h"

#include <memory>

namespace {

std::unique_ptr<TQuorvelBroadcaster> gBroadcaster;
bool gFinalized = false;

}  // namespace

TQuorvelObserver::TQuorvelObserver() {
  SetSubject(GetBroadcaster());
}

TQuorvelBroadcaster* GetBroadcaster() {
  if (gFinalized) return nullptr;
  if (!gBroadcaster) gBroadcaster = std::make_unique<TQuorvelBroadcaster>();
  return gBroadcaster.get();
}

// This is true before the first GetBroadcaster call as well. It reports whether the unit stopped,
// not whether a broadcaster exists.
bool BroadcasterActive() {
  return !gFinalized;
}

namespace QuorvelBroadcaster {

void TUnitController::Initialization() {
  gBroadcaster.reset();
  gFinalized = false;
}

void TUnitController::Finalization() {
  // Its observers are detached, not freed: their owners free them.
  gBroadcaster.reset();
  gFinalized = true;
}

}  // namespace QuorvelBroadcaster

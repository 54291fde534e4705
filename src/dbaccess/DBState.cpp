/*
 * Implements the concrete operations of the connection state: storing and sending the lock
 * time-out, the pool title, the reconnect announcement, the user's names and service keys, and the
 * liveness test.
 */
#include "dbaccess/DBState.h"

#include "classlib/Poolable.h"
#include "classlib/QuorvelBroadcaster.h"
#include "dbaccess/DbUser.h"

// The field is set before Execute runs, so LockTimeOut reports the new value even when the
// statement raises.
void TDbState::SetLockTimeOut(uint16_t Value) {
  FLockTimeOut = Value;
  Execute(u"/*" + ClassName() + u".SetLockTimeOut*/SET LOCK_TIMEOUT " + rtl::IntToStr(Value));
}

String TDbState::Title() const {
  return FPoolStateItem ? FPoolStateItem->PoolMeta().InstanceName() : String();
}

void TDbState::Reconnect() {
  // Without a broadcaster the call has no effect.
  if (TQuorvelBroadcaster* broadcaster = GetBroadcaster())
    broadcaster->Notify(BroadcastStateReconnected, static_cast<TDbState*>(this));
}

String TDbState::GetDatabaseName() {
  return FDbUser ? FDbUser->DatabaseName() : String();
}

String TDbState::GetServerName() {
  return FDbUser ? FDbUser->ServerName() : String();
}

String TDbState::GetServiceParam(const String& SectionName, const String& KeyName,
                                 const String& DefaultValue) {
  if (!FDbUser || !FDbUser->Sections()) return String();
  return FDbUser->Sections()->ReadString(SectionName, KeyName, DefaultValue);
}

bool TDbState::IsAlive() {
  return TransactionCount() != -1;
}

/*
 * Pools database connection states keyed by pool metas. Each Get first runs Init, which fills the
 * user list from a connection string or from the connection file. It then builds a singleton or
 * range meta and either fills its login from the current user (PrepareMeta) or makes the meta's
 * own login current (Sync), and asks the base collection for a matching free item. When none is
 * found, CreateAndOpen constructs a TStateItem, whose constructor checks the meta against the
 * current user and sets up a connection, then opens it and may broadcast it. Return gives states
 * back but refuses them mid-transaction, and Recycle deletes idle range states.
 */
#include "dbaccess/PoolableState.h"

#include "classlib/FileLog.h"
#include "classlib/QuorvelBroadcaster.h"
#include "classlib/SystemTL.h"
#include "dbaccess/DbAdaptDBX.h"
#include "platform/os/Env.h"

namespace {

// Name of the parameter line that carries the provider text; TStateItem clears its value only in
// the copy handed to SetupConnection.
constexpr char16_t kProviderKey[] = u"DbAccessProvider";
constexpr char16_t kReadOnlyState[] = u"ReadOnlyState";
constexpr int kCapacity = 30;
// Recycle deletes a range state only when more than this many minutes have passed since its state
// changed.
constexpr int kRecycleMinutes = 30;
// Passed as the lock timeout to every state's SetupConnection.
constexpr int kLockTimeOut = 2000;

// Writes the four login lines under the names that the TStateItem constructor and PrepareMeta look
// for, so a meta from Read, Reserve or Write carries its own login.
void AddLogin(TPoolMeta& meta, const String& server, const String& database, const String& user,
              const String& password) {
  meta.Params().Add(u"HostName=" + server);
  meta.Params().Add(u"Database=" + database);
  meta.Params().Add(u"User_Name=" + user);
  meta.Params().Add(u"Password=" + password);
}

}  // namespace

// Every value other than daptAdo gives "Dbx".
String DbAccessProviderText(TDbAccessProviderType AProvider) {
  return AProvider == daptAdo ? u"Ado" : u"Dbx";
}

// ---- TStateItem

TStateItem::TStateItem(TStateCollection& Collection, std::unique_ptr<TPoolMeta> APoolMeta)
    : TPoolableItem(Collection, std::move(APoolMeta), StaticClassName()) {
  const TPoolMeta& meta = PoolMeta();
  TDbUserCollection* users = Collection.DBUserList();
  // The user list is nil until Init runs, and the check below is then skipped.
  TDbUser* user = users ? users->CurrentDbUser() : nullptr;
  const int host = meta.Params().IndexOfName(u"HostName");
  const int database = meta.Params().IndexOfName(u"Database");
  // A case-sensitive check, made only when there is a current user and the meta has both lines:
  // meta HostName=[SRV1] against user HostName=[srv1] raises, while a meta without a Database line
  // passes.
  if (user && host >= 0 && database >= 0) {
    const String metaHost = meta.Params().ValueFromIndex(host);
    const String metaDatabase = meta.Params().ValueFromIndex(database);
    const String userHost = user->Params().Values(u"HostName");
    const String userDatabase = user->Params().Values(u"Database");
    if (metaHost != userHost || metaDatabase != userDatabase)
      throw EQuorvelException(u"TStateItem", u"Create",
                              u"DbUser at current index does not mach metadata (Meta: Host=%s; Db=%s; "
                              u"DbUser: Index=%d; Host=%s; Db=%s)",
                              {metaHost, metaDatabase, users->Index(), userHost, userDatabase});
  }

  // Copied so the provider line is cleared only for the connection setup; the meta's own Params
  // keep it.
  rtl::TStringList params;
  for (int i = 0; i < meta.Params().Count(); ++i) params.Add(meta.Params()[i]);
  const String provider = params.Values(kProviderKey);
  // Any provider text other than "Dbx", including an empty one, raises before a state is made.
  if (provider != DbAccessProviderText(daptDbx))
    throw EQuorvelException(u"TStateItem", u"Create",
                            u"The database access provider '" + provider + u"' has no connection state.");
  FDBState = std::make_unique<TPSQLConnection>();
  // The back link lets Return find the pooled item from the state alone.
  FDBState->SetPoolStateItem(this);
  // The user may be nil when the list has no current user.
  FDBState->SetDbUser(user);
  params.SetValues(kProviderKey, String());
  // The state is named by the item ID. It is read-only only when the instance name is exactly
  // "ReadOnlyState", so the "ReadOnly" meta from Read and the SingleUserMode_ states are not
  // read-only.
  FDBState->SetupConnection(rtl::IntToStr(ID()), params, meta.InstanceName() == kReadOnlyState, kLockTimeOut);
}

TStateItem::~TStateItem() = default;

// ---- TStateCollection

TStateCollection::TStateCollection(TPoolableItemClass AItemClass)
    : TPoolableCollection(std::move(AItemClass)) {
  SetCapacity(kCapacity);
}

TStateCollection::~TStateCollection() {
  // The states go before the users they refer to.
  Clear();
}

void TStateCollection::Init(TPoolType APoolType, const String& ADbUserFilePath,
                            const String& ConnectionString) {
  // Remembered so that the server and database are logged only by the call that created the list.
  const bool created = !FDBUserList;
  if (created) FDBUserList = std::make_unique<TDbUserCollection>();
  if (!ConnectionString.empty()) {
    rtl::TStringList params;
    // Splits at every ';': "HostName=[S];Database=D" gives two lines, and a string without ';'
    // gives one.
    size_t start = 0;
    for (;;) {
      const size_t end = ConnectionString.find(u';', start);
      params.Add(ConnectionString.substr(start, end == String::npos ? String::npos : end - start));
      if (end == String::npos) break;
      start = end + 1;
    }
    // Makes the matching user current or appends a new one; the connection file is not read in
    // this case.
    FDBUserList->Sync(params);
  } else if (FDBUserList->Count() == 0) {
    rtl::TCollectionItem::Create<TDbUserSys>(*FDBUserList, ADbUserFilePath, APoolType);
  }
  if (created && FileLogInstance) {
    TDbUser* user = CurrentDbUser();
    FileLogInstance->Add(letInfo, ClassName() + u".Init", u"ServerName;DatabaseName",
                         {user ? user->ServerName() : String(), user ? user->DatabaseName() : String()});
  }
}

void TStateCollection::PrepareMeta(TPoolMeta& AMeta, TDbAccessProviderType AProvider) const {
  rtl::TStringList& params = AMeta.Params();
  // A meta without HostName has all its lines replaced by the current user's, while a meta that
  // names a server keeps its own login. With no current user it ends up with only the provider
  // line.
  if (params.IndexOfName(u"HostName") < 0) {
    params.Clear();
    if (TDbUser* user = CurrentDbUser())
      for (int i = 0; i < user->Params().Count(); ++i) params.Add(user->Params()[i]);
  }
  // The provider line is set in every case; TStateItem refuses any value but Dbx.
  params.SetValues(kProviderKey, DbAccessProviderText(AProvider));
}

TDbState& TStateCollection::CreateAndOpen(std::unique_ptr<TPoolMeta> AMeta, int ACountBefore,
                                          bool AMayNotify) {
  // The item constructor runs outside the try, so when it raises there is no item for the catch
  // below to delete.
  TStateItem& item = rtl::TCollectionItem::Create<TStateItem>(*this, std::move(AMeta));
  TDbState& state = item.DBState();
  try {
    // A state found already connected is reconnected only when it is writeable and fails IsAlive;
    // it is not announced again.
    if (state.Connected()) {
      if (state.Writeable() && !state.IsAlive()) state.Reconnect();
    } else {
      state.SetConnected(true);
      state.SetExplicitDefaults();
      TDbUser* user = CurrentDbUser();
      const String database = user ? user->Params().Values(u"Database") : String();
      // Announced only when the caller allows it, the collection has grown past the count taken
      // before Init, the database is not MSDB in any letter case, the instance name is not exactly
      // "SingleUserMode", and the broadcaster is active.
      if (AMayNotify && Count() > ACountBefore && rtl::UpperCase(database) != u"MSDB" &&
          item.PoolMeta().InstanceName() != u"SingleUserMode" && BroadcasterActive())
        GetBroadcaster()->Notify(BroadcastStateConnected, &state);
    }
  } catch (...) {
    // An unopened or unannounced state would stay lent (a reserved name could never be had
    // again) or be handed out unopened: it leaves the pool, and its connection closes.
    const int index = item.Index();
    // The index is checked because the item may already have left the collection.
    if (index >= 0) Delete(index);
    throw;
  }
  return state;
}

TDbState& TStateCollection::Get(TDbAccessProviderType AProvider) {
  // Runs the default search for the connection file while the user list is still empty.
  Init(ptNormal, String(), String());
  TDbUser* user = CurrentDbUser();
  // The singleton flag is true here, as in Read; reserved names in the named Get and in Reserve
  // pass false.
  std::unique_ptr<TPoolMeta> meta = TPoolMetaFactory::Singleton(
      FSingleUserMode ? u"SingleUserMode_" + (user ? user->DatabaseName() : String())
                      : String(kReadOnlyState),
      true);
  PrepareMeta(*meta, AProvider);
  if (TPoolableItem* found = TPoolableCollection::Get(GetItemClass(), meta))
    return static_cast<TStateItem*>(found)->DBState();
  // The default state is never announced.
  return CreateAndOpen(std::move(meta), Count(), false);
}

TDbState& TStateCollection::Get(const String& AName, bool AReserved, TDbAccessProviderType AProvider) {
  // Taken before Init, for CreateAndOpen's announcement test.
  const int countBefore = Count();
  Init(ptNormal, String(), String());
  // Single-user mode ignores the name and the reservation and hands out the default state.
  if (FSingleUserMode) return Get(AProvider);
  std::unique_ptr<TPoolMeta> meta;
  if (AReserved) {
    meta = TPoolMetaFactory::Singleton(AName, false);
  } else {
    std::unique_ptr<TPoolMetaRange> range = TPoolMetaFactory::Range(AName, 0, true, 30, 60);
    // The range's minimum-period-keep event runs Recycle, which deletes idle range states of every
    // name.
    range->OnRangeMinPeriodKeepEvent = [this](TPoolMeta&) { Recycle(); };
    meta = std::move(range);
  }
  PrepareMeta(*meta, AProvider);
  if (TPoolableItem* found = TPoolableCollection::Get(GetItemClass(), meta))
    return static_cast<TStateItem*>(found)->DBState();
  return CreateAndOpen(std::move(meta), countBefore, true);
}

TDbState& TStateCollection::Get(std::unique_ptr<TPoolMeta> AItemMeta, TDbAccessProviderType AProvider,
                                bool ANotify) {
  const int countBefore = Count();
  Init(ptNormal, String(), String());
  if (FSingleUserMode) return Get(AProvider);
  // Makes the meta's login the current user, appending it when new, so the server and database
  // check in the TStateItem constructor passes; PrepareMeta is not used, so the meta keeps its
  // lines as given.
  FDBUserList->Sync(AItemMeta->Params());
  AItemMeta->Params().SetValues(kProviderKey, DbAccessProviderText(AProvider));
  if (TPoolableItem* found = TPoolableCollection::Get(GetItemClass(), AItemMeta))
    return static_cast<TStateItem*>(found)->DBState();
  return CreateAndOpen(std::move(AItemMeta), countBefore, ANotify);
}

std::unique_ptr<TPoolMetaSingleton> TStateCollection::Read(const String& AServerName,
                                                           const String& ADatabaseName,
                                                           const String& AUser_Name,
                                                           const String& APassword) {
  // Named "ReadOnly", not "ReadOnlyState", so its state is not set up read-only.
  std::unique_ptr<TPoolMetaSingleton> meta = TPoolMetaFactory::Singleton(u"ReadOnly", true);
  AddLogin(*meta, AServerName, ADatabaseName, AUser_Name, APassword);
  return meta;
}

std::unique_ptr<TPoolMetaSingleton> TStateCollection::Reserve(const String& AInstanceName,
                                                              const String& AServerName,
                                                              const String& ADatabaseName,
                                                              const String& AUser_Name,
                                                              const String& APassword) {
  std::unique_ptr<TPoolMetaSingleton> meta = TPoolMetaFactory::Singleton(AInstanceName, false);
  AddLogin(*meta, AServerName, ADatabaseName, AUser_Name, APassword);
  return meta;
}

std::unique_ptr<TPoolMetaRange> TStateCollection::Write(const String& AUsedByName, const String& AServerName,
                                                        const String& ADatabaseName, const String& AUser_Name,
                                                        const String& APassword) {
  // A range with the caller's name and no OnRangeMinPeriodKeepEvent, unlike the ranges from the
  // named Get.
  std::unique_ptr<TPoolMetaRange> meta = TPoolMetaFactory::Range(AUsedByName, 0, false, 0, 0);
  AddLogin(*meta, AServerName, ADatabaseName, AUser_Name, APassword);
  return meta;
}

void TStateCollection::Return(TDbState& AState) {
  // Refused only when InTransaction holds and TransactionCount is above zero.
  if (AState.InTransaction() && AState.TransactionCount() > 0)
    throw EQuorvelException(ClassName(), u"Return",
                            u"You cannot drop a state (" + AState.Title() + u") which is in a transaction!");
  // A state without a pool item is returned silently.
  if (TPoolableItem* item = AState.PoolStateItem()) TPoolableCollection::Return(*item);
}

void TStateCollection::Recycle() {
  const rtl::TDateTime now = os::CurrentEnv().Now();
  // Walks backward so that a Delete does not shift the items still to be checked.
  for (int i = Count() - 1; i >= 0; --i) {
    const auto* range = dynamic_cast<const TPoolMetaRange*>(&PoolItem(i).PoolMeta());
    // Example: a state changed at 10:00 is kept at 10:30 (30 minutes, not more) and deleted at
    // 10:31 when it is recyclable and not in use.
    if (range && range->Recyclable() && !range->InUse() &&
        rtl::MinutesBetween(now, range->StateChanged()) > kRecycleMinutes)
      Delete(i);
  }
}

void TStateCollection::BeforeDestruction() {
  if (BroadcasterActive()) GetBroadcaster()->Notify(BroadcastStatePoolDestroyed, this);
}

TStateCollection* GetStateCollection() {
  TPool* pool = GetPool();
  // Nil when the process pool is gone.
  return pool ? &pool->GetCollection<TStateCollection>() : nullptr;
}

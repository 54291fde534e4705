// The pool of the process's connection states, a collection of the object pool. States are asked
// for by name: the default state is one shared, read-only connection; a reserved name gets a
// connection of its own that nobody else may take while it is lent; any other name takes a free
// connection from a range of interchangeable ones, closed after half an hour of disuse. The
// collection keeps the list of connection users and reads the connection file into it on first
// use. Message 41 announces every new pooled connection, 42 the collection's end.
#pragma once

#include <memory>

#include "classlib/Poolable.h"
#include "dbaccess/DBState.h"
#include "dbaccess/DbUser.h"
#include "dbaccess/PoolTL.h"

class TStateCollection;

// One pooled state: the item creates, sets up and owns it (it is opened by the collection).
class TStateItem : public TPoolableItem {
 public:
  // Raises (and the item does not stay in the collection) when the meta's server or database
  // differ from the current connection user's, or when its provider has no implementation.
  TStateItem(TStateCollection& Collection, std::unique_ptr<TPoolMeta> APoolMeta);
  ~TStateItem() override;
  static TPoolableItemClass StaticClassName() { return u"TStateItem"; }

  TDbState& DBState() const { return *FDBState; }

 private:
  std::unique_ptr<TDbState> FDBState;
};

class TStateCollection : public TPoolableCollection {
 public:
  // Capacity 30 states, no user list yet, SingleUserMode off.
  explicit TStateCollection(TPoolableItemClass AItemClass);
  ~TStateCollection() override;
  String ClassName() const override { return StaticClassName(); }
  static String StaticClassName() { return u"TStateCollection"; }
  static TPoolableItemClass GetItemClass() { return TStateItem::StaticClassName(); }

  // The connection users; nil until the first Init.
  TDbUserCollection* DBUserList() const { return FDBUserList.get(); }
  // While set, every Get hands out the writeable default state "SingleUserMode_" + database.
  bool SingleUserMode() const { return FSingleUserMode; }
  void SetSingleUserMode(bool Value) { FSingleUserMode = Value; }

  // Creates the user list; with a connection string ("name=value;...") makes its user current,
  // otherwise reads the connection file while the list is empty.
  void Init(TPoolType APoolType, const String& ADbUserFilePath, const String& ConnectionString);

  // The default state, shared by every caller: "ReadOnlyState".
  TDbState& Get(TDbAccessProviderType AProvider);
  // A named state: reserved (exclusive while lent) or from the range of that name.
  TDbState& Get(const String& AName, bool AReserved, TDbAccessProviderType AProvider);
  // A state for a meta built by the caller (Read, Reserve, Write).
  TDbState& Get(std::unique_ptr<TPoolMeta> AItemMeta, TDbAccessProviderType AProvider, bool ANotify);

  static std::unique_ptr<TPoolMetaSingleton> Read(const String& AServerName, const String& ADatabaseName,
                                                  const String& AUser_Name, const String& APassword);
  static std::unique_ptr<TPoolMetaSingleton> Reserve(const String& AInstanceName, const String& AServerName,
                                                     const String& ADatabaseName, const String& AUser_Name,
                                                     const String& APassword);
  static std::unique_ptr<TPoolMetaRange> Write(const String& AUsedByName, const String& AServerName,
                                               const String& ADatabaseName, const String& AUser_Name,
                                               const String& APassword);

  using TPoolableCollection::Return;
  // Gives a lent state back; refused while the state is in a transaction.
  void Return(TDbState& AState);
  // Deletes the range states not used for more than 30 minutes.
  void Recycle() override;
  // Message 42 to the broadcaster while it is active.
  void BeforeDestruction() override;

 private:
  void PrepareMeta(TPoolMeta& AMeta, TDbAccessProviderType AProvider) const;
  TDbUser* CurrentDbUser() const { return FDBUserList ? FDBUserList->CurrentDbUser() : nullptr; }
  // Creates the item for the meta and opens its state. AMayNotify: message 41 when the
  // conditions for it hold. A state that cannot be opened, or whose announcement fails, leaves
  // the pool again.
  TDbState& CreateAndOpen(std::unique_ptr<TPoolMeta> AMeta, int ACountBefore, bool AMayNotify);

  std::unique_ptr<TDbUserCollection> FDBUserList;
  bool FSingleUserMode = false;
};

// The provider's text in a meta's parameters ("Dbx", "Ado").
String DbAccessProviderText(TDbAccessProviderType AProvider);

// The state collection of the process-wide pool; nil when there is no pool (after unit stop).
TStateCollection* GetStateCollection();

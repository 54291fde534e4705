// The process-wide object pool: long-lived, expensive objects (connection states, prepared
// components) kept for reuse. The pool holds one collection per collection class; each item is
// described by its pool meta. A caller asks a collection for an item with a request meta: the
// collection lends an item that can serve the request, or answers nil, and the caller then creates
// the item with that very meta.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Collection.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"

class TPoolMeta;
using TPoolMetaNotifyEvent = std::function<void(TPoolMeta& Sender)>;

// The description by which an item is requested and matched.
class TPoolMeta {
 public:
  virtual ~TPoolMeta() = default;
  TPoolMeta(const TPoolMeta&) = delete;
  TPoolMeta& operator=(const TPoolMeta&) = delete;
  virtual String ClassName() const { return u"TPoolMeta"; }

  bool InUse() const { return FInUse; }
  rtl::TDateTime StateChanged() const { return FStateChanged; }  // the time of the last release
  const String& InstanceNameOld() const { return FInstanceNameOld; }
  const String& InstanceName() const { return FInstanceName; }
  // Lines name=value, compared line by line to match requests with items; the owner's business.
  rtl::TStringList& Params() { return FParams; }
  const rtl::TStringList& Params() const { return FParams; }

  // Whether an exclusive new meta of this kind may stand beside AOther: a range and a singleton
  // may not share a name.
  virtual bool IsCompatible(const TPoolMeta& AOther) const;
  // Whether the item this meta describes can serve ARequest. Raises when a reserved singleton is
  // requested while its item is lent.
  virtual bool CanServe(const TPoolMeta& ARequest) const;
  virtual bool IsExclusive() const { return true; }
  virtual bool IsValid() const = 0;
  virtual void SetStateChanged(rtl::TDateTime AValue);
  // Lends (True) or releases (False); a range item lent takes its new user's name.
  virtual void SetInUse(bool AInUse, const String& AInstanceName);

  // Params as text for messages, the value of every password parameter masked.
  String ParamsTextMasked() const;

 protected:
  // A new meta starts in use, named AInstanceName.
  explicit TPoolMeta(const String& AInstanceName);

 private:
  bool FInUse = false;
  rtl::TDateTime FStateChanged = 0;
  String FInstanceNameOld;
  String FInstanceName;
  rtl::TStringList FParams;
};

// One named instance, shared by everyone or reserved for one user at a time.
class TPoolMetaSingleton : public TPoolMeta {
 public:
  TPoolMetaSingleton(const String& AInstanceName, bool AShared);
  String ClassName() const override { return u"TPoolMetaSingleton"; }
  bool Shared() const { return FShared; }
  bool CanServe(const TPoolMeta& ARequest) const override;
  bool IsExclusive() const override { return !FShared; }
  bool IsValid() const override { return !InstanceName().empty(); }

 private:
  bool FShared = false;
};

// Interchangeable items that any user with the same parameters may take.
class TPoolMetaRange : public TPoolMeta {
 public:
  TPoolMetaRange(const String& AInstanceName, int AMaxCount, bool ARecyclable, int AMinPeriod,
                 int ACleanupPeriod);
  String ClassName() const override { return u"TPoolMetaRange"; }
  int MaxCount() const { return FMaxCount; }  // 0: no bound; stored, not enforced
  bool Recyclable() const { return FRecyclable; }
  int MinPeriodKeep() const { return FMinPeriodKeep; }      // minutes
  int MaxPeriodExpire() const { return FMaxPeriodExpire; }  // minutes
  bool CanServe(const TPoolMeta& ARequest) const override;
  bool IsValid() const override { return true; }
  // Stores the time; a recyclable range then fires OnRangeMinPeriodKeepEvent.
  void SetStateChanged(rtl::TDateTime AValue) override;

  // Only OnRangeMinPeriodKeepEvent is ever fired; the other two are kept for their owners.
  TPoolMetaNotifyEvent OnRangeMaxCountEvent;
  TPoolMetaNotifyEvent OnRangeMaxPeriodExpireEvent;
  TPoolMetaNotifyEvent OnRangeMinPeriodKeepEvent;

 private:
  int FMaxCount;
  bool FRecyclable;
  int FMinPeriodKeep;
  int FMaxPeriodExpire;
};

// Builds checked metas; raises EQuorvelException on a contradictory description.
class TPoolMetaFactory {
 public:
  static std::unique_ptr<TPoolMetaRange> Range(const String& ARangeName, int AMaxCount, bool ARecyclable,
                                               int AMinPeriodKeep, int AMaxPeriodExpire);
  static std::unique_ptr<TPoolMetaSingleton> Singleton(const String& AInstanceName, bool AShared);
};

class TPoolableCollection;

// The class of an item, by its class name.
using TPoolableItemClass = String;

// An item of a pooled collection; it owns its meta.
class TPoolableItem : public rtl::TCollectionItem {
 public:
  // Asks ACollection's BeforeCreateCheck first: on refusal the meta is freed and ERangeError
  // raised, and nothing is added; otherwise the item is appended to ACollection, which owns it.
  // Descendants pass their class name. Create items with rtl::TCollectionItem::Create<T>.
  TPoolableItem(TPoolableCollection& ACollection, std::unique_ptr<TPoolMeta> APoolMeta,
                TPoolableItemClass AClassName = StaticClassName());
  static TPoolableItemClass StaticClassName() { return u"TPoolableItem"; }
  const TPoolableItemClass& ClassName() const { return FClassName; }
  TPoolMeta& PoolMeta() const { return *FPoolMeta; }

 private:
  TPoolableItemClass FClassName;
  std::unique_ptr<TPoolMeta> FPoolMeta;
};

// A collection of the pool: capacity, look-up by meta, lending and return. Descendants set their
// capacity in their constructor and declare ClassName and StaticClassName.
class TPoolableCollection : public rtl::TCollection {
 public:
  explicit TPoolableCollection(TPoolableItemClass AItemClass);
  virtual String ClassName() const { return StaticClassName(); }
  static String StaticClassName() { return u"TPoolableCollection"; }
  static TPoolableItemClass GetItemClass() { return TPoolableItem::StaticClassName(); }
  const TPoolableItemClass& ItemClass() const { return FItemClass; }

  TPoolableItem& PoolItem(int AIndex) const { return static_cast<TPoolableItem&>(Items(AIndex)); }
  bool Recyclable() const { return FRecyclable; }  // stored only
  void SetRecyclable(bool AValue) { FRecyclable = AValue; }
  TPoolMetaFactory& Meta() { return FMeta; }

  virtual void Recycle() {}
  void DoRecycle() { Recycle(); }
  // The last item that can serve ARequest (the newest wins), -1 when none.
  virtual int IndexOf(const TPoolMeta& ARequest) const;
  // Whether an item with ANewMeta may be created beside the present ones.
  virtual bool BeforeCreateCheck(const TPoolMeta& ANewMeta) const;
  // Marks the item not in use.
  virtual void Return(TPoolableItem& AItem);
  // Lends the item that can serve APoolMeta (the request meta is then freed) or answers nil
  // (the caller keeps the meta and creates the item with it). Raises on an invalid request, when
  // the capacity is reached, or when a reserved item is lent; the request meta is then freed.
  virtual TPoolableItem* Get(const TPoolableItemClass& APoolableItemClass,
                             std::unique_ptr<TPoolMeta>& APoolMeta);

  // Teardown that may raise (a notice to listeners, say), run by the pool before it frees the
  // collection; the destructor itself only frees.
  virtual void BeforeDestruction() {}

 private:
  TPoolableItemClass FItemClass;
  bool FRecyclable = false;
  TPoolMetaFactory FMeta;
};

// The one process-wide pool; reach it through GetPool.
class TPool {
 public:
  // Raises "TPool implementation is singleton. Only one instance permited." while a pool exists.
  TPool();
  // Frees what Destroy left; the unit's pool variable no longer points here.
  virtual ~TPool();
  TPool(const TPool&) = delete;
  TPool& operator=(const TPool&) = delete;

  // The collection of class T, created (with T's item class) on first use.
  template <class T>
  T& GetCollection() {
    if (TPoolableCollection* found = FindCollection(T::StaticClassName())) return dynamic_cast<T&>(*found);
    auto collection = std::make_unique<T>(T::GetItemClass());
    T& result = *collection;
    FList.push_back(std::move(collection));
    return result;
  }
  int CollectionCount() const { return static_cast<int>(FList.size()); }
  TPoolableCollection& Collections(int AIndex) const { return *FList.at(static_cast<size_t>(AIndex)); }

  // Hands the item back to the collection that holds it.
  virtual void Return(TPoolableItem& AItem);
  // Frees the collections, the last first; an exception out of a collection's teardown is raised
  // on with "TPool.Destroy1: " in front of its message.
  void Destroy();

 private:
  TPoolableCollection* FindCollection(const String& AClassName) const;
  std::vector<std::unique_ptr<TPoolableCollection>> FList;
};

// The pool, created on first use; nil, and nothing created, once its unit has stopped.
TPool* GetPool();

namespace Poolable {
struct TUnitController {
  static void Initialization();
  static void Finalization();
};
}  // namespace Poolable

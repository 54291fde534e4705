/*
 * Implements matching and lending for the pool. A request meta is compared with each item's meta
 * through CanServe: the singleton and range kinds first narrow the match, then the base compares
 * parameters and use. TPoolableCollection::Get searches its items through IndexOf and either marks
 * the match in use under the requester's name or answers nullptr while capacity remains.
 * BeforeCreateCheck vets each new item before it enters a collection. The unit shares a pool
 * pointer, the pool GetPool owns and a finalized flag; Initialization clears them, and
 * Finalization destroys the collections and refuses any later pool.
 */
#include "classlib/Poolable.h"

#include "classlib/SystemTL.h"
#include "platform/os/Env.h"
#include "platform/rtl/Exception.h"

namespace {

TPool* gPool = nullptr;             // the pool in use, whoever created it
std::unique_ptr<TPool> gOwnedPool;  // the pool GetPool created
// Set by Finalization so that GetPool answers nullptr afterwards; Initialization clears it again.
bool gFinalized = false;

constexpr char16_t kCR[] = u"\r";
constexpr char16_t kMaskedValue[] = u"*****";

String BoolDigit(bool value) {
  return value ? u"1" : u"0";
}

// Parameter names that carry a password: Password, PWD, ProxyPassword, ...
bool IsPasswordName(const String& name) {
  // Upper-casing makes the test case-insensitive, so "DbPwd" and "proxypassword" both count, as
  // does any name that merely contains PWD.
  String upper = rtl::UpperCase(name);
  return upper.find(u"PASSWORD") != String::npos || upper.find(u"PASSWD") != String::npos ||
         upper.find(u"PWD") != String::npos;
}

// Decided by dynamic type, so a class derived from TPoolMetaRange also counts as a range.
bool IsRange(const TPoolMeta& meta) {
  return dynamic_cast<const TPoolMetaRange*>(&meta) != nullptr;
}

const TPoolMetaSingleton* AsSingleton(const TPoolMeta& meta) {
  return dynamic_cast<const TPoolMetaSingleton*>(&meta);
}

}  // namespace

// ---- TPoolMeta

TPoolMeta::TPoolMeta(const String& AInstanceName) {
  // This runs while only the base part exists, so the singleton check inside SetInUse sees a plain
  // TPoolMeta: the meta is marked in use and takes a non-empty name.
  SetInUse(true, AInstanceName);
}

bool TPoolMeta::IsCompatible(const TPoolMeta& AOther) const {
  // Metas with different names never conflict. With the same name, two ranges or two non-ranges
  // may coexist, but a range may not stand beside a singleton.
  if (InstanceName() != AOther.InstanceName()) return true;
  return IsRange(*this) == IsRange(AOther);
}

bool TPoolMeta::CanServe(const TPoolMeta& ARequest) const {
  // Parameters must match line for line before use is looked at.
  if (!Params().Equals(ARequest.Params())) return false;
  const TPoolMetaSingleton* singleton = AsSingleton(ARequest);
  // A shared singleton request matches whether or not the item is lent; any other request matches
  // only a free item.
  if ((singleton && singleton->Shared()) || !InUse()) return true;
  // A reserved singleton request whose item is lent raises instead of answering false, which also
  // ends the search in IndexOf and Get, so no second item with that reserved name gets created.
  if (singleton)
    throw rtl::ERangeError(ClassName() + u".IndexOf Reserved item in use: PoolItemMetaClass = " +
                           ARequest.ClassName() + kCR + u"New Item: InstanceName=" + ARequest.InstanceName() +
                           u"; InUse=" + BoolDigit(ARequest.InUse()) + u"; Params:" + kCR +
                           ARequest.ParamsTextMasked() + kCR + u"Pool Item: InstanceName=" + InstanceName() +
                           u"; InUse=" + BoolDigit(InUse()) + u"; Params:" + kCR + ParamsTextMasked());
  // A range request meeting a lent item only answers false, so the search goes on to the other
  // items.
  return false;
}

void TPoolMeta::SetStateChanged(rtl::TDateTime AValue) {
  FStateChanged = AValue;
}

void TPoolMeta::SetInUse(bool AInUse, const String& AInstanceName) {
  const TPoolMetaSingleton* singleton = AsSingleton(*this);
  // A shared singleton is in use for its whole life.
  if (!(singleton && singleton->Shared())) FInUse = AInUse;
  // The name changes when the meta had none yet, or when a non-singleton is lent under a non-empty
  // name. Example: a range item named A lent to B ends with InstanceNameOld A and InstanceName B.
  // A singleton keeps its first name.
  if ((FInstanceName.empty() && !AInstanceName.empty()) || (!singleton && !AInstanceName.empty() && AInUse)) {
    FInstanceNameOld = FInstanceName;
    FInstanceName = AInstanceName;
  }
  // The release time is stamped through the virtual setter, so for a range meta this can fire the
  // recyclable event.
  if (!FInUse) SetStateChanged(os::CurrentEnv().Now());
}

String TPoolMeta::ParamsTextMasked() const {
  // These texts reach error messages and logs.
  rtl::TStringList masked;
  // Only lines that contain '=' and have a password-like name are rewritten; the name stays and
  // the value is replaced, so "PWD=abc" becomes "PWD=*****".
  for (int i = 0; i < FParams.Count(); ++i) {
    const String& line = FParams[i];
    if (line.find(u'=') != String::npos && IsPasswordName(FParams.Names(i)))
      masked.Add(FParams.Names(i) + u"=" + kMaskedValue);
    else
      masked.Add(line);
  }
  return masked.Text();
}

// ---- TPoolMetaSingleton, TPoolMetaRange

TPoolMetaSingleton::TPoolMetaSingleton(const String& AInstanceName, bool AShared) : TPoolMeta(AInstanceName) {
  FShared = AShared;
}

bool TPoolMetaSingleton::CanServe(const TPoolMeta& ARequest) const {
  const TPoolMetaSingleton* request = AsSingleton(ARequest);
  // A singleton serves only a singleton request with the same name and the same shared flag; the
  // parameter and use checks then come from the base.
  if (!request || request->InstanceName() != InstanceName() || request->Shared() != Shared()) return false;
  return TPoolMeta::CanServe(ARequest);
}

TPoolMetaRange::TPoolMetaRange(const String& AInstanceName, int AMaxCount, bool ARecyclable, int AMinPeriod,
                               int ACleanupPeriod)
    : TPoolMeta(AInstanceName),
      FMaxCount(AMaxCount),
      FRecyclable(ARecyclable),
      FMinPeriodKeep(AMinPeriod),
      FMaxPeriodExpire(ACleanupPeriod) {}

bool TPoolMetaRange::CanServe(const TPoolMeta& ARequest) const {
  auto* request = dynamic_cast<const TPoolMetaRange*>(&ARequest);
  // All four range settings must equal the request's. The name is not compared, so a range item
  // lent under one user's name can still serve another user.
  if (!request || request->MaxCount() != MaxCount() || request->Recyclable() != Recyclable() ||
      request->MinPeriodKeep() != MinPeriodKeep() || request->MaxPeriodExpire() != MaxPeriodExpire())
    return false;
  return TPoolMeta::CanServe(ARequest);
}

void TPoolMetaRange::SetStateChanged(rtl::TDateTime AValue) {
  TPoolMeta::SetStateChanged(AValue);
  // The event receives this meta and fires on every stamp, so on each release of a recyclable
  // range.
  if (FRecyclable && OnRangeMinPeriodKeepEvent) OnRangeMinPeriodKeepEvent(*this);
}

// ---- TPoolMetaFactory

std::unique_ptr<TPoolMetaRange> TPoolMetaFactory::Range(const String& ARangeName, int AMaxCount,
                                                        bool ARecyclable, int AMinPeriodKeep,
                                                        int AMaxPeriodExpire) {
  // Example: a count of 1 or -3 raises, while 0 (no bound) and 2 pass.
  if (AMaxCount == 1 || AMaxCount < 0)
    throw EQuorvelException(u"TPoolMetaFactory", u"Range",
                            u"Range can be 0 or >1. For one instance use Singleton.");
  // Periods need Recyclable, and an expiry must come after the keep period: keep 10 with expire 10
  // raises, expire 11 passes, and expire 0 with keep 10 passes.
  if (AMinPeriodKeep > 0 || AMaxPeriodExpire > 0) {
    if (!ARecyclable)
      throw EQuorvelException(u"TPoolMetaFactory", u"Range", u"Periods can only be used with Recyclable.");
    if (AMaxPeriodExpire > 0 && AMaxPeriodExpire <= AMinPeriodKeep)
      throw EQuorvelException(
          u"TPoolMetaFactory", u"Range",
          u"Expired items can not be defined with value less then minimum period to keep value.");
  }
  return std::make_unique<TPoolMetaRange>(ARangeName, AMaxCount, ARecyclable, AMinPeriodKeep,
                                          AMaxPeriodExpire);
}

std::unique_ptr<TPoolMetaSingleton> TPoolMetaFactory::Singleton(const String& AInstanceName, bool AShared) {
  // A singleton is matched by its name, so it must have one.
  if (AInstanceName.empty())
    throw EQuorvelException(u"TPoolMetaFactory", u"Singleton",
                            u"Singleton items have to be marked with a unique identifier name.");
  return std::make_unique<TPoolMetaSingleton>(AInstanceName, AShared);
}

// ---- TPoolableItem

namespace {

// Runs before the item joins the collection: a refused item never appears in it.
rtl::TCollection& CheckedCollection(TPoolableCollection& collection, const TPoolMeta* meta,
                                    const TPoolableItemClass& itemClass) {
  if (!meta) throw rtl::ERangeError(itemClass + u".Create: no pool meta");
  // The check runs in the base-class initializer of the item, so a refusal raises before the
  // TCollectionItem constructor is entered.
  if (!collection.BeforeCreateCheck(*meta))
    throw rtl::ERangeError(itemClass + u".Get.BeforeCreateCheck Reserved item in use: PoolItemMetaClass = '" +
                           meta->ClassName() + u"'");
  return collection;
}

}  // namespace

TPoolableItem::TPoolableItem(TPoolableCollection& ACollection, std::unique_ptr<TPoolMeta> APoolMeta,
                             TPoolableItemClass AClassName)
    : rtl::TCollectionItem(CheckedCollection(ACollection, APoolMeta.get(), AClassName)),
      FClassName(std::move(AClassName)),
      FPoolMeta(std::move(APoolMeta)) {}

// ---- TPoolableCollection

TPoolableCollection::TPoolableCollection(TPoolableItemClass AItemClass) : FItemClass(std::move(AItemClass)) {}

int TPoolableCollection::IndexOf(const TPoolMeta& ARequest) const {
  // A raise from CanServe ends the search at once, even when an earlier item could have served.
  for (int i = Count() - 1; i >= 0; --i)
    if (PoolItem(i).PoolMeta().CanServe(ARequest)) return i;
  return -1;
}

bool TPoolableCollection::BeforeCreateCheck(const TPoolMeta& ANewMeta) const {
  // Only exclusive metas are checked against the present items: ranges and reserved singletons. A
  // shared singleton is always allowed.
  if (!ANewMeta.IsExclusive()) return true;
  for (int i = 0; i < Count(); ++i)
    if (!ANewMeta.IsCompatible(PoolItem(i).PoolMeta())) return false;
  return true;
}

void TPoolableCollection::Return(TPoolableItem& AItem) {
  // Releasing passes an empty name, so the item keeps the name of its last user.
  AItem.PoolMeta().SetInUse(false, String());
}

TPoolableItem* TPoolableCollection::Get(const TPoolableItemClass& APoolableItemClass,
                                        std::unique_ptr<TPoolMeta>& APoolMeta) {
  try {
    // Validity depends on the kind: a singleton needs a name, a range is always valid.
    if (!APoolMeta || !APoolMeta->IsValid())
      throw EQuorvelException(ClassName(), u"Get", u"Invalid Pool Meta Data! Validation failed");
    int index = IndexOf(*APoolMeta);
    if (index >= 0) {
      TPoolableItem& item = PoolItem(index);
      // For a range item this takes on the requester's name (see SetInUse). Freeing the request
      // meta leaves the caller's pointer empty.
      item.PoolMeta().SetInUse(true, APoolMeta->InstanceName());
      APoolMeta.reset();
      return &item;
    }
    // A full collection raises and lists the names of items of the requested item class. Below
    // capacity the caller gets nullptr and keeps APoolMeta to create the item with.
    if (Count() >= Capacity()) {
      String names;
      for (int i = 0; i < Count(); ++i) {
        if (PoolItem(i).ClassName() != APoolableItemClass) continue;
        if (!names.empty()) names += u", ";
        names += PoolItem(i).PoolMeta().InstanceName();
      }
      throw rtl::ERangeError(ClassName() + u".Get: Capacity range overflow: Capacity = " +
                             rtl::IntToStr(Capacity()) + u". by PoolMetaClass = '" + APoolMeta->ClassName() +
                             u"' and item '" + APoolMeta->InstanceName() + u"'." + kCR +
                             u"Items in pool collection: " + names + u".");
    }
    return nullptr;
  } catch (rtl::Exception& e) {
    // Any rtl::Exception, including the range error from CanServe, frees the request meta and
    // gains this method's prefix before it is raised again.
    APoolMeta.reset();
    e.SetMessage(u"TPoolableCollection.Get: " + e.Message());
    throw;
  }
}

// ---- TPool

TPool::TPool() {
  // gPool is set here rather than in GetPool, so a pool created directly is also the one GetPool
  // hands out.
  if (gPool) throw rtl::Exception(u"TPool implementation is singleton. Only one instance permited.");
  gPool = this;
}

TPool::~TPool() {
  while (!FList.empty()) FList.pop_back();
  // A pool that is not the registered one leaves gPool untouched.
  if (gPool == this) gPool = nullptr;
}

TPoolableCollection* TPool::FindCollection(const String& AClassName) const {
  for (const auto& collection : FList)
    if (collection->ClassName() == AClassName) return collection.get();
  return nullptr;
}

void TPool::Return(TPoolableItem& AItem) {
  // Searches every collection by identity; an item found in none is ignored.
  for (const auto& collection : FList)
    for (int i = 0; i < collection->Count(); ++i)
      if (&collection->Items(i) == &AItem) {
        collection->Return(AItem);
        return;
      }
}

void TPool::Destroy() {
  // Walks from the end down. If BeforeDestruction raises, the exception leaves with its prefix,
  // and that collection and the ones before it stay in FList for the destructor to free.
  for (size_t i = FList.size(); i > 0; --i) {
    // A collection's teardown may have taken others with it.
    if (i > FList.size()) continue;
    try {
      FList[i - 1]->BeforeDestruction();
    } catch (rtl::Exception& e) {
      e.SetMessage(u"TPool.Destroy1: " + e.Message());
      throw;
    }
    // Erasing the unique_ptr frees the collection after its teardown succeeded.
    FList.erase(FList.begin() + static_cast<std::ptrdiff_t>(i - 1));
  }
}

TPool* GetPool() {
  if (gFinalized) return nullptr;
  // The constructor registers itself in gPool; the unique_ptr only holds ownership.
  if (!gPool) gOwnedPool = std::make_unique<TPool>();
  return gPool;
}

namespace Poolable {

void TUnitController::Initialization() {
  // Reset frees a pool that GetPool made; a pool created elsewhere is only forgotten.
  gOwnedPool.reset();
  gPool = nullptr;
  gFinalized = false;
}

void TUnitController::Finalization() {
  // Whatever happens while the pool is torn down, the unit ends with no pool and refuses a new one.
  struct Done {
    // A local's destructor runs even when Destroy raises, so the state is reset on both paths.
    ~Done() {
      gOwnedPool.reset();
      gPool = nullptr;
      gFinalized = true;
    }
  } done;
  // Destroy frees the collections; done frees the pool object itself only when GetPool made it.
  if (gPool) gPool->Destroy();
}

}  // namespace Poolable

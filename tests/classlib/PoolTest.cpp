/*
 * Tests the object pool: one global TPool owns one collection per collection class, and each
 * collection lends items that match a request's meta. A meta is a range, a shared singleton or a
 * reserved singleton, and a match needs the same kind, the same name rules and the same parameter
 * lines. Get frees the request when it lends an item or fails, and returns null when the caller
 * must create the item itself. Returning an item stamps it with the environment clock. The fixture
 * fixes that clock and restarts the pool unit around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/Poolable.h"
#include "classlib/SystemTL.h"
#include "platform/os/Env.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace {

class TTestItem : public TPoolableItem {
 public:
  // Passes the meta and its own class name to the base, which keeps the meta with the item.
  TTestItem(TPoolableCollection& c, std::unique_ptr<TPoolMeta> m)
      : TPoolableItem(c, std::move(m), u"TTestItem") {}
};

class TTestCollection : public TPoolableCollection {
 public:
  explicit TTestCollection(TPoolableItemClass itemClass) : TPoolableCollection(std::move(itemClass)) {
    // Capacity 3 is what the full-collection test fills and then overflows.
    SetCapacity(3);
  }
  String ClassName() const override { return StaticClassName(); }
  static String StaticClassName() { return u"TTestCollection"; }
  static TPoolableItemClass GetItemClass() { return u"TTestItem"; }
};

// A clock that stands still.
class FixedClockEnv : public os::ForwardingEnv {
 public:
  // A fixed moment lets the tests compare StateChanged exactly with clock.now.
  rtl::TDateTime now = rtl::EncodeDateTime(2024, 3, 1, 23, 30, 0, 0);
  rtl::TDateTime Now() override { return now; }
};

std::unique_ptr<TPoolMeta> WithParams(std::unique_ptr<TPoolMeta> meta, std::vector<String> lines) {
  // Lines are added in the order given, which matters because matching compares parameters line by
  // line.
  for (auto& l : lines) meta->Params().Add(l);
  return meta;
}

std::unique_ptr<TPoolMeta> Reserved(const String& name, std::vector<String> lines = {u"HostName=srv"}) {
  // The false flag makes the singleton reserved, so it can be lent to only one user at a time;
  // Shared below passes true.
  return WithParams(std::make_unique<TPoolMetaSingleton>(name, false), std::move(lines));
}
std::unique_ptr<TPoolMeta> Shared(const String& name, std::vector<String> lines = {u"HostName=srv"}) {
  return WithParams(std::make_unique<TPoolMetaSingleton>(name, true), std::move(lines));
}
std::unique_ptr<TPoolMeta> Range(const String& name, std::vector<String> lines = {u"HostName=srv"}) {
  // Maximum count 0 with recycling, a 30 minimum keep and a 60 expiry, values the factory accepts.
  return WithParams(TPoolMetaFactory::Range(name, 0, true, 30, 60), std::move(lines));
}

class Pool : public ::testing::Test {
 protected:
  void SetUp() override { Poolable::TUnitController::Initialization(); }
  void TearDown() override {
    // Finalization then Initialization, so every test ends with a fresh pool even when it stopped
    // the unit itself.
    Poolable::TUnitController::Finalization();
    Poolable::TUnitController::Initialization();
  }

  // GetCollection creates the collection on first use and returns that same object on later calls.
  TTestCollection& Collection() { return GetPool()->GetCollection<TTestCollection>(); }

  // Get, and on nil create the item with the request, as the pool's users do.
  TPoolableItem& Lend(std::unique_ptr<TPoolMeta> request) {
    // Get takes the request by reference to its pointer. When it returns an item, the request has
    // been freed. When it returns null, the request is still owned here and goes to the new item.
    if (TPoolableItem* found = Collection().Get(u"TTestItem", request)) {
      EXPECT_EQ(request, nullptr) << "the request is freed when an item is lent";
      return *found;
    }
    // Creating the item adds it to the collection, so later Get calls can find it.
    return rtl::TCollectionItem::Create<TTestItem>(Collection(), std::move(request));
  }

  // Returns the Get failure's message, or a marker text when Get did not throw.
  String GetFailure(std::unique_ptr<TPoolMeta> request) {
    try {
      Collection().Get(u"TTestItem", request);
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(request, nullptr) << "the request is freed on failure";
      return e.Message();
    }
    return u"(no exception)";
  }

  FixedClockEnv clock;
  os::EnvScope clockScope{clock};
};

TEST_F(Pool, ARangeItemServesTheNextUserUnderItsName) {
  int released = 0;
  auto first = Range(u"A");
  // This event fires when the recyclable range item is returned.
  static_cast<TPoolMetaRange&>(*first).OnRangeMinPeriodKeepEvent = [&](TPoolMeta&) { ++released; };
  TPoolableItem& item = Lend(std::move(first));
  EXPECT_EQ(Collection().Count(), 1);
  TPoolableItem& second = Lend(Range(u"B"));
  // A lent range item is not handed out again, so request B creates a second item and the count
  // becomes 2.
  EXPECT_NE(&second, &item) << "a lent range item serves nobody else";

  Collection().Return(item);
  EXPECT_FALSE(item.PoolMeta().InUse());
  // Return marks the item free and stamps it with the fixed clock time.
  EXPECT_EQ(item.PoolMeta().StateChanged(), clock.now);
  EXPECT_EQ(released, 1) << "a recyclable range reports its release";

  Collection().Return(second);
  // Both are free now: the newest matching item wins.
  TPoolableItem& again = Lend(Range(u"C"));
  // Both items are free and both match, and the later one, "second", is chosen. Its name becomes C
  // and the previous name B is kept as InstanceNameOld.
  EXPECT_EQ(&again, &second);
  EXPECT_EQ(again.PoolMeta().InstanceName(), u"C");
  EXPECT_EQ(again.PoolMeta().InstanceNameOld(), u"B");
  EXPECT_TRUE(again.PoolMeta().InUse());
  EXPECT_EQ(Collection().Count(), 2);
}

TEST_F(Pool, ASharedSingletonIsServedWhileLentAndStaysInUse) {
  TPoolableItem& item = Lend(Shared(u"ReadOnlyState"));
  // A shared singleton is lent again while it is still lent, so both requests get one item.
  EXPECT_EQ(&Lend(Shared(u"ReadOnlyState")), &item);
  Collection().Return(item);
  // Returning a shared singleton leaves it marked in use.
  EXPECT_TRUE(item.PoolMeta().InUse());
  EXPECT_EQ(&Lend(Shared(u"ReadOnlyState")), &item);
  EXPECT_EQ(Collection().Count(), 1);
}

TEST_F(Pool, AReservedSingletonInUseIsRefusedUntilReturned) {
  TPoolableItem& item = Lend(Reserved(u"NightAuditConnection"));
  // The reserved item is still lent, so Get throws rather than returning null, and no second item
  // is created.
  String message = GetFailure(Reserved(u"NightAuditConnection"));
  // rfind with start 0 is a prefix test. The message lists the new meta, then the pool item,
  // separated by "\r".
  EXPECT_EQ(message.rfind(
                u"TPoolableCollection.Get: TPoolMetaSingleton.IndexOf Reserved item in use: "
                u"PoolItemMetaClass = TPoolMetaSingleton\rNew Item: InstanceName=NightAuditConnection; "
                u"InUse=1; Params:\rHostName=srv\r\n\rPool Item: InstanceName=NightAuditConnection; InUse=1",
                0),
            0u)
      << rtl::ToUtf8(message);
  EXPECT_EQ(Collection().Count(), 1);
  Collection().Return(item);
  EXPECT_EQ(&Lend(Reserved(u"NightAuditConnection")), &item);
}

TEST_F(Pool, TheReservedInUseMessageMasksPasswords) {
  std::vector<String> params = {u"HostName=srv", u"User_Name=sa", u"Password=Secr3t!", u"PWD=Secr3t!"};
  Lend(Reserved(u"X", params));
  String message = GetFailure(Reserved(u"X", params));
  EXPECT_EQ(message.find(u"Secr3t!"), String::npos) << rtl::ToUtf8(message);
  // The values of Password and PWD appear as "*****" while User_Name is shown as it is.
  EXPECT_NE(message.find(u"User_Name=sa\r\nPassword=*****\r\nPWD=*****\r\n\rPool Item"), String::npos)
      << rtl::ToUtf8(message);
}

TEST_F(Pool, ParametersMustMatchLineByLine) {
  struct Case {
    std::vector<String> request;
    bool served;
  } cases[] = {
      {{u"HostName=srv", u"Database=Hotel"}, true},
      {{u"HostName=srv", u"Database=hotel"}, false},
      {{u"Database=Hotel", u"HostName=srv"}, false},
      {{u"HostName=srv"}, false},
      {{u"HostName=srv", u"Database=Hotel", u"User_Name=sa"}, false},
  };
  TPoolableItem& item = Lend(Range(u"A", {u"HostName=srv", u"Database=Hotel"}));
  Collection().Return(item);
  for (const auto& c : cases) {
    auto request = Range(u"B", c.request);
    // The returned item is the collection's only entry, so IndexOf gives 0 exactly when the
    // request is served.
    EXPECT_EQ(Collection().IndexOf(*request) == 0, c.served) << rtl::ToUtf8(c.request.back());
  }
}

TEST_F(Pool, SharedAndReservedOfOneNameNeverServeEachOther) {
  TPoolableItem& shared = Lend(Shared(u"S"));
  TPoolableItem& reserved = Lend(Reserved(u"S"));
  // One name but a different kind, so the reserved request creates a second item.
  EXPECT_NE(&shared, &reserved);
  Collection().Return(reserved);
  // Each kind is served only by its own item.
  EXPECT_EQ(&Lend(Shared(u"S")), &shared);
  EXPECT_EQ(&Lend(Reserved(u"S")), &reserved);
  EXPECT_EQ(Collection().Count(), 2);
}

TEST_F(Pool, AFullCollectionLendsAFreeMatchOrRaisesListingItsItems) {
  Lend(Reserved(u"R1"));
  TPoolableItem& free = Lend(Range(u"A"));
  Lend(Reserved(u"R2"));
  Collection().Return(free);
  // At capacity, a free match is still lent. Here A is renamed to B.
  EXPECT_EQ(&Lend(Range(u"B")), &free) << "a free matching item is lent at capacity";
  // Request C finds no free match and no room. The item list shows B where A was, because the lent
  // item took the new name.
  EXPECT_EQ(GetFailure(Range(u"C")),
            u"TPoolableCollection.Get: TTestCollection.Get: Capacity range overflow: Capacity = 3. by "
            u"PoolMetaClass = "
            u"'TPoolMetaRange' and item 'C'.\rItems in pool collection: R1, B, R2.");
  EXPECT_EQ(Collection().Count(), 3);
}

TEST_F(Pool, AnExclusiveMetaMayNotTakeTheNameOfAnItemOfTheOtherKind) {
  Lend(Range(u"N"));
  try {
    // A reserved singleton named like an existing range item is refused with ERangeError before
    // the item is added.
    rtl::TCollectionItem::Create<TTestItem>(Collection(), Reserved(u"N"));
    FAIL() << "created";
  } catch (const rtl::ERangeError& e) {
    EXPECT_EQ(
        e.Message(),
        u"TTestItem.Get.BeforeCreateCheck Reserved item in use: PoolItemMetaClass = 'TPoolMetaSingleton'");
  }
  EXPECT_EQ(Collection().Count(), 1);
  // A shared singleton may take the range item's name.
  rtl::TCollectionItem::Create<TTestItem>(Collection(), Shared(u"N"));
  EXPECT_EQ(Collection().Count(), 2);
  // Now a singleton owns the name N, so a range item named N is refused too.
  EXPECT_THROW(rtl::TCollectionItem::Create<TTestItem>(Collection(), Range(u"N", {u"Other=1"})),
               rtl::ERangeError)
      << "a range may not take a singleton's name either";
}

TEST_F(Pool, TheFactoryRefusesContradictoryMetas) {
  struct Case {
    int maxCount;
    bool recyclable;
    int minKeep, maxExpire;
    const char16_t* text;
  } cases[] = {
      {1, false, 0, 0, u"Range can be 0 or >1. For one instance use Singleton."},
      {-1, false, 0, 0, u"Range can be 0 or >1. For one instance use Singleton."},
      {0, false, 30, 0, u"Periods can only be used with Recyclable."},
      {0, false, 0, 60, u"Periods can only be used with Recyclable."},
      {0, true, 30, 30,
       u"Expired items can not be defined with value less then minimum period to keep value."},
      {2, true, 30, 10,
       u"Expired items can not be defined with value less then minimum period to keep value."},
  };
  for (const auto& c : cases) {
    try {
      TPoolMetaFactory::Range(u"R", c.maxCount, c.recyclable, c.minKeep, c.maxExpire);
      ADD_FAILURE() << rtl::ToUtf8(c.text);
    } catch (const EQuorvelException& e) {
      EXPECT_EQ(e.Message(), String(u"TPoolMetaFactory.Range: ") + c.text);
    }
  }
  auto range = TPoolMetaFactory::Range(u"R", 0, true, 30, 60);
  EXPECT_EQ(range->MaxPeriodExpire(), 60);
  EXPECT_TRUE(range->InUse()) << "a new meta starts in use";
  // A zero expiry with a 30 minimum keep and recycling is accepted.
  EXPECT_NO_THROW(TPoolMetaFactory::Range(u"R", 5, true, 30, 0));
}

TEST_F(Pool, ASingletonNeedsAName) {
  try {
    TPoolMetaFactory::Singleton(u"", true);
    FAIL();
  } catch (const EQuorvelException& e) {
    EXPECT_EQ(
        e.Message(),
        u"TPoolMetaFactory.Singleton: Singleton items have to be marked with a unique identifier name.");
  }
  // An unnamed reserved meta reaching the collection fails its validation with a message of its
  // own.
  EXPECT_EQ(GetFailure(Reserved(u"")),
            u"TPoolableCollection.Get: TTestCollection.Get: Invalid Pool Meta Data! Validation failed");
}

TEST_F(Pool, ThePoolIsOneAndGoneAfterItsUnitStops) {
  TPool* pool = GetPool();
  ASSERT_NE(pool, nullptr);
  try {
    // A second TPool raises in its constructor, and the global pool is left as it was.
    TPool second;
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"TPool implementation is singleton. Only one instance permited.");
  }
  EXPECT_EQ(GetPool(), pool);
  TTestCollection& c = pool->GetCollection<TTestCollection>();
  EXPECT_EQ(&pool->GetCollection<TTestCollection>(), &c);
  TPoolableItem& item = Lend(Reserved(u"R"));
  // The pool routes the return to the item's collection.
  pool->Return(item);
  EXPECT_FALSE(item.PoolMeta().InUse());

  Poolable::TUnitController::Finalization();
  EXPECT_EQ(GetPool(), nullptr);
}

// A collection that records its teardown, and can fail it.
std::string gTorn;
template <char N>
class TTornCollection : public TPoolableCollection {
 public:
  using TPoolableCollection::TPoolableCollection;
  static String StaticClassName() { return String(u"TTorn") + static_cast<char16_t>(N); }
  String ClassName() const override { return StaticClassName(); }
  // Records its letter, then the 'F' collection throws.
  void BeforeDestruction() override {
    gTorn += N;
    if (N == 'F') throw rtl::Exception(u"cannot close");
  }
};

TEST_F(Pool, CollectionsAreFreedLastFirstAndAFailureIsNamed) {
  gTorn.clear();
  GetPool()->GetCollection<TTornCollection<'A'>>();
  GetPool()->GetCollection<TTornCollection<'F'>>();
  GetPool()->GetCollection<TTornCollection<'C'>>();
  try {
    Poolable::TUnitController::Finalization();
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"TPool.Destroy1: cannot close");
  }
  // Teardown runs from the newest collection back: C, then F. F throws, so A is never torn down,
  // and the error carries the "TPool.Destroy1" prefix.
  EXPECT_EQ(gTorn, "CF");
  EXPECT_EQ(GetPool(), nullptr) << "the unit is stopped even when the teardown failed";
}

}  // namespace

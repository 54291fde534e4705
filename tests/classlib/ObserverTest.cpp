/*
 * Tests the subject/observer pair. A subject keeps its attached observers in attach order, and the
 * one-argument Notify calls each observer's OnUpdate and then its OnCall before moving on. The
 * form that takes a span calls only OnCall. The walk skips observers that were freed or detached
 * during it, and an observer exception stops the walk. Attaching, re-attaching and destroying
 * either side keep both ends' links consistent. The broadcaster unit owns one global subject,
 * which observers of the derived class join on construction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/QuorvelBroadcaster.h"
#include "classlib/qxObserver.h"
#include "platform/rtl/Exception.h"

namespace {

// Observers that write what they get into one trace: "U1:41" for Update, "C1:41" for Call.
struct Traced {
  // One trace string shared by every observer made through Add, so interleaving across observers
  // shows in a single string.
  std::string& trace;
  // Owns the observers. The unique_ptr keeps each observer's address stable while the vector
  // grows, and the subject holds those addresses.
  std::vector<std::unique_ptr<TqxObserver>> observers;

  TqxObserver& Add(TqxSubject& subject, char name) {
    auto o = std::make_unique<TqxObserver>();
    // The lambdas capture this, so this Traced must stay where it was built for as long as its
    // observers can be notified.
    o->OnUpdate = [this, name](TqxObserver*, int msg, void*) {
      trace += std::string(" U") + name + ":" + std::to_string(msg);
    };
    o->OnCall = [this, name](TqxObserver*, int msg, void*, std::span<const TValue>) {
      trace += std::string(" C") + name + ":" + std::to_string(msg);
    };
    // SetSubject attaches at the end of the subject's list, which fixes the notification order.
    o->SetSubject(&subject);
    observers.push_back(std::move(o));
    return *observers.back();
  }
};

TEST(Subject, NotifiesEachObserverWithUpdateThenCallInAttachOrder) {
  std::string trace;
  TqxSubject subject;
  Traced t{trace, {}};
  t.Add(subject, '1');
  t.Add(subject, '2');
  subject.Notify(41, nullptr);
  // Each observer gets Update then Call before the next observer is reached.
  EXPECT_EQ(trace, " U1:41 C1:41 U2:41 C2:41");

  trace.clear();
  // BeginUpdate raises the observer's updating counter; while it is above zero, OnUpdate is
  // skipped but OnCall still runs.
  t.observers[0]->BeginUpdate();
  subject.Notify(40, nullptr);
  EXPECT_EQ(trace, " C1:40 U2:40 C2:40") << "an updating observer still gets Call";
  t.observers[0]->EndUpdate();
  // This second EndUpdate runs with the counter already at 0.
  t.observers[0]->EndUpdate();
  EXPECT_FALSE(t.observers[0]->IsUpdating());
  t.observers[0]->BeginUpdate();
  EXPECT_TRUE(t.observers[0]->IsUpdating()) << "EndUpdate below zero keeps the counter at 0";

  trace.clear();
  // A disabled subject drops both Notify forms, so the trace stays empty.
  subject.SetEnabled(false);
  subject.Notify(42, nullptr);
  TValue v;
  subject.Notify(42, nullptr, std::span<const TValue>(&v, 1));
  EXPECT_EQ(trace, "");
}

TEST(Subject, CallGetsDataAsOneValueEmptyForNil) {
  TqxSubject subject;
  TqxObserver o;
  std::vector<std::any> got;
  // The one-argument Notify hands the void* to OnCall as a single value in a one-element span,
  // with a null caller.
  o.OnCall = [&](TqxObserver* sender, int, void* caller, std::span<const TValue> data) {
    EXPECT_EQ(sender, &o);
    EXPECT_EQ(caller, nullptr);
    ASSERT_EQ(data.size(), 1u);
    got.push_back(data[0]);
  };
  subject.Attach(&o);
  int payload = 7;
  subject.Notify(41, &payload);
  subject.Notify(41, nullptr);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(std::any_cast<void*>(got[0]), &payload);
  // A null pointer arrives as an empty value, not as a value holding a null void*.
  EXPECT_FALSE(got[1].has_value());
}

TEST(Subject, AnObserverExceptionKeepsItsMessageAndStopsTheWalk) {
  std::string trace;
  TQuorvelBroadcaster subject;
  Traced t{trace, {}};
  t.Add(subject, '1');
  TqxObserver failing;
  failing.OnUpdate = [](TqxObserver*, int, void*) { throw rtl::EConvertError(u"no such user"); };
  failing.SetSubject(&subject);
  t.Add(subject, '3');
  try {
    subject.Notify(41, nullptr);
    FAIL() << "no exception";
  } catch (const rtl::EConvertError& e) {
    // The broadcaster rethrows the same exception type. It prefixes the message with its class
    // name, "Notify" and 1, the failing observer's zero-based position in attach order.
    EXPECT_EQ(e.Message(), u"TQuorvelBroadcaster.Notify: 1: no such user");
  }
  EXPECT_EQ(trace, " U1:41 C1:41") << "the observers after the failing one are not notified";
}

TEST(Subject, ObserversDetachedOrDestroyedDuringTheWalkAreNotCalled) {
  std::string trace;
  TqxSubject subject;
  Traced t{trace, {}};
  TqxObserver& first = t.Add(subject, '1');
  t.Add(subject, '2');
  t.Add(subject, '3');
  t.Add(subject, '4');
  // The first observer frees the second, detaches the third and itself.
  first.OnUpdate = [&](TqxObserver*, int, void*) {
    trace += " U1";
    t.observers[1].reset();
    subject.Detach(t.observers[2].get());
    subject.Detach(&first);
  };
  subject.Notify(41, nullptr);
  // Observer 2 was freed and observer 3 detached before their turn, so neither is called. Observer
  // 1 detached itself after its Update, so its Call is skipped too. Only observer 4 remains
  // attached.
  EXPECT_EQ(trace, " U1 U4:41 C4:41");
  EXPECT_EQ(subject.Count(), 1);

  // The same in the Call form.
  trace.clear();
  // Observer 5 lands at observers[4], because observers[1] is now null but still takes a slot.
  t.Add(subject, '5');
  t.observers[3]->OnCall = [&](TqxObserver*, int, void*, std::span<const TValue>) {
    trace += " C4";
    t.observers[4].reset();
  };
  subject.Notify(9, nullptr, {});
  // The span form calls only OnCall, so observer 4 gives no Update. Observer 5, freed during 4's
  // Call, is never reached.
  EXPECT_EQ(trace, " C4");
}

TEST(Subject, AttachingElsewhereLeavesTheOldSubject) {
  TqxSubject a, b;
  auto o = std::make_unique<TqxObserver>();
  a.Attach(o.get());
  a.Attach(o.get());
  // Attaching an observer already in the list does not add a second entry.
  EXPECT_EQ(a.Count(), 1) << "attaching twice leaves one entry";
  // Attaching to b first removes the observer from a, so an observer belongs to at most one
  // subject.
  b.Attach(o.get());
  EXPECT_FALSE(a.HasObserver(o.get()));
  EXPECT_EQ(o->Subject(), &b);
  o.reset();
  // Destroying the observer removes it from b's list.
  EXPECT_EQ(b.Count(), 0);
  a.Notify(41, nullptr);  // must not reach the freed observer
}

TEST(Subject, SettingTheSameSubjectMovesTheObserverToTheEnd) {
  TqxSubject subject;
  TqxObserver o1, o2;
  subject.Attach(&o1);
  subject.Attach(&o2);
  // Setting the current subject again detaches and re-attaches the observer, which moves it from
  // position 0 to the end.
  o1.SetSubject(&subject);
  EXPECT_EQ(subject.Observers(0), &o2);
  EXPECT_EQ(subject.Observers(1), &o1);
  // CreateAttached appends the new observer at the end and returns it owned by the caller.
  auto created = subject.CreateAttached(nullptr);
  EXPECT_EQ(subject.Observers(2), created.get());
  {
    TqxSubject gone;
    o2.SetSubject(&gone);
  }
  EXPECT_EQ(o2.Subject(), nullptr) << "a freed subject detaches its observers";
}

class Broadcaster : public ::testing::Test {
 protected:
  void SetUp() override { QuorvelBroadcaster::TUnitController::Initialization(); }
  void TearDown() override { QuorvelBroadcaster::TUnitController::Initialization(); }
};

TEST_F(Broadcaster, IsCreatedOnceAndTakesItsObservers) {
  EXPECT_EQ(BroadcastStateReconnected, 40);
  EXPECT_EQ(BroadcastStateConnected, 41);
  EXPECT_EQ(BroadcastStatePoolDestroyed, 42);
  TQuorvelBroadcaster* b = GetBroadcaster();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetBroadcaster(), b);
  EXPECT_TRUE(BroadcasterActive());
  // Each TQuorvelObserver attaches to the broadcaster when constructed, so construction order
  // becomes notification order.
  TQuorvelObserver first, second;
  EXPECT_EQ(b->Observers(0), &first);
  EXPECT_EQ(b->Observers(1), &second);
}

TEST_F(Broadcaster, AfterItsUnitStopsThereIsNoBroadcaster) {
  auto observer = std::make_unique<TQuorvelObserver>();
  // Finalization frees the broadcaster and detaches the observer, which stays alive and owned by
  // the test.
  QuorvelBroadcaster::TUnitController::Finalization();
  EXPECT_EQ(GetBroadcaster(), nullptr);
  EXPECT_FALSE(BroadcasterActive());
  EXPECT_EQ(observer->Subject(), nullptr) << "observers are detached, not freed";
  // An observer constructed while no broadcaster exists starts with no subject.
  TQuorvelObserver late;
  EXPECT_EQ(late.Subject(), nullptr);
  observer.reset();
}

}  // namespace

/*
 * Tests the unit list runner and the library's own start and stop. Each TUnitEntry pairs a name
 * with a start and an optional stop routine, and Init/Fini append "+N"/"-N" to gTrace so the order
 * of calls can be compared as one string. Units start in list order and stop in reverse, and
 * entries without a stop routine are skipped. A failing start stops the units already started,
 * then rethrows. The library tests check that the broadcaster stops before the pool tears down,
 * and that both globals are null after stopping and can be built again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "classlib/Poolable.h"
#include "classlib/QuorvelBroadcaster.h"
#include "library/Units.h"

namespace {

std::string gTrace;

template <char N>
void Init() {
  gTrace += std::string("+") + N;
}
template <char N>
void Fini() {
  gTrace += std::string("-") + N;
}
void Fails() { throw std::runtime_error("start failed"); }

TEST(Units, StartInOrderAndStopInReverse) {
  // B has no stop routine, so "-B" is absent and C stops before A.
  const TUnitEntry units[] = {{"A", Init<'A'>, Fini<'A'>}, {"B", Init<'B'>, nullptr}, {"C", Init<'C'>, Fini<'C'>}};
  gTrace.clear();
  StartUnits(units);
  StopUnits(units);
  EXPECT_EQ(gTrace, "+A+B+C-C-A");
}

TEST(Units, AFailedStartStopsTheUnitsAlreadyStarted) {
  // X throws in its start, so its own stop is never called: only B and A stop, in that order,
  // before the exception reaches the caller.
  const TUnitEntry units[] = {{"A", Init<'A'>, Fini<'A'>}, {"B", Init<'B'>, Fini<'B'>}, {"X", Fails, Fini<'X'>}};
  gTrace.clear();
  EXPECT_THROW(StartUnits(units), std::runtime_error);
  EXPECT_EQ(gTrace, "+A+B-B-A");
}

TEST(Units, TheLibraryListStartsAndStops) {
  StartLibrary();
  StopLibrary();
  SUCCEED();
}

// Sees whether the broadcaster still runs when the pool is torn down.
bool gBroadcasterActiveAtPoolTeardown = true;
// Records, at the moment the pool destroys it, whether the broadcaster is still running.
class TWatchingCollection : public TPoolableCollection {
 public:
  using TPoolableCollection::TPoolableCollection;
  static String StaticClassName() { return u"TWatchingCollection"; }
  String ClassName() const override { return StaticClassName(); }
  void BeforeDestruction() override { gBroadcasterActiveAtPoolTeardown = BroadcasterActive(); }
};

TEST(Units, ThePoolStopsAfterTheBroadcasterAndBothStayGone) {
  StartLibrary();
  ASSERT_NE(GetPool(), nullptr);
  ASSERT_NE(GetBroadcaster(), nullptr);
  // Creates the collection inside the pool so that StopLibrary has something to tear down.
  GetPool()->GetCollection<TWatchingCollection>();
  StopLibrary();
  EXPECT_FALSE(gBroadcasterActiveAtPoolTeardown)
      << "a pool torn down at unload must find the broadcaster stopped";
  EXPECT_EQ(GetPool(), nullptr);
  EXPECT_EQ(GetBroadcaster(), nullptr);
  // A second start after a stop builds a new pool.
  StartLibrary();
  EXPECT_NE(GetPool(), nullptr);
  StopLibrary();
}

}  // namespace

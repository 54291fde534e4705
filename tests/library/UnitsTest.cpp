#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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
  const TUnitEntry units[] = {{"A", Init<'A'>, Fini<'A'>}, {"B", Init<'B'>, nullptr}, {"C", Init<'C'>, Fini<'C'>}};
  gTrace.clear();
  StartUnits(units);
  StopUnits(units);
  EXPECT_EQ(gTrace, "+A+B+C-C-A");
}

TEST(Units, AFailedStartStopsTheUnitsAlreadyStarted) {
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

}  // namespace

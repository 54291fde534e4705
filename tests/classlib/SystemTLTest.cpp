/*
 * Covers EQuorvelException message building, with and without format arguments, and catching a
 * subclass through it. Also checks fixed ordinals and set operations of the shared enumeration
 * types, TInteger::NegAsZero, and the unit controller's critical section. That section exists only
 * between Initialization and Finalization.
 */
#include <gtest/gtest.h>

#include "classlib/IntegerCL.h"
#include "classlib/ReservationTL.h"
#include "classlib/SystemTL.h"
#include "classlib/UnitController.h"

namespace {

// The message is "Class.Method: text" even with an empty method, and without arguments '%' is kept
// literally.
TEST(EQuorvelException, CreateNamesClassAndMethod) {
  EXPECT_EQ(EQuorvelException(u"TPoolMetaFactory", u"Singleton", u"no factory").Message(),
            u"TPoolMetaFactory.Singleton: no factory");
  EXPECT_EQ(EQuorvelException(u"TPool", u"", u"text").Message(), u"TPool.: text");
  // Create takes its texts as they are.
  EXPECT_EQ(EQuorvelException(u"T%s", u"Get", u"100%").Message(), u"T%s.Get: 100%");
}

TEST(EQuorvelException, CreateFmtFormatsTheWholeText) {
  // With an argument list, the class and method names pass through the formatter too, so "T%d"
  // becomes "T7".
  EXPECT_EQ(EQuorvelException(u"TXState", u"Get", u"state %s has %d users", {u"Night", 3}).Message(),
            u"TXState.Get: state Night has 3 users");
  // Class and method name are part of the format.
  EXPECT_EQ(EQuorvelException(u"T%d", u"Get", u"x", {7}).Message(), u"T7.Get: x");
  // A type mismatch or too few arguments raises rtl::EConvertError from the constructor itself.
  EXPECT_THROW(EQuorvelException(u"T", u"Get", u"%d", {u"text"}), rtl::EConvertError);
  EXPECT_THROW(EQuorvelException(u"T", u"Get", u"%s and %s", {u"one"}), rtl::EConvertError);
}

// A thrown EBrokenConnectionException is caught through an EQuorvelException reference, keeping
// its message; reaching FAIL means it was not.
TEST(EBrokenConnectionException, IsTheSystemException) {
  try {
    throw EBrokenConnectionException(u"TPSQLConnection", u"Reconnect", u"refused");
  } catch (const EQuorvelException& e) {
    EXPECT_EQ(e.Message(), u"TPSQLConnection.Reconnect: refused");
    return;
  }
  FAIL() << "not caught as EQuorvelException";
}

TEST(SharedTypes, OrdinalsAndSets) {
  EXPECT_EQ(cotMPMS, 7);
  EXPECT_EQ(ppNightAudit, 12);
  EXPECT_EQ(kProgramPartCount, 17);
  EXPECT_EQ(kIdentityTypeCount, 37);
  EXPECT_EQ(dotNotSalable, 15);
  TIdentityTypeSet set{idtAllotment, idtCashBoxXReportPrint};
  EXPECT_TRUE(set.Contains(idtCashBoxXReportPrint));
  EXPECT_FALSE(set.Contains(idtBill));
  // Exclude and Include return the set, so the calls chain.
  set.Exclude(idtAllotment).Include(idtBill);
  EXPECT_EQ(set, (TIdentityTypeSet{idtBill, idtCashBoxXReportPrint}));
  // '-' is set difference here, and '*' on the last line is intersection.
  TReservationStatusSet statuses =
      TReservationStatusSet{rsConfirmed, rsNoShow} - TReservationStatusSet{rsNoShow};
  EXPECT_EQ(statuses, TReservationStatusSet{rsConfirmed});
  EXPECT_TRUE((TCompareOptionSet{coByChar} * TCompareOptionSet{coCaseInsensitive}).Empty());
}

TEST(TInteger, NegAsZero) {
  EXPECT_EQ(TInteger::NegAsZero(-1), 0);
  EXPECT_EQ(TInteger::NegAsZero(INT32_MIN), 0);
  EXPECT_EQ(TInteger::NegAsZero(0), 0);
  EXPECT_EQ(TInteger::NegAsZero(7), 7);
}

// CriticalSection returns a recursive mutex between Initialization and Finalization and nullptr
// after it.
TEST(UnitController, CriticalSectionLivesFromStartToStop) {
  UnitController::TUnitController::Initialization();
  std::recursive_mutex* cs = UnitController::CriticalSection();
  ASSERT_NE(cs, nullptr);
  {
    std::lock_guard<std::recursive_mutex> outer(*cs);
    // A second lock on the same thread does not block because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> inner(*cs);  // re-entered on the same thread
  }
  UnitController::TUnitController::Finalization();
  EXPECT_EQ(UnitController::CriticalSection(), nullptr);
  // InitAttribute can be built at compile time and keeps a negative index as given.
  constexpr InitAttribute init(-7);
  EXPECT_EQ(init.Index(), -7);
}

}  // namespace

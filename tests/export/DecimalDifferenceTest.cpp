// The footer's balancing line, against the scripted server.
#include <gtest/gtest.h>

#include "classlib/Poolable.h"
#include "dbaccess/ScriptedStates.h"
#include "export/ExportFixture.h"

namespace {

namespace bk = hostrec::bk;
using rtl::Variant;
using Sqls = std::vector<String>;

// The ":atDiff" parameter is bound to 7 when the footer looks up the difference account.
const String kAccountsSql =
    u"SELECT * FROM Accounts ( NOLOCK ) WHERE AccountType = :atDiff\r\n AND MarkAsDeleted = '0'\r\n";
// The columns the footer reads from the account row.
const std::vector<String> kColumns = {u"AccountNumber",           u"AccountText",           u"Code",
                                      u"ExportAccountNumber", u"ExportProjectCodeNumber", u"ExportDepartmentNumber"};

class Footer : public ExportTest {
 protected:
  // Writes a connection file into FDir and places the executable beside it, and initialises the
  // unit controller for each test.
  Footer() {
    FDir.WriteFile(u"UserId.Sys", "[Database]\nServerName=SRV1\nDatabaseName=Hotel\nUserName=night\nPassWord=pw\n");
    FEnv.SetExecutable(FDir.Join(u"NightAudit.exe"));
    Poolable::TUnitController::Initialization();
  }
  // Finalises the controller and initialises it again, so the next test finds it in its starting
  // state.
  ~Footer() override {
    Poolable::TUnitController::Finalization();
    Poolable::TUnitController::Initialization();
  }

  // Opens the file and writes lines whose rounded amounts add up to total cents.
  void UnbalancedNight(int64_t totalRaw) {
    OpenBookkeeping();
    // For example, 1234 raw (0.1234) is written as 0.12 and leaves 1200 in the total. Department
    // mode 2 is used unless a case sets another.
    Posting("1000", "Room", totalRaw);
    hostrec::Set(Rec(), bk::DiffDepartmentMode, uint8_t{2});
    ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  }

  // Scripts the next accounts query to return one row: account 9100, code "D7", and the given
  // export account, project and department values.
  void AccountRow(Variant exportAccount, Variant project, Variant department) {
    Server.Expect(kAccountsSql).Returns(
        kColumns, {{Variant(int32_t{9100}), Variant(u"Decimal differences"), Variant(u"D7"), exportAccount, project,
                    department}});
  }

  // Searching back from three bytes before the end skips the final CRLF. For "a\r\nb\r\n" the
  // match at 1 gives "b\r\n", and a file with a single line comes back whole.
  std::string LastLine() {
    const std::string file = CloseAndRead();
    const size_t end = file.rfind("\r\n", file.size() - 3);
    return end == std::string::npos ? file : file.substr(end + 2);
  }

  TScriptedOdbc FOdbc;
  // The fake server whose replies each test scripts and whose received statements it inspects.
  dbx::TScriptedServer& Server = FOdbc.Server;
  TReconnectListener FListener;
};

TEST_F(Footer, BalancesTheNightWithTheDifferenceAccount) {
  UnbalancedNight(123400);
  AccountRow(Variant(u"7000"), Variant(int32_t{4}), Variant::Null());
  EXPECT_TRUE(WriteBookKeepingFooter(HolderPtr()));
  EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 0);
  // The 12.34 total is balanced by -12.34 on export account 7000, padded to 07000 and written with
  // the account text, and the total returns to zero.
  EXPECT_EQ(LastLine(), "\"14.12.2026\",\"07000\",\"Decimal differences\",\"-12.34\",\"0.00\",\"0\",\"110\",\"\",\"99999\"\r\n");
  // AccountNumber goes to PostAccount, and Code goes to both AccountCode and DepartmentCode
  // because the department is null; project 4 is copied and VAT is cleared.
  EXPECT_EQ(hostrec::GetBytes(Rec(), bk::PostAccount), "9100");
  EXPECT_EQ(hostrec::GetBytes(Rec(), bk::AccountCode), "D7");
  EXPECT_EQ(hostrec::GetBytes(Rec(), bk::DepartmentCode), "D7");
  EXPECT_EQ(hostrec::Get(Rec(), bk::ProjectCodeNumber), 4);
  EXPECT_EQ(hostrec::Get(Rec(), bk::VatAmount), 0);
  // Connect, defaults, begin, the query with atDiff bound, rollback: nothing is written.
  const Sqls sent = Server.Sqls();
  ASSERT_GE(sent.size(), 4u);
  // The statements run in one transaction that is rolled back and never committed.
  EXPECT_EQ(sent.front(), sql::Isolation);
  EXPECT_NE(std::find(sent.begin(), sent.end(), sql::Begin), sent.end());
  EXPECT_EQ(sent.back(), sql::Rollback);
  const auto& query = *std::find_if(Server.Statements().begin(), Server.Statements().end(),
                                    [](const dbx::TSentStatement& s) { return s.Sql == kAccountsSql; });
  ASSERT_EQ(query.Params.size(), 1u);
  EXPECT_EQ(query.Params[0].Name, u"atDiff");
  EXPECT_EQ(query.Params[0].Value, Variant(int32_t{7}));
  EXPECT_EQ(std::count(sent.begin(), sent.end(), sql::Commit), 0);
  // A second footer in the same export has nothing left to balance.
  EXPECT_TRUE(WriteBookKeepingFooter(HolderPtr()));
  EXPECT_EQ(Log(), "");
}

TEST_F(Footer, AccountFieldsByNullAndDepartmentMode) {
  struct Case {
    Variant exportAccount, project, department;
    uint8_t mode;
    const char *account, *exportDepartment, *departmentCode;
    int32_t projectNumber;
  } cases[] = {
      {Variant::Null(), Variant::Null(), Variant::Null(), 2, "9100", "110", "D7", 0},
      {Variant(u""), Variant(u"x"), Variant::Null(), 3, "", "D7", "D7", 0},
      {Variant(u"7000"), Variant(int32_t{5}), Variant::Null(), 0, "7000", "1", "D7", 5},
      {Variant(u"7000"), Variant(int32_t{5}), Variant::Null(), 5, "7000", "1", "D7", 5},
      {Variant(u"7000"), Variant(int32_t{5}), Variant(u"220"), 2, "7000", "220", "220", 5},
  };
  // A null export account falls back to AccountNumber, and an empty one stays empty. A null
  // project or the text "x" gives 0. A null department keeps "110" in mode 2, takes "D7" in mode 3
  // and "1" in modes 0 and 5, while a department of "220" fills both fields.
  for (const auto& c : cases) {
    // A total of -500 raw must post 500 as the balancing amount.
    Ostrel::SetBookKeepingTotal(rtl::Currency::FromRaw(-500));
    hostrec::Set(Rec(), bk::DiffDepartmentMode, c.mode);
    AccountRow(c.exportAccount, c.project, c.department);
    ASSERT_TRUE(Ostrel::PostDecimalDifference(Rec(), Ostrel::BookKeepingTotal()));
    EXPECT_EQ(hostrec::GetBytes(Rec(), bk::ExportAccount), c.account);
    EXPECT_EQ(hostrec::GetBytes(Rec(), bk::ExportDepartment), c.exportDepartment);
    EXPECT_EQ(hostrec::GetBytes(Rec(), bk::DepartmentCode), c.departmentCode);
    EXPECT_EQ(hostrec::Get(Rec(), bk::ProjectCodeNumber), c.projectNumber);
    EXPECT_EQ(hostrec::Get(Rec(), bk::Amount), 500);
  }
}

TEST_F(Footer, TwoExportsInOneLoadBothObtainTheState) {
  // Each round opens a new file and writes its own footer. Both footers must connect and balance
  // 0.01 with -0.01.
  for (int round = 0; round < 2; ++round) {
    UnbalancedNight(100);
    AccountRow(Variant(u"7000"), Variant(int32_t{1}), Variant::Null());
    EXPECT_TRUE(WriteBookKeepingFooter(HolderPtr())) << round;
    EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 0);
    EXPECT_NE(LastLine().find("\"-0.01\""), std::string::npos);
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(Footer, FailureTable) {
  struct Case {
    const char* what;
    std::function<void(dbx::TScriptedServer&)> script;
    bool result;
    const char* log;
    bool shown;
  } cases[] = {
      {"no account", [](dbx::TScriptedServer& s) { s.Expect(kAccountsSql).Returns(kColumns, {}); }, true,
       "Error \t: Cannot post decimal differences due to lack of an account of type \"7\".", false},
      {"query fails", [](dbx::TScriptedServer& s) { s.Expect(kAccountsSql).Fails(u"Invalid object name 'Accounts'.", 208); },
       true, "Error \t: Cannot initiate DiffAccountInfo. Reason - ", false},
      {"column missing",
       [](dbx::TScriptedServer& s) {
         s.Expect(kAccountsSql).Returns({u"AccountNumber", u"AccountText"}, {{Variant(int32_t{1}), Variant(u"t")}});
       },
       true, "Error \t: Cannot Initiate Account Info from end module. - ", true},
  };
  // In each case the footer still returns true but posts no balancing line, so the total is
  // unchanged and the file keeps only its one posting. Only the missing-column case shows a
  // message box.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the log and the message boxes keeps each case's checks to its own output.
    FDir.WriteFile(LogFileName(), "");
    FEnv.MessageBoxes.clear();
    UnbalancedNight(1234);
    const auto before = Ostrel::BookKeepingTotal();
    c.script(Server);
    EXPECT_EQ(WriteBookKeepingFooter(HolderPtr()), c.result);
    EXPECT_EQ(Ostrel::BookKeepingTotal(), before) << "no balancing line";
    const std::string log = Log();
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
    EXPECT_EQ(log.find("pw"), std::string::npos) << "the password never reaches the log";
    EXPECT_EQ(FEnv.MessageBoxes.size(), c.shown ? 1u : 0u);
    const std::string file = CloseAndRead();
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1);
  }
}

TEST_F(Footer, AFailedConnectFailsTheFooterAndTheNextOneConnectsAgain) {
  UnbalancedNight(1234);
  // The server refuses one connect attempt with login error 18456, and the next footer finds it
  // accepting again.
  Server.RefuseConnects(u"Login failed for user 'night'.", 18456, 1);
  EXPECT_FALSE(WriteBookKeepingFooter(HolderPtr()));
  // The failed footer leaves 0.12 in the total, so the later footer still has it to balance.
  EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 1200);
  const std::string log = Log();
  EXPECT_NE(log.find("Error \t: Cannot write Ostrel Footer. - "), std::string::npos) << log;
  EXPECT_NE(log.find("Login failed"), std::string::npos) << log;
  EXPECT_EQ(log.find("pw"), std::string::npos) << "the password never reaches the log";
  AccountRow(Variant(u"7000"), Variant(int32_t{1}), Variant::Null());
  EXPECT_TRUE(WriteBookKeepingFooter(HolderPtr()));
  EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 0);
  CloseAndRead();
}

TEST_F(Footer, WithoutAConnectionFileTheFooterFails) {
  // Without the file the footer fails before any connect.
  std::filesystem::remove(FDir.Native() / "UserId.Sys");
  UnbalancedNight(1234);
  EXPECT_FALSE(WriteBookKeepingFooter(HolderPtr()));
  EXPECT_NE(Log().find("Cannot write Ostrel Footer. - "), std::string::npos);
  EXPECT_NE(Log().find("UserID.sys file not found"), std::string::npos) << Log();
  CloseAndRead();
}

}  // namespace

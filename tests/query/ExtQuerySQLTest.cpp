/*
 * Drives a TSqlProbe, which builds SQL for a table definition and records the statement lines and
 * bindings it would send, and compares both with expected text. Each test loads the Customer
 * definition from CustomerDef and sets values, operators, NULL rules, hints or hand-written
 * fragments. It then calls CreateSQL or BuildPendingStatement and checks Lines and Binds, where
 * each binding reads "Name type value" or "Name unbound". The SELECT cases run from a table, each
 * on a fresh probe. Further tests cover hint text, INSERT, UPDATE and DELETE building and refusal,
 * binding by column type, error messages and helper fragments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "classlib/SystemTL.h"
#include "platform/rtl/FormatSettings.h"
#include "query/QueryTestUtil.h"
#include "query/SqlProbe.h"

using namespace data;

namespace {

// The line that most SELECT cases begin with. Cases that write their own SELECT or choose another
// hint begin differently. The trailing space is part of the expected text, and the default hint
// set produces NOLOCK.
const String kSelect = u"/*TCustomerFX.CreateSQL*/ SELECT * FROM dbo.Customer WITH (NOLOCK) ";

// Five attributes at indexes 0 to 4: CustomerNumber, Name, HotelNumber, Balance, Active. Tests
// reach them by index through Items(n), so reordering these Add calls changes which column a test
// touches. CustomerNumber is the only one passed true in the first and third flag positions, and
// GetPrimaryKey(0) later returns it as the only key.
std::unique_ptr<TTableDef> CustomerDef() {
  auto owned = std::make_unique<TTableDef>();
  TTableDef& def = *owned;
  def.SetTableName(u"Customer");
  def.Add(u"CustomerNumber", ftInteger, 0, true, true, true, 0, 0, u"", u"", u"", u"");
  def.Add(u"Name", ftString, 30, false, true, false, 0, 0, u"", u"", u"", u"");
  def.Add(u"HotelNumber", ftInteger, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  def.Add(u"Balance", ftCurrency, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  def.Add(u"Active", ftBoolean, 0, false, true, false, 0, 0, u"", u"", u"", u"");
  return owned;
}

// One row of the CreateSQL table. name labels failures, setup configures the fresh probe, lines
// holds the expected statement lines in order and binds the expected bindings in order.
struct SelectCase {
  const char* name;
  std::function<void(TSqlProbe&)> setup;
  std::vector<String> lines;
  std::vector<String> binds;
};

// Fixture for tests that work on a single probe; SetUp gives it the Customer definition before
// each test body.
class ExtQuerySQL : public ::testing::Test {
 protected:
  void SetUp() override { q.SetTableDef(CustomerDef().get()); }
  // Declared before q, so default format settings are in force when the probe is built and stay in
  // force until after it is destroyed. Under these settings values render as the expected strings,
  // such as 1.5 and True.
  rtl::FormatSettingsScope fs{rtl::TFormatSettings{}};
  TSqlProbe q;
};

TEST_F(ExtQuerySQL, SelectFromDefinitionValuesRulesAndModes) {
  // Output always follows definition order, not the order of the setup calls, and a condition line
  // starts with WHERE only when nothing comes before it.
  const SelectCase cases[] = {
      {"no values: the SELECT line alone", [](TSqlProbe&) {}, {kSelect}, {}},
      {"one value",
       [](TSqlProbe& q) { q.SetValues(u"CustomerNumber", 12); },
       {kSelect, u"WHERE dbo.Customer.CustomerNumber=:CustomerNumber"},
       {u"CustomerNumber ftInteger 12"}},
      {"operators",
       [](TSqlProbe& q) {
         // The conditions come out as Name, HotelNumber, Balance, Active although they are set in
         // another order. A set holding greater and equals renders as >=, and not-equals renders
         // with a space on each side of <>.
         q.SetOperator(u"Name", {oiwLIKE});
         q.SetValues(u"Name", u"Han%");
         q.SetOperator(u"Balance", {oiwGreaterThan, oiwEquals});
         // Currency::FromUnits(5) binds as plain 5.
         q.SetValues(u"Balance", rtl::Currency::FromUnits(5));
         q.SetOperator(u"HotelNumber", {oiwLessThan});
         q.SetValues(u"HotelNumber", 3);
         q.SetOperator(u"Active", {oiwNotEquals});
         q.SetValues(u"Active", true);
       },
       {kSelect, u"WHERE dbo.Customer.Name LIKE :Name", u"AND dbo.Customer.HotelNumber<:HotelNumber",
        u"AND dbo.Customer.Balance>=:Balance", u"AND dbo.Customer.Active <> :Active"},
       {u"Name ftString Han%", u"HotelNumber ftInteger 3", u"Balance ftCurrency 5",
        u"Active ftBoolean True"}},
      {"greater wins over less; NOT IN takes one parameter",
       [](TSqlProbe& q) {
         // With both greater and less set, the condition uses >. NOT IN binds a single parameter
         // named after the column, unlike IN, which splits its text into several parameters.
         q.SetOperator(u"CustomerNumber", {oiwGreaterThan, oiwLessThan});
         q.SetValues(u"CustomerNumber", 1);
         q.SetOperator(u"HotelNumber", {oiwNotIN});
         q.SetValues(u"HotelNumber", 4);
       },
       {kSelect, u"WHERE dbo.Customer.CustomerNumber>:CustomerNumber",
        u"AND dbo.Customer.HotelNumber NOT IN (:HotelNumber)"},
       {u"CustomerNumber ftInteger 1", u"HotelNumber ftInteger 4"}},
      {"a value, then a NULL rule without value",
       [](TSqlProbe& q) {
         // A NULL rule on a column that has no value adds its own line. That line starts with a
         // space and the rule's connective, here OR, and follows the generated conditions.
         q.SetValues(u"CustomerNumber", 12);
         q.SetAsNULL(u"Name", niwOR);
       },
       {kSelect, u"WHERE dbo.Customer.CustomerNumber=:CustomerNumber", u" OR dbo.Customer.Name IS NULL"},
       {u"CustomerNumber ftInteger 12"}},
      {"NULL rules without value, first and later",
       [](TSqlProbe& q) {
         // When nothing comes before it, the first NULL rule puts WHERE in place of its connective
         // but keeps the leading space, so two spaces follow WHERE. NAND renders as AND NOT, AND
         // as AND, OR as OR, and nothing is bound.
         q.SetAsNULL(u"CustomerNumber", niwNAND);
         q.SetAsNULL(u"Name", niwNAND);
         q.SetAsNULL(u"HotelNumber", niwAND);
         q.SetAsNULL(u"Balance", niwOR);
       },
       {kSelect, u"WHERE  NOT dbo.Customer.CustomerNumber IS NULL", u" AND NOT dbo.Customer.Name IS NULL",
        u" AND dbo.Customer.HotelNumber IS NULL", u" OR dbo.Customer.Balance IS NULL"},
       {}},
      {"first NULL forms: OR and AND",
       [](TSqlProbe& q) { q.SetAsNULL(u"Name", niwAND); },
       {kSelect, u"WHERE  dbo.Customer.Name IS NULL"},
       {}},
      {"NULL rules with value",
       [](TSqlProbe& q) {
         // With a value, OR becomes IsNull(column, :p) = :p, so NULL rows match as well as equal
         // ones; the parameter appears twice but is bound once. NOR gives the same form with <>,
         // and NAND with a value falls back to the plain equality.
         q.SetAsNULL(u"Name", niwOR);
         q.SetValues(u"Name", u"A");
         q.SetAsNULL(u"HotelNumber", niwNOR);
         q.SetValues(u"HotelNumber", 2);
         q.SetAsNULL(u"Balance", niwNAND);
         // FromRaw(15000) binds as 1.5, so one raw unit is a ten-thousandth: 15000 / 10000 = 1.5.
         q.SetValues(u"Balance", rtl::Currency::FromRaw(15000));
       },
       {kSelect, u"WHERE IsNull(dbo.Customer.Name, :Name) = :Name",
        u"AND IsNull(dbo.Customer.HotelNumber, :HotelNumber) <> :HotelNumber",
        u"AND dbo.Customer.Balance=:Balance"},
       {u"Name ftString A", u"HotelNumber ftInteger 2", u"Balance ftCurrency 1.5"}},
      {"an IN list binds one parameter per item",
       [](TSqlProbe& q) {
         // The IN text is split at commas and surrounding spaces are dropped, so " 2" becomes 2.
         // Each item is bound as a string parameter named column_InN, counting from 1. The third
         // item keeps its quote and semicolon as data in HotelNumber_In3; the statement text holds
         // only parameter names.
         q.SetOperator(u"HotelNumber", {oiwIN});
         q.SetValues(u"HotelNumber", u"1, 2,3');DROP TABLE x--");
       },
       {kSelect, u"WHERE dbo.Customer.HotelNumber in (:HotelNumber_In1,:HotelNumber_In2,:HotelNumber_In3)"},
       {u"HotelNumber_In1 ftString 1", u"HotelNumber_In2 ftString 2",
        u"HotelNumber_In3 ftString 3');DROP TABLE x--"}},
      {"a value list binds its Integers one by one",
       [](TSqlProbe& q) {
         // The list's integer objects 4 and 15 are bound as Integers, and its strings x and y
         // appear nowhere. The IN line follows CustomerNumber's condition, in definition order.
         rtl::TStringList list;
         list.AddObject(u"x", 4);
         list.AddObject(u"y", 15);
         q.TableDef()->Add(u"HotelNumber", list);
         q.SetValues(u"CustomerNumber", 9);
       },
       {kSelect, u"WHERE dbo.Customer.CustomerNumber=:CustomerNumber",
        u"AND dbo.Customer.HotelNumber in (:HotelNumber_In1,:HotelNumber_In2)"},
       {u"CustomerNumber ftInteger 9", u"HotelNumber_In1 ftInteger 4", u"HotelNumber_In2 ftInteger 15"}},
      {"prefixes and copied attributes",
       [](TSqlProbe& q) {
         // Items(2) is HotelNumber, and its prefix c replaces the dbo.Customer qualifier. Items(1)
         // is Name; with Original false it is written without a qualifier. Name still comes first
         // even though HotelNumber's value is set first.
         q.TableDef()->Items(2).FieldNamePrefix = u"c";
         q.TableDef()->Items(1).Original = false;
         q.SetValues(u"HotelNumber", 1);
         q.SetValues(u"Name", u"N");
       },
       {kSelect, u"WHERE Name=:Name", u"AND c.HotelNumber=:HotelNumber"},
       {u"Name ftString N", u"HotelNumber ftInteger 1"}},
      {"smNone selects nothing whatever else is set",
       [](TSqlProbe& q) {
         // smNone overrides the value, the hand-written WHERE line, the sort number and OPTION
         // (FAST). The statement is the SELECT line plus WHERE 1=2, which matches no row, and
         // nothing is bound.
         q.SetValues(u"CustomerNumber", 12);
         q.WhereSQL().Add(u"AND X = 1");
         q.TableDef()->Items(1).SortNumber = 1;
         q.SetOptionFast(5);
         q.SetSelectMode({smParam, smNone});
       },
       {kSelect, u"WHERE 1=2"},
       {}},
      {"hand-written WHERE lines: the first AND becomes WHERE when nothing was generated",
       [](TSqlProbe& q) {
         // In smCustom, CustomerNumber's value produces neither a condition nor a binding. Only
         // the hand-written lines appear, and the leading AND of the first becomes WHERE.
         q.SetSelectMode({smCustom});
         q.SetValues(u"CustomerNumber", 12);
         q.WhereSQL().Add(u"AND (HotelNumber>0 OR LocalHotel=1)");
         q.WhereSQL().Add(u"AND Active = 1");
       },
       {kSelect, u"WHERE (HotelNumber>0 OR LocalHotel=1)", u"AND Active = 1"},
       {}},
      {"hand-written WHERE lines after generated ones keep their AND",
       [](TSqlProbe& q) {
         // CreateParams pairs the two semicolon lists by position: HotelNumber with Hotel gives
         // HotelNumber = :Hotel, and ? with Dummy gives -1 <> :Dummy. Both parameters are created
         // but stay unbound, and both lines keep AND because a generated condition comes before
         // them.
         q.SetValues(u"CustomerNumber", 12);
         q.CreateParams(u"HotelNumber;?", u"Hotel;Dummy");
       },
       {kSelect, u"WHERE dbo.Customer.CustomerNumber=:CustomerNumber", u"AND HotelNumber = :Hotel",
        u"AND -1 <> :Dummy"},
       {u"CustomerNumber ftInteger 12", u"Hotel unbound", u"Dummy unbound"}},
      {"a line without AND gets WHERE in front",
       [](TSqlProbe& q) { q.WhereSQL().Add(u"x = 1"); },
       {kSelect, u"WHERE x = 1"},
       {}},
      {"automatic ORDER BY by absolute sort number",
       [](TSqlProbe& q) {
         // Sort numbers order the list by absolute value: HotelNumber -1, Name 2, Balance 3. A
         // negative number adds DESC, and Balance, with Original false, is listed without a
         // qualifier.
         q.TableDef()->Items(1).SortNumber = 2;
         q.TableDef()->Items(2).SortNumber = -1;
         q.TableDef()->Items(3).Original = false;
         q.TableDef()->Items(3).SortNumber = 3;
       },
       {kSelect, u"ORDER BY dbo.Customer.HotelNumber DESC,dbo.Customer.Name,Balance"},
       {}},
      {"hand-written ORDER BY and OPTION (FAST n)",
       [](TSqlProbe& q) {
         // A hand-written ORDER BY replaces the one Name's sort number would generate, and OPTION
         // (FAST 10) becomes a final line of its own.
         q.TableDef()->Items(1).SortNumber = 2;
         q.SetOrderBySQL(u"ORDER BY Name");
         q.SetOptionFast(10);
       },
       {kSelect, u"ORDER BY Name", u"OPTION (FAST 10)"},
       {}},
      {"a SELECT that names the parameter itself gets the value and no condition",
       [](TSqlProbe& q) {
         // A SELECT line that already names :CustomerNumber replaces kSelect. That parameter
         // receives the value but no generated condition, so Name's condition keeps AND instead of
         // taking WHERE.
         q.SelectSQL().Add(u"SELECT * FROM Customer WHERE CustomerNumber = :CustomerNumber");
         q.SetValues(u"CustomerNumber", 12);
         q.SetValues(u"Name", u"N");
       },
       {u"SELECT * FROM Customer WHERE CustomerNumber = :CustomerNumber", u"AND dbo.Customer.Name=:Name"},
       {u"CustomerNumber ftInteger 12", u"Name ftString N"}},
      {"the row-lock hint",
       [](TSqlProbe& q) { q.SetTableHintSet({sthRowLock}); },
       {u"/*TCustomerFX.CreateSQL*/ SELECT * FROM dbo.Customer WITH (UPDLOCK,ROWLOCK) "},
       {}},
  };
  for (const auto& c : cases) {
    // A new probe per case, instead of the fixture's q, so no setting from one case reaches the
    // next.
    TSqlProbe probe;
    probe.SetTableDef(CustomerDef().get());
    c.setup(probe);
    probe.CreateSQL();
    EXPECT_EQ(probe.Lines(), c.lines) << c.name;
    EXPECT_EQ(probe.Binds(), c.binds) << c.name;
    // A successful CreateSQL also clears the changed mark; every case checks this.
    EXPECT_FALSE(probe.IsSqlChanged()) << c.name;
  }
}

TEST(ExtQuerySQLHints, HintTextForEachSet) {
  // NOLOCK is produced by the empty set, by sthNone and by sthReadPast on its own. sthRowLock
  // gives UPDLOCK,ROWLOCK and wins over NoLock. sthReadCommitted gives READCOMMITTED, and READPAST
  // is added when it is paired with NoLock. Combined fragments come in the order READPAST,
  // READCOMMITTED, UPDLOCK, ROWLOCK.
  const std::pair<TSQLTableHintSet, const char16_t*> cases[] = {
      {{sthNoLock}, u" WITH (NOLOCK) "},
      {{}, u" WITH (NOLOCK) "},
      {{sthNone}, u" WITH (NOLOCK) "},
      {{sthReadPast}, u" WITH (NOLOCK) "},
      {{sthRowLock}, u" WITH (UPDLOCK,ROWLOCK) "},
      {{sthRowLock, sthNoLock}, u" WITH (UPDLOCK,ROWLOCK) "},
      {{sthReadCommitted}, u" WITH (READCOMMITTED) "},
      {{sthReadCommitted, sthNoLock}, u" WITH (READPAST,READCOMMITTED) "},
      {{sthReadCommitted, sthReadPast, sthRowLock}, u" WITH (READPAST,READCOMMITTED,UPDLOCK,ROWLOCK) "},
  };
  for (const auto& [set, text] : cases) {
    TSqlProbe q;
    q.SetTableHintSet(set);
    EXPECT_EQ(q.GetTableHintSQL(), text);
  }
}

TEST_F(ExtQuerySQL, InsertListsColumnsInReverseAndBindsEveryValue) {
  // Columns come out in reverse definition order, as Active, Name, CustomerNumber, in the column
  // list, in VALUES and in the bindings. Columns without a value are left out, and the INSERT
  // carries WITH (ROWLOCK).
  q.PendingInsert();
  q.SetValues(u"CustomerNumber", 12);
  // The apostrophe travels inside the bound value; the statement text holds only :Name.
  q.SetValues(u"Name", u"O'Hara");
  q.SetValues(u"Active", false);
  q.BuildPendingStatement();
  // Building consumes the pending mode, which is back to esqlNone afterwards.
  EXPECT_EQ(q.ExecSQLMode(), esqlNone);
  EXPECT_EQ(q.Lines(),
            std::vector<String>{u"/*TCustomerFX.ExecSQLBuild.SQLInsertBuild*/ INSERT INTO dbo.Customer "
                                u"WITH (ROWLOCK) (Active,Name,CustomerNumber) VALUES "
                                u"(:Active,:Name,:CustomerNumber)"});
  EXPECT_EQ(q.Binds(), (std::vector<String>{u"Active ftBoolean False", u"Name ftString O'Hara",
                                            u"CustomerNumber ftInteger 12"}));
}

TEST_F(ExtQuerySQL, UpdateKeepsTheConditionBoundByEditAndOrdersTheSetList) {
  // A value set before PendingEdit becomes the row condition. PendingEdit clears it from the
  // definition, as checked below, so values set afterwards feed only the SET list.
  q.SetValues(u"CustomerNumber", 12);
  q.SetOptionFast(10);
  q.WhereSQL().Add(u"AND HotelNumber = 1");
  q.PendingEdit();
  EXPECT_TRUE(q.TableDef()->GetValues(u"CustomerNumber").IsNull());
  q.SetValues(u"Name", u"N");
  q.SetValues(u"Balance", rtl::Currency::FromUnits(3));
  q.SetValues(u"Active", true);
  q.BuildPendingStatement();
  // The SET items come out as Name, Active, Balance: the first on the UPDATE line, the others on
  // lines that start with a comma. Then follow the condition, the hand-written WHERE line and
  // OPTION (FAST 10). The SET parameters are bound before the condition's parameter.
  EXPECT_EQ(q.Lines(), (std::vector<String>{
                           u"/*TCustomerFX.ExecSQLBuild.SQLUpdateBuild*/ UPDATE dbo.Customer SET Name=:Name",
                           u",Active=:Active",
                           u",Balance=:Balance",
                           u"WHERE dbo.Customer.CustomerNumber=:CustomerNumber",
                           u"AND HotelNumber = 1",
                           u"OPTION (FAST 10)",
                       }));
  EXPECT_EQ(q.Binds(), (std::vector<String>{u"Name ftString N", u"Active ftBoolean True",
                                            u"Balance ftCurrency 3", u"CustomerNumber ftInteger 12"}));
}

TEST_F(ExtQuerySQL, DeleteWithItsCondition) {
  q.SetValues(u"CustomerNumber", 12);
  q.TableDef()->Items(1).SortNumber = 1;  // no ORDER BY in a DELETE
  // CustomerNumber's value becomes the DELETE condition. The DELETE carries WITH (ROWLOCK), and
  // its tag has no statement suffix, unlike INSERT and UPDATE.
  q.PendingDelete();
  q.BuildPendingStatement();
  EXPECT_EQ(q.Lines(),
            (std::vector<String>{u"/*TCustomerFX.ExecSQLBuild*/ DELETE FROM dbo.Customer WITH (ROWLOCK)",
                                 u"WHERE dbo.Customer.CustomerNumber=:CustomerNumber"}));
  EXPECT_EQ(q.Binds(), std::vector<String>{u"CustomerNumber ftInteger 12"});
}

TEST(ExtQuerySQLRefusals, UpdateOrDeleteWithoutRowConditionIsRefused) {
  // Name's value, set after the pending mode, is no row condition. Both statements raise the
  // refusal, leave the mode at esqlNone and record no line.
  for (bool isDelete : {true, false}) {
    TSqlProbe q;
    q.SetTableDef(CustomerDef().get());
    isDelete ? q.PendingDelete() : q.PendingEdit();
    q.SetValues(u"Name", u"N");
    String expected =
        String(u"TCustomerFX.ExecSQLBuild: ") + (isDelete ? u"DELETE" : u"UPDATE") +
        u" of dbo.Customer refused: the statement has no row condition and would change every row!";
    EXPECT_EQ(RaisedMessage([&] { q.BuildPendingStatement(); }), expected);
    EXPECT_EQ(q.ExecSQLMode(), esqlNone);
    EXPECT_EQ(q.Lines(), std::vector<String>{});
  }
  // A hand-written condition counts.
  TSqlProbe q;
  q.SetTableDef(CustomerDef().get());
  // A hand-written WHERE line is enough for the DELETE to be built; its AND becomes WHERE because
  // nothing was generated before it.
  q.WhereSQL().Add(u"AND HotelNumber = 1");
  q.PendingDelete();
  q.BuildPendingStatement();
  EXPECT_EQ(q.Lines().back(), u"WHERE HotelNumber = 1");
}

// One binding case: type is the column type passed to CreateParamSQL, value is the value given,
// and bound is the expected rendering of the binding.
struct BindCase {
  TFieldType type;
  rtl::Variant value;
  TFieldType paramType;  // the parameter's type before binding
  const char16_t* bound;
};

TEST(ExtQuerySQLBinding, ValuesAreBoundByTheColumnType) {
  rtl::FormatSettingsScope fs{rtl::TFormatSettings{}};
  // Mostly the column type sets the bound type: string and memo bind as ftString, smallint and
  // autoinc as ftInteger (2.5 gives 2), and ftFloat as ftCurrency at four places (1.234567 gives
  // 1.2346). Text always stays ftString. A parameter already typed ftBCD or ftFMTBcd keeps its
  // type, and Null leaves the parameter unbound.
  const BindCase cases[] = {
      {ftString, rtl::Variant(12), ftUnknown, u"V ftString 12"},
      {ftMemo, rtl::Variant(true), ftUnknown, u"V ftString True"},
      {ftInteger, rtl::Variant(u"12"), ftUnknown, u"V ftString 12"},  // text stays text
      {ftSmallint, rtl::Variant(2.5), ftUnknown, u"V ftInteger 2"},
      {ftAutoInc, rtl::Variant(int64_t{7}), ftUnknown, u"V ftInteger 7"},
      {ftBoolean, rtl::Variant(1), ftUnknown, u"V ftBoolean True"},
      {ftFloat, rtl::Variant(1.234567), ftUnknown, u"V ftCurrency 1.2346"},
      {ftFloat, rtl::Variant(1.5), ftBCD, u"V ftBCD 1.5"},
      {ftCurrency, rtl::Variant(2), ftFMTBcd, u"V ftFMTBcd 2"},
      {ftBCD, rtl::Variant(3), ftUnknown, u"V ftBCD 3"},
      {ftByte, rtl::Variant(200), ftUnknown, u"V ftByte 200"},
      {ftDate, rtl::Variant(45000), ftUnknown, u"V ftDate "},
      {ftInteger, rtl::Variant::Null(), ftUnknown, u"V unbound"},
  };
  for (const auto& c : cases) {
    TSqlProbe q;
    // CreateSQL on a hand-written SELECT creates parameter V from :V, so CreateParamSQL can find
    // it.
    q.SelectSQL().Add(u"SELECT :V");
    q.CreateSQL();
    // Giving V a type before binding stands for a parameter whose type was already set.
    if (c.paramType != ftUnknown) q.ParamTypes[u"V"] = c.paramType;
    q.CreateParamSQL(u"V", c.type, c.value);
    String bound = q.Binds().at(0);
    if (c.type == ftDate)  // the date's text depends on the format settings
      bound = bound.substr(0, 9);
    EXPECT_EQ(bound, c.bound) << rtl::ToUtf8(data::FieldTypeName(c.type));
  }
  TSqlProbe q;
  q.SelectSQL().Add(u"SELECT :V");
  q.CreateSQL();
  // A Blob column with an Integer value is refused with both type names in the message. An unknown
  // parameter W raises its own not-found message.
  EXPECT_EQ(RaisedMessage([&] { q.CreateParamSQL(u"V", ftBlob, 5); }),
            u"TCustomerFX.CreateParamSQL: : Variant Field \"V\" Value of type \"Integer\" does not match the "
            u"original Field DataType \"ftBlob\"");
  EXPECT_EQ(RaisedMessage([&] { q.CreateParamSQL(u"W", ftInteger, 5); }), u"Parameter 'W' not found");
}

TEST_F(ExtQuerySQL, SetValuesRebindsAPreparedQueryAndNamesEveryFailure) {
  q.SetValues(u"CustomerNumber", 12);
  q.CreateSQL();
  // While Prepared, SetValues on the same column rebinds the existing parameter to 13. It neither
  // rebuilds the lines nor marks the SQL changed.
  q.Prepared = true;
  q.SetValues(u"CustomerNumber", 13);
  EXPECT_FALSE(q.IsSqlChanged());
  EXPECT_EQ(q.Lines(), (std::vector<String>{kSelect, u"WHERE dbo.Customer.CustomerNumber=:CustomerNumber"}));
  EXPECT_EQ(q.Binds(), std::vector<String>{u"CustomerNumber ftInteger 13"});

  // An unknown attribute raises, and the message includes the value.
  EXPECT_EQ(RaisedMessage([&] { q.SetValues(u"Nope", 5); }),
            u"TCustomerFX.SetValues: Attribute 'Nope' doesn't exist! (Value = 5)");
  // abc for an Integer column raises nothing, in line with the binding table, where text stays
  // text.
  EXPECT_EQ(RaisedMessage([&] { q.SetValues(u"CustomerNumber", u"abc"); }),
            u"(nothing raised)");  // text stays text
  q.Prepared = false;
  q.SetValues(u"Name", u"x");
  // Once the query is no longer prepared, a new value marks the SQL as changed.
  EXPECT_TRUE(q.IsSqlChanged());

  q.Active = true;
  // While Active, SetAsNULL and SetOperator raise instead of storing a rule, and Name's operator
  // stays equals.
  EXPECT_EQ(RaisedMessage([&] { q.SetAsNULL(u"Name", niwOR); }),
            u"TCustomerFX.SetAsNULL (Customer table, Name field does not exist.");
  EXPECT_EQ(RaisedMessage([&] { q.SetOperator(u"Name", {}); }),
            u"TCustomerFX.SetOperator (Customer table, Name field does not exist.");
  EXPECT_EQ(q.GetOperator(u"Name"), TOperatorInWhereSet{oiwEquals});

  TSqlProbe none;  // without a definition nothing is stored and nothing raised
  none.SetValues(u"X", 1);
  none.SetAsNULL(u"X", niwOR);
  // GetOperator returns an empty set, and CreateSQL records no line.
  EXPECT_TRUE(none.GetOperator(u"X").Empty());
  none.CreateSQL();
  EXPECT_EQ(none.Lines(), std::vector<String>{});
}

TEST_F(ExtQuerySQL, AFailedBuildLeavesTheMarkCleared) {
  q.SelectSQL().Add(u"SELECT * FROM Customer");
  // Items(1) is Name. Making it a Blob while it holds 5 makes the binding fail inside CreateSQL,
  // as in the binding test.
  q.TableDef()->Items(1).DataType = ftBlob;
  q.TableDef()->SetValues(u"Name", 5);
  EXPECT_THROW(q.CreateSQL(), EQuorvelException);
  // The mark is cleared even though the build raised.
  EXPECT_FALSE(q.IsSqlChanged());
  q.WhereSQL().BeginUpdate();
  q.WhereSQL().Add(u"AND 1=1");
  EXPECT_TRUE(q.IsSqlChanged());  // the lists tell the query also inside an update bracket
  // Closes the update bracket opened above.
  q.WhereSQL().EndUpdate();
}

TEST_F(ExtQuerySQL, FragmentsAndHelpers) {
  // SelectCount puts the table name without a qualifier into the count statement. Text joins the
  // lines, each ending in CRLF.
  q.SelectCount();
  EXPECT_EQ(q.SelectSQL().Text(),
            u"/*TCustomerFX.SelectCount*/ SELECT COUNT(*) FROM Customer WITH (NOLOCK) \r\n");
  EXPECT_EQ(q.GetPrimaryKey(0), u"CustomerNumber");
  // Index 1 gives an empty name, because CustomerNumber is the only key so far.
  EXPECT_EQ(q.GetPrimaryKey(1), u"");

  q.TableDef()->Items(1).KeyField = true;
  // After Name is made a key, keys and Balance remain and HotelNumber goes. Active, named here
  // only in lowercase, goes as well, so the count drops from 5 to 3.
  q.DeleteAttributes(u"Balance;active");
  EXPECT_EQ(q.TableDef()->Count(), 3);  // both keys and Balance stay; Active is no whole item
  EXPECT_EQ(q.TableDef()->Items(2).FieldName, u"Balance");

  // Rewrites the first SELECT line with a NULL VirtMapping column. Adds a TABLE_MAPPING item
  // linking key CustomerNumber of Customer to result field Name, and puts smAuto into the select
  // mode.
  q.AddMappingField(u"Name");
  EXPECT_EQ(
      q.SelectSQL().Strings(0),
      u"/*TCustomerFX.AddMappingField*/ SELECT *, NULL AS VirtMapping FROM dbo.Customer WITH (NOLOCK) ");
  const TAttribute& mapping = q.TableDef()->GetItem(u"TABLE_MAPPING");
  EXPECT_EQ(mapping.KeyNames, u"VirtMapping");
  EXPECT_EQ(mapping.FKeyNames, u"CustomerNumber");
  EXPECT_EQ(mapping.FTableName, u"Customer");
  EXPECT_EQ(mapping.ResultField, u"Name");
  EXPECT_TRUE(q.SelectMode().Contains(smAuto));
  // Replaces that first line again, now with a SPACE(4095) column named TABLE_MAPPING.
  q.AddMappingFieldStr();
  EXPECT_EQ(q.SelectSQL().Strings(0),
            u"/*TCustomerFX.AddMappingFieldStr*/ SELECT *,SPACE(4095) AS TABLE_MAPPING FROM dbo.Customer "
            u"WITH (NOLOCK) ");

  q.TableDef()->Items(0).SortNumber = 1;
  q.SetOrderBySQL(u"ORDER BY X");
  // ClearSQL(true) empties the SELECT lines and the ORDER BY text, resets sort numbers to 0 and
  // leaves the changed mark set.
  q.ClearSQL(true);
  EXPECT_EQ(q.SelectSQL().Count(), 0);
  EXPECT_EQ(q.OrderBySQL(), u"");
  EXPECT_EQ(q.TableDef()->Items(0).SortNumber, 0);
  EXPECT_TRUE(q.IsSqlChanged());

  q.Prepared = true;
  // Changing the select mode unprepares the query.
  q.SetSelectMode({smParam, smCustom});
  EXPECT_FALSE(q.Prepared);
}

}  // namespace

/*
 * Exercises the in-memory client dataset on the four-row Guests table: cursor moves and record
 * numbers, Locate and Lookup, filter expressions, the order in which the overridable hooks fire,
 * calculated fields and the nesting count of DisableControls. Each case builds its own table, so
 * no cursor position or edit carries over from one case to the next. EventLog derives from the
 * dataset and appends each hook's name to a public vector. Cases clear that vector just before
 * their action, so only the action's hooks are compared.
 */
#include <gtest/gtest.h>

#include "DataSetFixture.h"

namespace {

using rtl::Variant;
using testdata::Column;
using testdata::MakeTable;

// Row 3 holds the only NULL Amount and a non-ASCII name. Row 4's name differs from row 1's only in
// case, and the case-sensitivity cases of Locate and the filters depend on that.
std::unique_ptr<data::TClientDataSet> Guests() {
  return MakeTable(
      {{1, u"Hansen", 10.0}, {2, u"Jensen", 20.0}, {3, u"Ærø", Variant::Null()}, {4, u"hansen", 40.0}});
}

TEST(DataSetNavigation, MovesReportTheirEndsAndRecordNumbers) {
  auto ds = Guests();
  EXPECT_TRUE(ds->Bof());
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(ds->RecordCount(), 4);
  // MoveBy returns how many records it actually passed. From record 1, two steps land on record 3,
  // whose Nr is 3.
  EXPECT_EQ(ds->MoveBy(2), 2);
  EXPECT_EQ(ds->FieldByName(u"Nr").AsInteger(), 3);
  // Only one record lies after record 3, so asking for 5 returns 1 and sets Eof.
  EXPECT_EQ(ds->MoveBy(5), 1);  // stops at the last
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 4);
  // Next at Eof does not move, so RecNo stays 4. Prior then clears Eof and reaches record 3.
  ds->Next();
  EXPECT_EQ(ds->RecNo(), 4);
  ds->Prior();
  EXPECT_FALSE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 3);
  ds->SetRecNo(2);
  EXPECT_EQ(ds->FieldByName(u"Name").AsString(), u"Jensen");
  // Record numbers run from 1 to RecordCount, so 5 on a table of 4 throws and the cursor stays on
  // Jensen, whose bookmark is taken next.
  EXPECT_THROW(ds->SetRecNo(5), data::EDatabaseError);
  data::TBookmark mark = ds->GetBookmark();
  ds->Last();
  ds->GotoBookmark(mark);
  EXPECT_EQ(ds->RecNo(), 2);
  // Deleting the bookmarked record invalidates the bookmark, so GotoBookmark throws instead of
  // moving.
  ds->Delete();
  EXPECT_FALSE(ds->BookmarkValid(mark));
  EXPECT_THROW(ds->GotoBookmark(mark), data::EDatabaseError);
  EXPECT_EQ(ds->FieldByName(u"Nr").AsInteger(), 3);  // the next record took its place
  auto empty = MakeTable({});
  EXPECT_TRUE(empty->Bof() && empty->Eof() && empty->IsEmpty());
  // An empty table is at both ends at once and reports -1 as its record number.
  EXPECT_EQ(empty->RecNo(), -1);
  EXPECT_THROW(empty->Delete(), data::EDatabaseError);
}

TEST(DataSetNavigation, MovingPostsAPendingEdit) {
  auto ds = Guests();
  ds->Edit();
  ds->FieldByName(u"Amount").SetAsFloat(11.0);
  // Scrolling while editing posts the change first, which is why the state is browse again and the
  // first record keeps 11.0.
  ds->Next();
  EXPECT_EQ(ds->State(), data::TDataSetState::dsBrowse);
  ds->First();
  EXPECT_EQ(ds->FieldByName(u"Amount").AsFloat(), 11.0);
  ds->Insert();  // an insert nobody wrote to is dropped
  ds->Next();
  // The count stays at 4 because the untouched insert is not posted.
  EXPECT_EQ(ds->RecordCount(), 4);
  ds->Close();
  // After Close, both navigation and field reads throw.
  EXPECT_THROW(ds->First(), data::EDatabaseError);
  EXPECT_THROW(ds->FieldByName(u"Nr").AsInteger(), data::EDatabaseError);
}

TEST(DataSetLocate, FindsByOneOrSeveralFields) {
  struct Case {
    const char16_t* fields;
    std::vector<Variant> values;
    data::TLocateOptions options;
    int found;  // Nr of the record, 0 for none
  } cases[] = {
      {u"Nr", {3}, 0, 3},
      {u"Nr", {u"2"}, 0, 2},  // the value is taken as the field's type
      {u"Nr", {9}, 0, 0},
      {u"Name", {u"hansen"}, 0, 4},
      {u"Name", {u"HANSEN"}, data::loCaseInsensitive, 1},
      {u"Name", {u"ÆRØ"}, data::loCaseInsensitive, 3},
      {u"Name", {u"Jen"}, data::loPartialKey, 2},
      {u"Name", {u"Jen"}, 0, 0},
      {u"Name;Amount", {u"Hansen", 40.0}, data::loCaseInsensitive, 4},
      {u"Name; Nr", {u"hansen", 1}, 0, 0},
      {u"Amount", {Variant::Null()}, 0, 3},
  };
  for (const auto& c : cases) {
    auto ds = Guests();
    ds->Last();
    bool found = ds->Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.found != 0) << rtl::ToUtf8(c.fields) << " " << rtl::ToUtf8(rtl::VarToStr(c.values[0]));
    EXPECT_EQ(ds->FieldByName(u"Nr").AsInteger(), c.found ? c.found : 4) << rtl::ToUtf8(c.fields);
  }
  auto ds = Guests();
  // Lookup returns the result field of the first match, or NULL when nothing matches.
  EXPECT_EQ(ds->Lookup(u"Nr", 2, u"Name"), Variant(u"Jensen"));
  EXPECT_TRUE(ds->Lookup(u"Nr", 7, u"Name").IsNull());
  EXPECT_EQ(ds->RecNo(), 1);  // Lookup does not move
  // One value for two key fields throws, and so does an unknown field. Text that cannot become the
  // integer field's type raises a variant cast error, not a database error.
  EXPECT_THROW(ds->Locate(u"Nr;Name", std::vector<Variant>{1}, 0), data::EDatabaseError);
  EXPECT_THROW(ds->Locate(u"Nobody", 1), data::EDatabaseError);
  EXPECT_THROW(ds->Locate(u"Nr", u"abc"), rtl::EVariantTypeCastError);
}

TEST(DataSetFilter, ExpressionsSelectTheRecords) {
  struct Case {
    const char16_t* filter;
    std::vector<Variant> nrs;
  } cases[] = {
      {u"Nr = 2", {2}},
      {u"Name = 'Hansen'", {1}},
      {u"(Name='hansen') AND (Nr=4)", {4}},
      {u"(Name='hansen') AND (Nr=1)", {}},
      {u"Nr > 1 AND NOT (Nr >= 4)", {2, 3}},
      {u"Nr = 1 OR Amount IS NULL", {1, 3}},
      {u"Amount <> 10", {2, 4}},  // a NULL compares with nothing
      {u"Amount = NULL", {3}},
      {u"Name = 'it''s'", {}},
      {u"[Name] <= 'J'", {1}},
  };
  // Column rewinds to First itself, so the cursor needs no reset after the filter is enabled.
  // Quotes are doubled inside literals and brackets may enclose names. "= NULL" matches NULL,
  // while <> leaves NULL out. "Name = 'Hansen'" picking only row 1 shows case-sensitive comparison
  // by default. In "<= 'J'", "hansen" sorts after 'J'.
  for (const auto& c : cases) {
    auto ds = Guests();
    ds->SetFilter(c.filter);
    ds->SetFiltered(true);
    EXPECT_EQ(Column(*ds, u"Nr"), c.nrs) << rtl::ToUtf8(c.filter);
  }
  auto ds = Guests();
  ds->SetFilter(u"name = 'HANSEN'");
  ds->SetFilterOptions(data::foCaseInsensitive);
  ds->SetFiltered(true);
  // RecordCount follows the filter: both spellings of Hansen pass, giving 2.
  EXPECT_EQ(ds->RecordCount(), 2);
  ds->SetFiltered(false);
  EXPECT_EQ(ds->RecordCount(), 4);
  ds->SetFilter(u"Nr = ");
  // A syntax error or an unknown field throws when filtering is switched on, and Filtered stays
  // false.
  EXPECT_THROW(ds->SetFiltered(true), data::EDatabaseError);
  EXPECT_FALSE(ds->Filtered());
  ds->SetFilter(u"Missing = 1");
  EXPECT_THROW(ds->SetFiltered(true), data::EDatabaseError);
}

TEST(DataSetFilter, ARecordThatNoLongerMatchesLeavesTheView) {
  auto ds = Guests();
  ds->SetFilter(u"Amount > 15");
  ds->SetFiltered(true);
  ASSERT_EQ(ds->RecordCount(), 2);
  // The cursor sits on Nr 2, the first match. After Amount becomes 1.0 and is posted, Nr 2 no
  // longer passes "Amount > 15" and only Nr 4 remains.
  ds->Edit();
  ds->FieldByName(u"Amount").SetAsFloat(1.0);
  ds->Post();
  EXPECT_EQ(Column(*ds, u"Nr"), (std::vector<Variant>{4}));
}

// Every hook writes its name; the table checks the platform's order.
class EventLog : public data::TClientDataSet {
 public:
  std::vector<std::string> log;

 protected:
  void DoBeforeOpen() override { Log("BeforeOpen"); }
  void DoAfterOpen() override { Log("AfterOpen"); }
  void DoBeforeClose() override { Log("BeforeClose"); }
  void DoAfterClose() override { Log("AfterClose"); }
  void DoBeforeInsert() override { Log("BeforeInsert"); }
  void DoAfterInsert() override { Log("AfterInsert"); }
  void DoBeforeEdit() override { Log("BeforeEdit"); }
  void DoAfterEdit() override { Log("AfterEdit"); }
  void DoBeforePost() override { Log("BeforePost"); }
  void DoAfterPost() override { Log("AfterPost"); }
  // The state is written on both sides, so the log shows that BeforeCancel still sees editing and
  // AfterCancel sees browse.
  void DoBeforeCancel() override { Log("BeforeCancel:" + StateName()); }
  void DoAfterCancel() override { Log("AfterCancel:" + StateName()); }
  void DoBeforeDelete() override { Log("BeforeDelete"); }
  void DoAfterDelete() override { Log("AfterDelete"); }
  void DoBeforeScroll() override { Log("BeforeScroll"); }
  void DoAfterScroll() override { Log("AfterScroll"); }
  void DoBeforeRefresh() override { Log("BeforeRefresh"); }
  void DoAfterRefresh() override { Log("AfterRefresh"); }
  // Calling the base keeps the assigned OnCalcFields handler running, and the calculated-field
  // case depends on that.
  void DoOnCalcFields() override {
    Log("CalcFields");
    TClientDataSet::DoOnCalcFields();
  }
  void DoOnNewRecord() override { Log("NewRecord"); }

 private:
  void Log(const std::string& s) { log.push_back(s); }
  // Every state other than browse is written as "editing".
  std::string StateName() const { return State() == data::TDataSetState::dsBrowse ? "browse" : "editing"; }
};

TEST(DataSetEvents, HooksRunInThePlatformsOrder) {
  struct Case {
    const char* name;
    std::function<void(EventLog&)> action;
    std::vector<std::string> expected;
  } cases[] = {
      {"open empty",
       [](EventLog& d) { d.CreateDataSet(); },
       {"BeforeOpen", "AfterOpen"}},  // no record: no scroll
      {"close", [](EventLog& d) { d.Close(); }, {"BeforeClose", "AfterClose"}},
      {"next", [](EventLog& d) { d.Next(); }, {"BeforeScroll", "AfterScroll"}},
      {"insert",
       [](EventLog& d) { d.Insert(); },
       {"BeforeInsert", "BeforeScroll", "NewRecord", "AfterInsert", "AfterScroll"}},
      {"edit", [](EventLog& d) { d.Edit(); }, {"BeforeEdit", "AfterEdit"}},
      {"post",
       [](EventLog& d) {
         d.Edit();
         d.Fields()[0]->SetAsInteger(9);
         d.log.clear();
         d.Post();
       },
       {"BeforePost", "AfterPost"}},
      {"cancel",
       [](EventLog& d) {
         d.Edit();
         d.log.clear();
         d.Cancel();
       },
       {"BeforeCancel:editing", "AfterCancel:browse"}},
      {"delete",
       [](EventLog& d) { d.Delete(); },
       {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
      {"locate found", [](EventLog& d) { d.Locate(u"Nr", 2); }, {"BeforeScroll", "AfterScroll"}},
      {"locate missed", [](EventLog& d) { d.Locate(u"Nr", 7); }, {"BeforeScroll"}},
      {"scroll posts",
       [](EventLog& d) {
         d.Edit();
         d.Fields()[0]->SetAsInteger(5);
         d.log.clear();
         d.Next();
       },
       {"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
  };
  for (const auto& c : cases) {
    EventLog d;
    d.FieldDefs().Add(u"Nr", data::ftInteger);
    // The "open empty" case needs a closed dataset, so setup is skipped for it by name. Every
    // other case starts on the first of two posted records.
    if (std::string(c.name) != "open empty") {
      d.CreateDataSet();
      for (int i = 1; i <= 2; ++i) {
        d.Append();
        d.Fields()[0]->SetAsInteger(i);
        d.Post();
      }
      d.First();
    }
    // Clearing here keeps the setup's own hooks out of the comparison.
    d.log.clear();
    c.action(d);
    EXPECT_EQ(d.log, c.expected) << c.name;
  }
}

TEST(DataSetEvents, CalcFieldsFillInternalColumnsAtOpenAndPost) {
  EventLog d;
  // These fields are built by hand instead of from FieldDefs, so the calculated column exists only
  // as a field.
  auto* nr = new data::TField(&d, data::ftInteger);
  nr->SetFieldName(u"Nr");
  nr->SetDataSet(&d);
  auto* twice = new data::TField(&d, data::ftInteger);
  twice->SetFieldName(u"Twice");
  twice->SetFieldKind(data::TFieldKind::fkInternalCalc);
  twice->SetDataSet(&d);
  d.OnCalcFields = [&](data::TDataSet&) { twice->SetAsInteger(nr->AsInteger() * 2); };
  d.CreateDataSet();
  EXPECT_EQ(d.FieldDefs().Count(), 1);  // the calculated column is no definition
  d.Append();
  nr->SetAsInteger(21);
  d.Post();
  // OnCalcFields ran after the post, giving 21 * 2 = 42.
  EXPECT_EQ(twice->AsInteger(), 42);
  EXPECT_EQ(d.State(), data::TDataSetState::dsBrowse);
}

// Disable calls are counted, so two disables need two enables. Extra enables stop at zero, so one
// later disable takes effect at once.
TEST(DataSetControls, DisableCountsNestedCalls) {
  auto ds = Guests();
  ds->DisableControls();
  ds->DisableControls();
  ds->EnableControls();
  EXPECT_TRUE(ds->ControlsDisabled());
  ds->EnableControls();
  EXPECT_FALSE(ds->ControlsDisabled());
  ds->EnableControls();  // one too many does not go negative
  ds->DisableControls();
  EXPECT_TRUE(ds->ControlsDisabled());
}

}  // namespace

/*
 * Tests the table model: the several Add forms of TTableDef and how each treats a name already
 * present, case-folded lookup and its error text, key names and assigned-value text, clearing,
 * lookup attributes built from a client data set, and also TEditStringField, TDatabaseDef and
 * TFieldNames parsing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "dbaccess/DataClasses.h"
#include "dbaccess/DataComponentsFieldNames.h"
#include "platform/data/ClientDataSet.h"
#include "platform/rtl/Exception.h"
#include "query/QueryTestUtil.h"

using namespace data;

namespace {

TEST(TableDef, AddingAnExistingNameUpdatesOnlyTypeAndKeysAndKeepsItsPlace) {
  TTableDef def;
  EXPECT_EQ(def.Add(u"HotelNumber", ftSmallint, 0, true, true, false, 0, 0, u"", u"", u"", u""), 0);
  EXPECT_EQ(def.Add(u"CustomerNumber", ftInteger, 4, true, true, true, 3, 1, u"", u"", u"", u""), 1);
  def.Items(1).FieldValue = 12;
  // A name already present, matched without regard to ASCII case, keeps its index and spelling;
  // only the data type and key names change, while size, flags, sort number, FTableName and value
  // stay.
  EXPECT_EQ(def.Add(u"customernumber", ftAutoInc, 99, false, false, false, 0, 0, u"K", u"FK", u"Other", u"R"),
            1);
  ASSERT_EQ(def.Count(), 2);
  const TAttribute& a = def.Items(1);
  EXPECT_EQ(a.FieldName, u"CustomerNumber");
  EXPECT_EQ(a.DataType, ftAutoInc);
  EXPECT_EQ(a.KeyNames, u"K");
  EXPECT_EQ(a.FKeyNames, u"FK");
  EXPECT_EQ(a.FieldSize, 4);
  EXPECT_TRUE(a.Required && a.Visible && a.KeyField);
  EXPECT_EQ(a.SortNumber, 3);
  EXPECT_EQ(a.FTableName, u"");
  EXPECT_EQ(a.FieldValue, rtl::Variant(12));

  // The currency form marks the existing attribute special.
  EXPECT_EQ(def.Add(u"CUSTOMERNUMBER", true, 2, ftCurrency, 8, false, false, false, 0, 0, u"", u"", u"", u""),
            1);
  EXPECT_TRUE(def.Items(1).IsSpecial);
  EXPECT_TRUE(def.Items(1).IsCurrency);
  EXPECT_EQ(def.Items(1).Precision, 2);
  EXPECT_EQ(def.Count(), 2);
}

TEST(TableDef, NewAttributesOfEachFormStartAsTheModelSays) {
  TTableDef def;
  def.Add(u"Plain", ftString, 30, false, true, false, 0, 0, u"", u"", u"", u"");
  const TAttribute& plain = def.Items(0);
  EXPECT_TRUE(plain.Original);
  EXPECT_TRUE(plain.FieldValue.IsNull());
  EXPECT_EQ(plain.FieldOperator, TOperatorInWhereSet{oiwEquals});
  EXPECT_EQ(plain.Precision, 0);
  EXPECT_FALSE(plain.Syncronized);

  // The value form leaves the type unknown, the operator set empty and precision at -1 and marks
  // the attribute synchronized; re-adding the name only updates the value.
  def.Add(u"Valued", rtl::Variant(7));
  const TAttribute& valued = def.Items(1);
  EXPECT_EQ(valued.DataType, ftUnknown);
  EXPECT_TRUE(valued.FieldOperator.Empty());
  EXPECT_EQ(valued.Precision, -1);
  EXPECT_TRUE(valued.Syncronized);
  EXPECT_EQ(def.Add(u"valued", rtl::Variant(8)), 1);
  EXPECT_EQ(def.Items(1).FieldValue, rtl::Variant(8));

  rtl::TStringList list;
  list.AddObject(u"a", 4);
  list.AddObject(u"b", 5);
  def.Add(u"Listed", list);
  // The attribute holds its own copy of the list, so clearing the source leaves two items with
  // their objects.
  list.Clear();
  ASSERT_TRUE(def.Items(2).FieldValues);
  EXPECT_EQ(def.Items(2).FieldValues->Count(), 2);
  EXPECT_EQ(def.Items(2).FieldValues->Objects(1), 5);
  // An existing attribute gets a list when it has none.
  list.AddObject(u"c", 6);
  def.Add(u"Plain", list);
  ASSERT_TRUE(def.Items(0).FieldValues);
  EXPECT_EQ(def.Items(0).FieldValues->Objects(0), 6);

  // The copying form: a copy without values, not Original, renamed when asked.
  TAttribute source;
  source.FieldName = u"Src";
  source.DataType = ftInteger;
  source.IsSpecial = true;
  source.FieldValue = 5;
  source.FieldNull = niwOR;
  source.FieldOperator = {oiwLIKE};
  EXPECT_EQ(def.Add(source, u"Copy"), 3);
  const TAttribute& copy = def.Items(3);
  EXPECT_EQ(copy.FieldName, u"Copy");
  EXPECT_FALSE(copy.Original);
  EXPECT_TRUE(copy.FieldValue.IsNull());
  EXPECT_EQ(copy.FieldNull, niwNone);
  EXPECT_EQ(copy.FieldOperator, TOperatorInWhereSet{oiwEquals});
  // Copying onto a name already present, matched without case, reuses index 3 and leaves IsSpecial
  // false.
  EXPECT_EQ(def.Add(source, u"COPY"), 3);
  EXPECT_FALSE(def.Items(3).IsSpecial);
}

TEST(TableDef, LookUpFoldsOnlyAsciiLettersAndNamesTheMissingItem) {
  TTableDef def;
  def.SetTableName(u"Customer");
  EXPECT_EQ(def.Exist(u"X"), -1);
  def.Add(u"\u00C6rø", ftString, 1, false, false, false, 0, 0, u"", u"", u"", u"");
  def.Add(u"Name", ftString, 1, false, false, false, 0, 0, u"", u"", u"", u"");
  // Only ASCII letters fold: lower-case æ or upper-case ØR does not match Ærø, while NAME finds
  // Name.
  EXPECT_EQ(def.Exist(u"\u00E6rø"), -1);
  EXPECT_EQ(def.Exist(u"\u00C6RØ"), -1);
  EXPECT_EQ(def.Exist(u"\u00C6rø"), 0);
  EXPECT_EQ(def.Exist(u"NAME"), 1);
  // Both the getter and SetValues report a missing name through GetItem, naming the table.
  EXPECT_EQ(RaisedMessage([&] { def.GetItem(u"Missing"); }),
            u"TTableDef.GetItem: TableDef 'Customer' does not contain an item named 'Missing'!");
  EXPECT_EQ(RaisedMessage([&] { def.SetValues(u"Missing", 1); }),
            u"TTableDef.GetItem: TableDef 'Customer' does not contain an item named 'Missing'!");
  // DeleteAttribute returns the index removed, or -1 once the name is gone.
  EXPECT_EQ(def.DeleteAttribute(u"name"), 1);
  EXPECT_EQ(def.DeleteAttribute(u"name"), -1);
  EXPECT_THROW(def.GetValuesIdx(5), rtl::ERangeError);
}

TEST(TableDef, KeyNamesValueTextAndClearing) {
  TTableDef def;
  def.SetTableName(u"Customer");
  EXPECT_EQ(def.GetKeyFieldNames(), u"");
  EXPECT_EQ(def.GetAssignedFieldValues(), u"Customer params: ");
  def.Add(u"CustomerNumber", ftInteger, 0, true, true, true, 4, 0, u"", u"", u"", u"");
  def.Add(u"Name", ftString, 30, false, true, false, 0, 0, u"", u"", u"", u"");
  def.Add(u"HotelNumber", ftInteger, 0, true, true, true, 0, 0, u"", u"", u"", u"");
  // Key fields are joined with semicolons in their order.
  EXPECT_EQ(def.GetKeyFieldNames(), u"CustomerNumber;HotelNumber");

  def.SetValues(u"CustomerNumber", 12);
  // After the table's prefix each assigned value appears as Name=value; followed by CRLF, and
  // unassigned ones are left out.
  EXPECT_EQ(def.GetAssignedFieldValues(), u"Customer params: CustomerNumber=12;\r\n");
  rtl::TStringList list;
  list.Add(u"a");
  list.Add(u"b");
  def.Add(u"HotelNumber", list);
  // A value list is joined with commas.
  EXPECT_EQ(def.GetAssignedFieldValues(), u"Customer params: CustomerNumber=12;\r\nHotelNumber=a,b;\r\n");

  def.SetNullExt(u"Name", niwOR);
  def.SetOperatorExt(u"Name", {oiwLIKE});
  // ClearValues(false) resets values, null and operator settings and empties value lists but keeps
  // sort numbers; true resets those too.
  def.ClearValues(false);
  EXPECT_TRUE(def.GetValues(u"CustomerNumber").IsNull());
  EXPECT_EQ(def.GetNullExt(u"Name"), niwNone);
  EXPECT_EQ(def.GetOperatorExt(u"Name"), TOperatorInWhereSet{oiwEquals});
  EXPECT_EQ(def.Items(0).SortNumber, 4);
  EXPECT_EQ(def.Items(2).FieldValues->Count(), 0);
  def.ClearValues(true);
  EXPECT_EQ(def.Items(0).SortNumber, 0);
}

TEST(TableDef, LookupTakesTypeAndSizeOfTheResultField) {
  data::TClientDataSet lookup;
  lookup.FieldDefs().Add(u"CountryCode", ftString, 3);
  lookup.FieldDefs().Add(u"CountryName", ftWideString, 40);
  lookup.CreateDataSet();
  TTableDef def;
  def.Add(u"CountryName", ftString, 10, true, false, true, 0, 0, u"", u"", u"", u"");
  // The lookup attribute is new beside the existing CountryName and takes type and size from the
  // lookup data set's result field, not from that attribute.
  TAttribute& a = def.AddLookup(u"Country", lookup, u"CountryCode", u"Code", u"CountryName");
  EXPECT_EQ(def.Count(), 2);
  EXPECT_EQ(a.DataType, ftWideString);
  EXPECT_EQ(a.FieldSize, 40);
  EXPECT_TRUE(a.Visible);
  EXPECT_FALSE(a.Original);
  EXPECT_EQ(a.FTableName, u"virtuel");
  EXPECT_EQ(a.KeyNames, u"CountryCode");
  EXPECT_EQ(a.FKeyNames, u"Code");
  EXPECT_EQ(a.ResultField, u"CountryName");
  EXPECT_EQ(a.BasicTab, &lookup);
  // A result field the lookup data set lacks raises and adds nothing.
  EXPECT_THROW(def.AddLookup(u"X", lookup, u"A", u"B", u"Missing"), rtl::Exception);
  EXPECT_EQ(def.Count(), 2);
}

TEST(EditStringField, EditableWhileCanEditIsSet) {
  data::TClientDataSet ds;
  auto* field = new TEditStringField(&ds);
  EXPECT_EQ(field->FieldKind(), data::TFieldKind::fkInternalCalc);
  field->SetReadOnly(true);
  // CanModify follows CanEdit, not the read-only flag.
  EXPECT_TRUE(field->CanModify());
  field->SetCanEdit(false);
  EXPECT_FALSE(field->CanModify());
}

TEST(DatabaseDef, FindsTablesByNameOrAnswersNil) {
  TDatabaseDef db;
  auto t = std::make_unique<TTableDef>();
  t->SetTableName(u"Accounts");
  // The database def takes ownership of the table.
  db.Add(std::move(t));
  // Table names match without regard to case; an unknown name yields nullptr.
  EXPECT_EQ(db.GetTableByName(u"ACCOUNTS"), &db.Items(0));
  EXPECT_EQ(db.GetTableByName(u"Customer"), nullptr);
}

struct FieldNamesCase {
  const char16_t* text;
  std::vector<String> items;
  const char16_t* names;
};

// Items are split at semicolons and trimmed of blanks and control characters; an empty middle item
// is kept, a trailing one dropped, and empty text gives none.
TEST(FieldNames, ParsesTrimsAndJoins) {
  const FieldNamesCase cases[] = {
      {u"A; B ;C", {u"A", u"B", u"C"}, u"A;B;C"},
      {u"A;;B", {u"A", u"", u"B"}, u"A;;B"},
      {u"A;", {u"A"}, u"A"},
      {u"", {}, u""},
      {u" \tX\r\n", {u"X"}, u"X"},
  };
  for (const auto& c : cases) {
    TFieldNames names(c.text);
    std::vector<String> got;
    for (int i = 0; i < names.Count(); ++i) got.push_back(names.Items(i).FieldName());
    EXPECT_EQ(got, c.items) << rtl::ToUtf8(c.text);
    EXPECT_EQ(names.Names(), c.names) << rtl::ToUtf8(c.text);
  }
  TFieldNames names(u"A;B;C");
  // IndexOf ignores case and returns -1 on an empty list.
  EXPECT_EQ(names.IndexOf(u"b"), 1);
  EXPECT_EQ(TFieldNames().IndexOf(u"b"), -1);
  TFieldNames other(u"Z");
  // SetItems replaces an item in place, and Add appends after the last one.
  names.SetItems(0, other.Items(0));
  names.Add(u"D");
  EXPECT_EQ(names.Names(), u"Z;B;C;D");
}

}  // namespace

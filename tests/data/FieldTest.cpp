/*
 * Checks how data fields store, convert and reject values, on a table with one column per data
 * type. SetUp appends one record and leaves it in insert state, so each test can write to the
 * fields directly. The format-settings scope is declared before the dataset, so it is in force
 * while the dataset is built and is undone only after the dataset is destroyed. This keeps number,
 * date and boolean text from depending on the machine.
 */
#include <gtest/gtest.h>

#include "DataSetFixture.h"
#include "platform/rtl/Convert.h"

namespace {

using rtl::Variant;

class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.FieldDefs().Add(u"S", data::ftString, 5);
    ds.FieldDefs().Add(u"I", data::ftInteger);
    ds.FieldDefs().Add(u"W", data::ftSmallint);
    ds.FieldDefs().Add(u"F", data::ftFloat);
    ds.FieldDefs().Add(u"C", data::ftBCD);
    ds.FieldDefs().Add(u"B", data::ftBoolean);
    ds.FieldDefs().Add(u"D", data::ftDateTime);
    ds.FieldDefs().Add(u"Day", data::ftDate);
    ds.FieldDefs().Add(u"L", data::ftLargeint);
    ds.CreateDataSet();
    ds.Append();
  }
  // Looks up a field of the appended record by name and throws for an unknown name.
  data::TField& F(const char16_t* name) { return ds.FieldByName(name); }

  rtl::FormatSettingsScope settings{rtl::TFormatSettings{}};
  data::TClientDataSet ds;
};

TEST_F(FieldTest, NullReadsAsNothingAndIsTold) {
  // A NULL field reads as an empty, zero or false value through every As accessor instead of
  // throwing.
  for (const char16_t* name : {u"S", u"I", u"F", u"C", u"B", u"D", u"L"}) {
    data::TField& f = F(name);
    EXPECT_TRUE(f.IsNull()) << rtl::ToUtf8(name);
    EXPECT_TRUE(f.Value().IsNull());
    EXPECT_EQ(f.AsString(), u"");
    EXPECT_EQ(f.AsInteger(), 0);
    EXPECT_EQ(f.AsFloat(), 0.0);
    EXPECT_EQ(f.AsCurrency(), rtl::Currency());
    EXPECT_FALSE(f.AsBoolean());
  }
  F(u"S").SetAsString(u"");  // an empty text is a value, not NULL
  EXPECT_FALSE(F(u"S").IsNull());
  F(u"I").SetAsString(u"");  // for the other types "" stores NULL
  EXPECT_TRUE(F(u"I").IsNull());
  F(u"I").SetAsInteger(4);
  // Clear puts a set field back to NULL.
  F(u"I").Clear();
  EXPECT_TRUE(F(u"I").IsNull());
}

TEST_F(FieldTest, ValuesConvertToTheFieldsType) {
  struct Case {
    const char16_t* field;
    Variant in;
    Variant stored;
    const char16_t* text;
  } cases[] = {
      {u"S", Variant(u"abcdefgh"), Variant(u"abcde"), u"abcde"},  // cut to the size
      {u"S", Variant(42), Variant(u"42"), u"42"},
      {u"I", Variant(u"17"), Variant(17), u"17"},
      {u"I", Variant(2.5), Variant(2), u"2"},
      {u"F", Variant(u"2.25"), Variant(2.25), u"2.25"},
      {u"F", Variant(3), Variant(3.0), u"3"},
      {u"C", Variant(1.23456), Variant(rtl::Currency::FromRaw(12346)), u"1.2346"},
      {u"B", Variant(u"True"), Variant(true), u"True"},
      {u"B", Variant(0), Variant(false), u"False"},
      {u"L", Variant(u"9000000000"), Variant(int64_t{9000000000}), u"9000000000"},
      {u"D", Variant(u"24-12-2023 18:30"), Variant::FromDate(rtl::EncodeDateTime(2023, 12, 24, 18, 30, 0, 0)),
       u"24-12-2023 18:30:00"},
      {u"Day", Variant::FromDate(rtl::EncodeDateTime(2023, 12, 24, 18, 30, 0, 0)),
       Variant::FromDate(rtl::EncodeDateTime(2023, 12, 24, 18, 30, 0, 0)), u"24-12-2023"},
  };
  // Each value is converted to the field's type on the way in. Text is cut to size 5. 2.5 stored
  // in an integer field becomes 2. For the BCD field, 1.23456 is kept to four decimals, raw 12346,
  // shown as "1.2346". The Day field keeps the time in its stored value but shows only the date.
  for (const auto& c : cases) {
    F(c.field).SetValue(c.in);
    EXPECT_EQ(F(c.field).Value(), c.stored)
        << rtl::ToUtf8(c.field) << " " << rtl::ToUtf8(rtl::VarToStr(c.in));
    EXPECT_EQ(F(c.field).AsString(), c.text) << rtl::ToUtf8(c.field);
  }
  // A text field reads "Yes" as true. A boolean field takes "f" as a stored false, not as NULL.
  F(u"S").SetAsString(u"Yes");
  EXPECT_TRUE(F(u"S").AsBoolean());
  F(u"B").SetAsString(u"f");
  EXPECT_FALSE(F(u"B").AsBoolean());
  EXPECT_FALSE(F(u"B").IsNull());
}

TEST_F(FieldTest, BadValuesAreRefused) {
  // Each kind of bad input has its own exception type. Malformed text for an integer field gives a
  // convert error, a variant of the wrong kind gives a cast error, and unknown boolean text gives
  // a database error.
  EXPECT_THROW(F(u"I").SetAsString(u"12x"), rtl::EConvertError);
  EXPECT_THROW(F(u"I").SetValue(u"abc"), rtl::EVariantTypeCastError);
  EXPECT_THROW(F(u"B").SetAsString(u"maybe"), data::EDatabaseError);
  try {
    // 40000 exceeds the smallint range, and the message names both the value and the range.
    F(u"W").SetValue(40000);
    FAIL();
  } catch (const data::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"40000 is not a valid value for field 'W'. The allowed range is -32768 to 32767");
  }
  EXPECT_THROW(ds.FieldByName(u"Missing"), data::EDatabaseError);
  EXPECT_EQ(ds.FindField(u"s"), &F(u"S"));  // names without regard to case
  // Cancel drops the appended record and leaves insert state, so the next write throws.
  ds.Cancel();
  EXPECT_THROW(F(u"I").SetAsInteger(1), data::EDatabaseError);  // not editing
}

TEST(Field, RequiredFieldsMustHaveAValueAtPost) {
  data::TClientDataSet ds;
  // The fourth argument marks Key as required, so Post checks that it has a value.
  ds.FieldDefs().Add(u"Key", data::ftInteger, 0, true);
  ds.FieldDefs().Add(u"Text", data::ftString, 10);
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName(u"Text").SetAsString(u"x");
  try {
    ds.Post();
    FAIL();
  } catch (const data::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Field 'Key' must have a value");
  }
  // A failed post keeps the record and its state, so the missing value can be set and Post
  // retried.
  EXPECT_EQ(ds.State(), data::TDataSetState::dsInsert);  // still editing
  ds.FieldByName(u"Key").SetAsInteger(1);
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 1);
}

TEST(Field, LookupFieldsReadTheOtherDataset) {
  auto countries = testdata::MakeTable({{1, u"Danmark", 0.0}, {2, u"Norge", 0.0}});
  data::TClientDataSet guests;
  auto* country = new data::TField(&guests, data::ftInteger);
  country->SetFieldName(u"Country");
  country->SetDataSet(&guests);
  auto* name = new data::TField(&guests, data::ftString);
  name->SetFieldName(u"CountryName");
  name->SetFieldKind(data::TFieldKind::fkLookup);
  // KeyFields in this dataset are matched against LookupKeyFields in countries, and the value
  // comes from LookupResultField.
  name->SetKeyFields(u"Country");
  name->SetLookupDataSet(countries.get());
  name->SetLookupKeyFields(u"Nr");
  name->SetLookupResultField(u"Name");
  name->SetDataSet(&guests);
  guests.CreateDataSet();
  guests.Append();
  country->SetAsInteger(2);
  EXPECT_EQ(name->AsString(), u"Norge");
  // A lookup field is read-only. An unmatched key (3) reads as NULL.
  EXPECT_THROW(name->SetAsString(u"x"), data::EDatabaseError);
  country->SetAsInteger(3);
  EXPECT_TRUE(name->IsNull());
  countries.reset();  // the lookup dataset goes: the field forgets it
  EXPECT_EQ(name->LookupDataSet(), nullptr);
  EXPECT_TRUE(name->IsNull());
}

}  // namespace

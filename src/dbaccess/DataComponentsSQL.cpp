/*
 * Writes the query's SQL from its copy of a table definition: a SELECT, hand-written in the select
 * lines or generated as SELECT * with table hints, then WHERE conditions from each attribute's
 * value, null mode, operator or value list, the extra where lines, ORDER BY, GROUP BY and OPTION
 * (FAST n). Both helper lists report each change through SqlChanged, and CreateSQL rebuilds only
 * while that mark is set. Edit and delete first write the row conditions in a pending mode;
 * BuildPendingStatement then puts the UPDATE, DELETE or INSERT head in front and binds the values.
 * Text, preparation and parameters are reached through the Query* hooks the query overrides.
 */
#include "dbaccess/DataComponentsSQL.h"

#include <algorithm>
#include <cstdlib>

#include "classlib/SystemTL.h"
#include "dbaccess/DataComponentsFieldNames.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrFormat.h"

using data::TFieldType;

namespace {

// Clears the SQL-changed mark when the build ends, also when it fails.
class TClearOnExit {
 public:
  explicit TClearOnExit(bool& flag) : FFlag(flag) {}
  // Runs on every exit from CreateSQL, so after a failed build the mark is already clear and the
  // next CreateSQL does nothing until another change sets it.
  ~TClearOnExit() { FFlag = false; }
  TClearOnExit(const TClearOnExit&) = delete;
  TClearOnExit& operator=(const TClearOnExit&) = delete;

 private:
  bool& FFlag;
};

// The comparison after the column for the parameter text (":" + name).
String OperatorText(TOperatorInWhereSet op, const String& param) {
  // The first matching flag decides: not-equals, then LIKE, then NOT IN; an IN column never
  // reaches this function from AppendCondition.
  if (op.Contains(oiwNotEquals)) return u" <> " + param;
  if (op.Contains(oiwLIKE)) return u" LIKE " + param;
  if (op.Contains(oiwNotIN)) return u" NOT IN (" + param + u")";
  String text;
  // Greater wins when both greater and less are set, and equals is appended: {oiwGreaterThan,
  // oiwEquals} with ':Amount' gives '>=:Amount', {oiwEquals} alone '=:Amount'.
  if (op.Contains(oiwGreaterThan))
    text = u">";
  else if (op.Contains(oiwLessThan))
    text = u"<";
  if (op.Contains(oiwEquals)) text += u"=";
  return text + param;
}

// The items of a comma-separated list, trimmed; an empty text has none.
std::vector<rtl::Variant> CommaItems(const String& text) {
  std::vector<rtl::Variant> items;
  if (text.empty()) return items;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(u',', start);
    if (end == String::npos) end = text.size();
    items.emplace_back(rtl::Trim(std::u16string_view(text).substr(start, end - start)));
    // Unlike TFieldNames::Parse, a trailing separator yields a final empty item: 'a, b,' gives
    // 'a', 'b' and ''.
    if (end == text.size()) break;
    start = end + 1;
  }
  return items;
}

bool HasItems(const TAttribute& a) {
  // A value list counts only when the attribute has one with at least one entry; AppendCondition
  // then uses it in place of the single value.
  return a.FieldValues && a.FieldValues->Count() > 0;
}

}  // namespace

void TStringListFX::Changed() {
  rtl::TStringList::Changed();
  // Marks the owning builder's SQL as changed after each list change; a list built without a
  // builder only does the base work.
  if (FQuery) FQuery->SqlChanged();
}

// Each helper list is given this builder, so editing the select or where lines marks the SQL as
// changed.
TExtQuerySQL::TExtQuerySQL()
    : FSelectSQL(std::make_unique<TStringListFX>(this)), FWhereSQL(std::make_unique<TStringListFX>(this)) {}

TExtQuerySQL::~TExtQuerySQL() = default;

void TExtQuerySQL::SetTableDef(const TTableDef* Value) {
  // A null definition drops the copy, so the builder then writes no generated SELECT and no
  // attribute conditions.
  if (!Value) {
    FTableDef.reset();
    return;
  }
  if (Value == FTableDef.get()) return;  // the copy itself: nothing to copy
  // An existing copy is cleared and refilled rather than replaced; each attribute becomes a new
  // object assigned from the source's item, and the table name is taken last.
  if (!FTableDef)
    FTableDef = std::make_unique<TTableDef>();
  else
    FTableDef->Clear();
  for (int i = 0; i < Value->Count(); ++i) {
    auto a = std::make_unique<TAttribute>();
    a->Assign(Value->Items(i));
    FTableDef->rtl::TObjectList<TAttribute>::Add(std::move(a));
  }
  FTableDef->SetTableName(Value->TableName());
}

const String& TExtQuerySQL::TableName() const {
  // A static empty text lets the method return a reference also when no definition is set.
  static const String kNone;
  return FTableDef ? FTableDef->TableName() : kNone;
}

void TExtQuerySQL::SetSelectMode(TSelectModeSet Value) {
  // A changed mode unprepares the query so the next open prepares the new text; the SQL is marked
  // changed even when the mode stays the same.
  if (Value != FSelectMode && QueryPrepared()) QueryUnprepare();
  FSelectMode = Value;
  SqlChanged();
}

void TExtQuerySQL::SetTableHintSet(TSQLTableHintSet Value) {
  // Setting the same hints again leaves the change mark untouched, unlike the select mode.
  if (Value == FTableHintSet) return;
  FTableHintSet = Value;
  SqlChanged();
}

void TExtQuerySQL::SetOrderBySQL(const String& Value) {
  FOrderBySQL = Value;
  // A non-empty text replaces the ORDER BY that CreateSQL computes from the sort numbers; empty
  // text turns the computed one back on.
  FCustomOrderBy = !Value.empty();
  SqlChanged();
}

void TExtQuerySQL::SetHavingSQL(const String& Value) {
  FHavingSQL = Value;
  FCustomHaving = !Value.empty();
  SqlChanged();
}

void TExtQuerySQL::ClearSQL(bool AClearSortOrder) {
  QuerySQL().Clear();
  FSelectSQL->Clear();
  FWhereSQL->Clear();
  // Clearing the order through its setter also turns the computed ORDER BY back on; the HAVING
  // text is cleared directly and keeps its custom flag.
  SetOrderBySQL(String());
  FHavingSQL.clear();
  SqlChanged();
  if (AClearSortOrder) ClearSortOrder();
}

void TExtQuerySQL::ClearSortOrder() {
  if (!FTableDef) return;
  for (int i = 0; i < FTableDef->Count(); ++i) FTableDef->Items(i).SortNumber = 0;
}

String TExtQuerySQL::GetTableHintSQL() const {
  String items;
  auto add = [&items](const char16_t* item) {
    if (!items.empty()) items += u",";
    items += item;
  };
  // Examples: an empty set gives ' WITH (NOLOCK) '; {sthReadCommitted, sthNoLock, sthRowLock}
  // gives ' WITH (READPAST,READCOMMITTED,UPDLOCK,ROWLOCK) '; NOLOCK or READPAST without
  // READCOMMITTED and without the row lock falls back to NOLOCK.
  if (FTableHintSet.Contains(sthReadCommitted)) {
    if (FTableHintSet.Contains(sthNoLock) || FTableHintSet.Contains(sthReadPast)) add(u"READPAST");
    add(u"READCOMMITTED");
    if (FTableHintSet.Contains(sthRowLock)) add(u"UPDLOCK,ROWLOCK");
  } else if (FTableHintSet.Contains(sthRowLock)) {
    add(u"UPDLOCK,ROWLOCK");
  } else {
    add(u"NOLOCK");
  }
  return u" WITH (" + items + u") ";
}

void TExtQuerySQL::SelectCount() {
  // Without a definition or table name nothing changes; otherwise the count statement replaces the
  // select lines, so CreateSQL uses it for this and later opens until those lines are cleared.
  if (!FTableDef || FTableDef->TableName().empty()) return;
  FSelectSQL->SetText(u"/*" + QueryClassName() + u".SelectCount*/ SELECT COUNT(*) FROM " +
                      FTableDef->TableName() + GetTableHintSQL());
}

void TExtQuerySQL::CreateParams(const String& AFieldNames, const String& AParamNames) {
  TFieldNames fields(AFieldNames);
  TFieldNames params(AParamNames);
  // Names are paired by position and items of the longer list are ignored; fields 'AccountType;?'
  // with params 'atDiff;x' give 'AND AccountType = :atDiff' and 'AND -1 <> :x'.
  for (int i = 0; i < fields.Count() && i < params.Count(); ++i) {
    const String& field = fields.Items(i).FieldName();
    const String& param = params.Items(i).FieldName();
    // The '?' form only puts the parameter into the text; it filters nothing unless the bound
    // value is -1.
    if (field == u"?")
      FWhereSQL->Add(u"AND -1 <> :" + param);
    else
      FWhereSQL->Add(u"AND " + field + u" = :" + param);
  }
}

void TExtQuerySQL::DeleteAttributes(const String& AFields) {
  if (!FTableDef) return;
  TFieldNames keep(AFields);
  // Walks backwards so deleting an item does not shift the ones still to visit; key fields always
  // stay, others only when named exactly, with case counting, unlike IndexOf.
  for (int i = FTableDef->Count() - 1; i >= 0; --i) {
    const TAttribute& a = FTableDef->Items(i);
    if (a.KeyField) continue;
    bool named = false;
    for (int k = 0; k < keep.Count() && !named; ++k) named = keep.Items(k).FieldName() == a.FieldName;
    if (!named) FTableDef->Delete(i);
  }
}

void TExtQuerySQL::AddMappingField(const String& ALookUpField) {
  if (!FTableDef) return;
  const String& table = FTableDef->TableName();
  FTableDef->Add(u"VirtMapping", data::ftInteger, 0, false, true, false, 0, 0, String(), String(), String(),
                 String());
  String key;
  // The mapping refers to the first key field in definition order; with no key field it gets empty
  // text.
  for (int i = 0; i < FTableDef->Count() && key.empty(); ++i)
    if (FTableDef->Items(i).KeyField) key = FTableDef->Items(i).FieldName;
  FTableDef->Add(u"TABLE_MAPPING", data::ftString, 4095, false, true, false, 0, 0, u"VirtMapping", key, table,
                 ALookUpField);
  // Adding smAuto can unprepare the query through SetSelectMode; the select lines then return
  // every column plus a NULL VirtMapping column for the attribute added above.
  SetSelectMode(FSelectMode + TSelectModeSet{smAuto});
  FSelectSQL->SetText(rtl::Format(u"/*%s.AddMappingField*/ SELECT *, NULL AS VirtMapping FROM dbo.%s%s",
                                  {QueryClassName(), table, GetTableHintSQL()}));
}

void TExtQuerySQL::AddMappingFieldStr() {
  if (!FTableDef) return;
  FTableDef->Add(u"TABLE_MAPPING", data::ftString, 4095, false, true, false, 0, 0, String(), String(),
                 String(), String());
  // SPACE(4095) gives the column the same width as the 4095-character attribute added above.
  FSelectSQL->SetText(
      rtl::Format(u"/*%s.AddMappingFieldStr*/ SELECT *,SPACE(%d) AS TABLE_MAPPING FROM dbo.%s%s",
                  {QueryClassName(), 4095, FTableDef->TableName(), GetTableHintSQL()}));
}

String TExtQuerySQL::GetPrimaryKey(int AIndex) const {
  // Explicit key names take precedence over the definition; with none, the AIndex-th key-field
  // attribute is used: key fields Id and Line give 'Line' for 1 and empty text for 2.
  String names = GetPrimaryKeyNames();
  if (!names.empty()) {
    TFieldNames list(names);
    return AIndex >= 0 && AIndex < list.Count() ? list.Items(AIndex).FieldName() : String();
  }
  if (!FTableDef) return String();
  int k = 0;
  for (int i = 0; i < FTableDef->Count(); ++i) {
    if (!FTableDef->Items(i).KeyField) continue;
    if (k++ == AIndex) return FTableDef->Items(i).FieldName;
  }
  return String();
}

void TExtQuerySQL::SetValues(const String& AFieldName, const rtl::Variant& Value) {
  // On a prepared query the change mark is cleared and the prepared text is kept; only an existing
  // parameter of the field's name receives the new value.
  FSqlChanged = !QueryPrepared();
  if (!FTableDef) return;
  // Any rtl::Exception raised by the lookup or the binding is reported as a missing attribute,
  // with the value's text.
  try {
    TAttribute& a = FTableDef->GetItem(AFieldName);
    a.FieldValue = Value;
    if (QueryPrepared() && QueryHasParam(AFieldName)) CreateParamSQL(AFieldName, a.DataType, Value);
  } catch (const rtl::Exception&) {
    throw rtl::Exception(rtl::Format(u"%s.SetValues: Attribute '%s' doesn't exist! (Value = %s)",
                                     {QueryClassName(), AFieldName, rtl::VarToStr(Value)}));
  }
}

void TExtQuerySQL::SetAsNULL(const String& AFieldName, TNullInWhere Value) {
  if (!FTableDef) return;
  // The where settings may change only while the query is closed; a prepared query keeps its text
  // and is not marked changed.
  if (QueryActive())
    throw rtl::Exception(rtl::Format(u"%s.SetAsNULL (%s table, %s field does not exist.",
                                     {QueryClassName(), FTableDef->TableName(), AFieldName}));
  FTableDef->SetNullExt(AFieldName, Value);
  if (!QueryPrepared()) SqlChanged();
}

void TExtQuerySQL::SetOperator(const String& AFieldName, TOperatorInWhereSet Value) {
  if (!FTableDef) return;
  if (QueryActive())
    throw rtl::Exception(rtl::Format(u"%s.SetOperator (%s table, %s field does not exist.",
                                     {QueryClassName(), FTableDef->TableName(), AFieldName}));
  FTableDef->SetOperatorExt(AFieldName, Value);
  if (!QueryPrepared()) SqlChanged();
}

TNullInWhere TExtQuerySQL::GetAsNULL(const String& AFieldName) const {
  // An open query reports no null mode here and {oiwEquals} in GetOperator, whatever the
  // definition holds.
  if (QueryActive() || !FTableDef) return niwNone;
  return FTableDef->GetNullExt(AFieldName);
}

TOperatorInWhereSet TExtQuerySQL::GetOperator(const String& AFieldName) const {
  if (QueryActive()) return {oiwEquals};
  if (!FTableDef) return {};
  return FTableDef->GetOperatorExt(AFieldName);
}

void TExtQuerySQL::CreateSQL() {
  if (!FSqlChanged) return;
  TClearOnExit clear(FSqlChanged);
  rtl::TStringList& sql = QuerySQL();
  // Select lines replace the whole text; without them a definition gives a generated SELECT, but
  // only with no statement pending, so a pending edit or delete keeps the current text and adds
  // its conditions to it.
  if (FSelectSQL->Count() > 0) {
    sql.Assign(*FSelectSQL);
  } else if (FTableDef && FExecSQLMode == esqlNone) {
    sql.Clear();
    sql.Add(u"/*" + QueryClassName() + u".CreateSQL*/ SELECT * FROM dbo." + FTableDef->TableName() +
            GetTableHintSQL());
  }
  // The count of attribute conditions decides whether the first extra where line still needs its
  // WHERE.
  int taken = CreateWhereSQL();
  // The UPDATE's own WHERE part, hand-written lines and OPTION were written when Edit built it.
  if (FBindOnly || FSelectMode.Contains(smNone)) return;
  for (int i = 0; i < FWhereSQL->Count(); ++i) {
    String line = FWhereSQL->Strings(i);
    // When no attribute condition was written, the first extra line becomes the WHERE: its first
    // 'AND', in any case, is replaced, so 'AND Kind = :k' becomes 'WHERE Kind = :k'; a line with
    // no AND is prefixed with 'WHERE '.
    if (i == 0 && taken == 0) {
      String upper = rtl::UpperCase(line);
      if (rtl::Trim(upper).rfind(u"WHERE", 0) != 0) {
        size_t pos = upper.find(u"AND");
        line = pos == String::npos ? u"WHERE " + line : line.replace(pos, 3, u"WHERE");
      }
    }
    sql.Add(line);
  }
  // ORDER BY and GROUP BY belong to a SELECT only, never to a pending INSERT, UPDATE or DELETE.
  if (FExecSQLMode == esqlNone) {
    // The computed ORDER BY comes from the sort numbers and the GROUP BY, only when FGroupBy is
    // set, from the group numbers; a custom text is added as given.
    if (!FCustomOrderBy) ComputeOrderBy();
    if (!FOrderBySQL.empty()) sql.Add(FOrderBySQL);
    if (!FCustomHaving && FGroupBy) ComputeGroupBy();
    if (!FHavingSQL.empty()) sql.Add(FHavingSQL);
  }
  // OPTION (FAST n) is added for pending statements too, whenever n is positive.
  if (FOptionFast > 0) sql.Add(u"OPTION (FAST " + rtl::IntToStr(FOptionFast) + u")");
}

int TExtQuerySQL::CreateWhereSQL() {
  // In the values mode no text is written: each attribute with a value is bound to the parameter
  // of its name, which the INSERT or UPDATE text has named.
  if (FExecSQLMode == esqlValues) {
    if (FTableDef)
      for (int i = 0; i < FTableDef->Count(); ++i) {
        const TAttribute& a = FTableDef->Items(i);
        if (!a.FieldValue.IsNull()) CreateParamSQL(a.FieldName, a.DataType, a.FieldValue);
      }
    return 0;
  }
  if (FSelectMode.Contains(smNone)) {
    // A condition that no row meets, so the query opens with its columns but no rows; it counts as
    // one condition.
    QuerySQL().Add(u"WHERE 1=2");
    return 1;
  }
  if (!FSelectMode.Contains(smParam) || !FTableDef) return 0;
  int taken = 0;
  for (int i = 0; i < FTableDef->Count(); ++i) {
    const TAttribute& a = FTableDef->Items(i);
    // A typed attribute is taken when it has a value or a null mode, any attribute when it has a
    // value list; the first taken gets WHERE, the rest AND.
    bool take =
        (a.DataType != data::ftUnknown && (!a.FieldValue.IsNull() || a.FieldNull != niwNone)) || HasItems(a);
    if (!take) continue;
    AppendCondition(a, taken == 0 ? u"WHERE " : u"AND ");
    ++taken;
  }
  return taken;
}

String TExtQuerySQL::ColumnReference(const TAttribute& a) const {
  // A prefix wins, as 'a.Col'; otherwise an Original attribute is written with the table, as
  // 'dbo.Accounts.Col', and any other bare.
  if (!a.FieldNamePrefix.empty()) return a.FieldNamePrefix + u"." + a.FieldName;
  if (a.Original) return u"dbo." + FTableDef->TableName() + u"." + a.FieldName;
  return a.FieldName;
}

void TExtQuerySQL::AppendInList(const TAttribute& a, const String& prefix,
                                const std::vector<rtl::Variant>& items, TFieldType AItemType) {
  std::vector<String> names;
  String list;
  for (size_t i = 0; i < items.size(); ++i) {
    // Each item gets its own parameter: AccountType with items 3 and 7 gives 'AccountType in
    // (:AccountType_In1,:AccountType_In2)' and binds 3 and 7 in order.
    names.push_back(a.FieldName + u"_In" + rtl::IntToStr(static_cast<int64_t>(i) + 1));
    if (i > 0) list += u",";
    list += u":" + names.back();
  }
  QuerySQL().Add(prefix + ColumnReference(a) + u" in (" + list + u")");
  for (size_t i = 0; i < items.size(); ++i) QueryBindParam(names[i], AItemType, items[i]);
}

void TExtQuerySQL::AppendCondition(const TAttribute& a, const String& prefix) {
  if (HasItems(a)) {
    std::vector<rtl::Variant> items;
    // The integers come from the list's object slots, not from its strings.
    for (int i = 0; i < a.FieldValues->Count(); ++i)
      items.emplace_back(static_cast<int32_t>(a.FieldValues->Objects(i)));
    AppendInList(a, prefix, items, data::ftInteger);
    return;
  }
  rtl::TStringList& sql = QuerySQL();
  const String column = ColumnReference(a);
  const String param = u":" + a.FieldName;
  bool hasValue = !a.FieldValue.IsNull();
  // A hand-written SELECT that names the parameter itself receives the value without a condition.
  bool valued = hasValue && sql.Text().find(param) == String::npos;
  // An IN column with a value splits its text at commas and binds each item as a string: '3, 7'
  // gives two parameters bound '3' and '7'.
  if (valued && a.FieldOperator.Contains(oiwIN)) {
    AppendInList(a, prefix, CommaItems(rtl::VarToStr(a.FieldValue)), data::ftString);
    return;
  }
  // The NULL forms below ignore the prefix and pick their joining word from whether this is the
  // first condition.
  bool first = prefix == u"WHERE ";
  String line;
  if (valued) {
    // With a value: niwOR keeps rows equal to the value or NULL, niwNOR rows with another non-NULL
    // value, niwNAND plain equality whatever the operator, niwAND writes nothing.
    switch (a.FieldNull) {
      case niwNone:
        line = prefix + column + OperatorText(a.FieldOperator, param);
        break;
      case niwOR:
        line = prefix + u"IsNull(" + column + u", " + param + u") = " + param;
        break;
      case niwNOR:
        line = prefix + u"IsNull(" + column + u", " + param + u") <> " + param;
        break;
      case niwNAND:
        line = prefix + column + u"=" + param;
        break;
      case niwAND:
        break;
    }
  } else {
    // Without a value, niwOR adds ' OR Col IS NULL' as its own line after the previous condition,
    // niwNAND requires a value, niwAND requires NULL; niwNone and niwNOR write nothing.
    switch (a.FieldNull) {
      case niwNone:
        break;
      case niwOR:
        line = (first ? u"WHERE " : u" OR ") + column + u" IS NULL";
        break;
      case niwNAND:
        line = (first ? u"WHERE  NOT " : u" AND NOT ") + column + u" IS NULL";
        break;
      case niwAND:
        line = (first ? u"WHERE  " : u" AND ") + column + u" IS NULL";
        break;
      case niwNOR:
        break;
    }
  }
  if (!line.empty()) sql.Add(line);
  // The NULL forms bind nothing; neither does a valued niwAND column, whose text is empty.
  if (a.FieldOperator.Contains(oiwIN)) return;
  if (!valued && a.FieldNull != niwNone) return;
  if (valued && a.FieldNull == niwAND) return;
  // Reached also for a column whose parameter the hand-written text already names, which is how
  // that text receives the value; the attribute's declared type picks the binding.
  CreateParamSQL(a.FieldName, a.DataType, a.FieldValue);
}

void TExtQuerySQL::ComputeOrderBy() {
  if (!FTableDef) return;
  std::vector<const TAttribute*> sorted;
  for (int i = 0; i < FTableDef->Count(); ++i)
    if (FTableDef->Items(i).SortNumber != 0) sorted.push_back(&FTableDef->Items(i));
  if (sorted.empty()) return;
  // The stable sort orders by the absolute sort number and keeps definition order on ties; a
  // negative number adds DESC: Name 2 and Date -1 give 'ORDER BY Date DESC,Name'.
  std::stable_sort(sorted.begin(), sorted.end(), [](const TAttribute* x, const TAttribute* y) {
    return std::abs(x->SortNumber) < std::abs(y->SortNumber);
  });
  String text = u"ORDER BY ";
  for (size_t i = 0; i < sorted.size(); ++i) {
    const TAttribute& a = *sorted[i];
    if (i > 0) text += u",";
    text += a.Original ? u"dbo." + FTableDef->TableName() + u"." + a.FieldName : a.FieldName;
    if (a.SortNumber < 0) text += u" DESC";
  }
  FOrderBySQL = text;
}

void TExtQuerySQL::ComputeGroupBy() {
  if (!FTableDef) return;
  std::vector<const TAttribute*> grouped;
  // Every attribute is grouped, those with group number 0 first, and the text lands in the HAVING
  // slot: A 0, B 2, C 1 give 'GROUP BY A, C, B'.
  for (int i = 0; i < FTableDef->Count(); ++i) grouped.push_back(&FTableDef->Items(i));
  std::stable_sort(grouped.begin(), grouped.end(), [](const TAttribute* x, const TAttribute* y) {
    return std::abs(x->GroupNumber) < std::abs(y->GroupNumber);
  });
  String text = u"GROUP BY ";
  for (size_t i = 0; i < grouped.size(); ++i) text += (i > 0 ? u", " : u"") + grouped[i]->FieldName;
  FHavingSQL = text;
}

void TExtQuerySQL::CreateParamSQL(const String& AFieldName, TFieldType ADataType,
                                  const rtl::Variant& AValue) {
  using namespace data;
  // A Null value binds nothing; a string value is bound as a string whatever the declared type.
  if (AValue.IsNull()) return;
  if (AValue.Type() == rtl::VarType::String) {
    QueryBindParam(AFieldName, ftString, AValue);
    return;
  }
  // Floats and currencies follow the parameter's own decimal kind.
  auto decimalKind = [&]() {
    // The parameter's current type is read at bind time: BCD and FMTBcd are kept, any other
    // becomes currency, so floats are bound as currency values.
    TFieldType t = QueryParamType(AFieldName);
    return t == ftBCD || t == ftFMTBcd ? t : ftCurrency;
  };
  switch (ADataType) {
    case ftString:
    case ftMemo:
    case ftWideString:
      QueryBindParam(AFieldName, ftString, rtl::Variant(AValue.AsString()));
      break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
      // Every integer kind, Largeint included, is bound through AsInteger as ftInteger.
      QueryBindParam(AFieldName, ftInteger, rtl::Variant(AValue.AsInteger()));
      break;
    case ftBoolean:
      QueryBindParam(AFieldName, ftBoolean, rtl::Variant(AValue.AsBoolean()));
      break;
    case ftFloat:
      QueryBindParam(AFieldName, decimalKind(), rtl::Variant(rtl::Currency::FromDouble(AValue.AsDouble())));
      break;
    case ftCurrency:
      QueryBindParam(AFieldName, decimalKind(), rtl::Variant(AValue.AsCurrency()));
      break;
    case ftBCD:
    case ftFMTBcd:
      QueryBindParam(AFieldName, ADataType, rtl::Variant(AValue.AsCurrency()));
      break;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
      QueryBindParam(AFieldName, ADataType, rtl::Variant::FromDate(AValue.AsDateTime()));
      break;
    case ftByte:
      QueryBindParam(AFieldName, ftByte, rtl::Variant(AValue.AsInteger()));
      break;
    // Any other declared type raises with the field name, the value's type and the declared type.
    default:
      throw EQuorvelException(
          QueryClassName(), u"CreateParamSQL",
          rtl::Format(u": Variant Field \"%s\" Value of type \"%s\" does not match the original Field "
                      u"DataType \"%s\"",
                      {AFieldName, rtl::VarTypeAsText(AValue.Type()), FieldTypeName(ADataType)}));
  }
}

void TExtQuerySQL::PendingEdit() {
  // The row conditions are written from the current values first; the values are then cleared so
  // those set afterwards become the SET columns of the UPDATE.
  FExecSQLMode = esqlUpdate;
  CreateSQL();
  if (FTableDef) FTableDef->ClearValues(false);
}

void TExtQuerySQL::PendingDelete() {
  // Only the conditions are written now; the DELETE head is put in front when the statement is
  // built.
  FExecSQLMode = esqlDelete;
  CreateSQL();
}

void TExtQuerySQL::BuildPendingStatement() {
  if (FExecSQLMode == esqlNone) return;
  // The mode is kept aside because the build switches it to the values mode; it ends as none also
  // after a failure.
  TExecSQLMode mode = FExecSQLMode;
  try {
    ExecSQLBuild(mode);
  } catch (...) {
    FExecSQLMode = esqlNone;
    throw;
  }
  FExecSQLMode = esqlNone;
}

bool TExtQuerySQL::HasRowCondition() {
  const rtl::TStringList& sql = QuerySQL();
  for (int i = 0; i < sql.Count(); ++i)
    if (rtl::UpperCase(rtl::Trim(sql.Strings(i))).rfind(u"WHERE", 0) == 0) return true;
  return false;
}

void TExtQuerySQL::ExecSQLBuild(TExecSQLMode AMode) {
  if (!FTableDef) return;
  const String& table = FTableDef->TableName();
  // An UPDATE or DELETE without a WHERE line would change every row, so it is refused before any
  // text is added.
  if ((AMode == esqlDelete || AMode == esqlUpdate) && !HasRowCondition())
    throw EQuorvelException(QueryClassName(), u"ExecSQLBuild",
                            String(AMode == esqlDelete ? u"DELETE" : u"UPDATE") + u" of dbo." + table +
                                u" refused: the statement has no row condition and would change every row!");
  switch (AMode) {
    case esqlDelete:
      // The head goes above the conditions already written by PendingDelete.
      QuerySQL().Insert(0, rtl::Format(u"/*%s.ExecSQLBuild*/ DELETE FROM dbo.%s WITH (ROWLOCK)",
                                       {QueryClassName(), table}));
      break;
    case esqlInsert:
      // Each valued column is added to the INSERT in the select lines, then the values mode copies
      // that text and binds every value.
      for (int i = 0; i < FTableDef->Count(); ++i)
        if (!FTableDef->Items(i).FieldValue.IsNull()) SQLInsertBuild(FTableDef->Items(i).FieldName);
      SqlChanged();
      FExecSQLMode = esqlValues;
      CreateSQL();
      break;
    case esqlUpdate: {
      // Each valued column gets a SET item, then the values mode only binds; ORDER BY and GROUP BY
      // are emptied and marked custom, and stay so for later SELECTs until their setters receive
      // empty text.
      for (int i = 0; i < FTableDef->Count(); ++i)
        if (!FTableDef->Items(i).FieldValue.IsNull()) SQLUpdateBuild(FTableDef->Items(i).FieldName);
      FOrderBySQL.clear();
      FHavingSQL.clear();
      FCustomOrderBy = true;
      FCustomHaving = true;
      SqlChanged();
      FExecSQLMode = esqlValues;
      FBindOnly = true;
      try {
        CreateSQL();
      } catch (...) {
        FBindOnly = false;
        throw;
      }
      FBindOnly = false;
      break;
    }
    default:
      break;
  }
}

void TExtQuerySQL::SQLInsertBuild(const String& AFieldName) {
  // The marker finds the column list of an INSERT this method wrote; the first valued column
  // writes the whole statement.
  const String marker = FTableDef->TableName() + u" WITH (ROWLOCK) (";
  if (FSelectSQL->Count() == 0) {
    FSelectSQL->SetText(rtl::Format(u"/*%s.ExecSQLBuild.SQLInsertBuild*/ INSERT INTO dbo.%s%s) VALUES (:%s)",
                                    {QueryClassName(), marker, AFieldName, AFieldName}));
    return;
  }
  for (int i = 0; i < FSelectSQL->Count(); ++i) {
    String line = FSelectSQL->Strings(i);
    size_t at = line.find(marker);
    if (at == String::npos) continue;
    // Each later column goes in front of the list and its parameter in front of the values, 8
    // being the length of 'VALUES (': A then B gives '(B,A) VALUES (:B,:A)'.
    line.insert(at + marker.size(), AFieldName + u",");
    size_t values = line.find(u"VALUES (");
    if (values != String::npos) line.insert(values + 8, u":" + AFieldName + u",");
    FSelectSQL->SetStrings(i, line);
    return;
  }
  // Select lines that hold no such INSERT, such as a hand-written SELECT, are refused rather than
  // changed.
  throw EQuorvelException(
      QueryClassName(), u"ExecSQLBuild",
      u"The SELECT text is no INSERT into " + FTableDef->TableName() + u"; clear the SQL first.");
}

void TExtQuerySQL::SQLUpdateBuild(const String& AFieldName) {
  rtl::TStringList& sql = QuerySQL();
  // The first column inserts the UPDATE head at the top, each later one a ',Col=:Col' line right
  // below it, so A, B, C give 'SET A=:A', ',C=:C', ',B=:B' above the conditions.
  if (sql.Text().find(u"*/ UPDATE dbo.") != String::npos)
    sql.Insert(1, u"," + AFieldName + u"=:" + AFieldName);
  else
    sql.Insert(0, rtl::Format(u"/*%s.ExecSQLBuild.SQLUpdateBuild*/ UPDATE dbo.%s SET %s=:%s",
                              {QueryClassName(), FTableDef->TableName(), AFieldName, AFieldName}));
}

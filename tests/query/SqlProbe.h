// The SQL side of the extended query on a stand-in statement: its text, its :name parameters as
// the text names them, and the values bound to them.
#pragma once

#include <map>
#include <vector>

#include "dbaccess/DataComponentsSQL.h"
#include "platform/rtl/Exception.h"

// Answers the base query's hooks from its own string list and value map, so tests can drive the
// pending-statement builders without a database; the parameters are whatever :name tokens the
// current text holds.
class TSqlProbe : public TExtQuerySQL {
 public:
  bool Prepared = false;
  bool Active = false;
  std::map<String, data::TFieldType> ParamTypes;  // a parameter's type before it is bound

  std::vector<String> Lines() const {
    std::vector<String> lines;
    for (int i = 0; i < FSQL.Count(); ++i) lines.push_back(FSQL.Strings(i));
    return lines;
  }
  // Each parameter of the text, once, in order: "Name ftInteger 12" or "Name unbound".
  std::vector<String> Binds() const {
    std::vector<String> binds;
    for (const String& name : ParamNames()) {
      auto it = FValues.find(name);
      // A value bound earlier under a name the text no longer contains is kept in FValues but not
      // listed here.
      binds.push_back(it == FValues.end() ? name + u" unbound"
                                          : name + u" " + data::FieldTypeName(it->second.first) + u" " +
                                                rtl::VarToStr(it->second.second));
    }
    return binds;
  }

  using TExtQuerySQL::BuildPendingStatement;
  using TExtQuerySQL::CreateWhereSQL;
  using TExtQuerySQL::PendingDelete;
  using TExtQuerySQL::PendingEdit;
  using TExtQuerySQL::PendingInsert;

 protected:
  String QueryClassName() const override { return u"TCustomerFX"; }
  rtl::TStringList& QuerySQL() override { return FSQL; }
  bool QueryPrepared() const override { return Prepared; }
  void QueryUnprepare() override { Prepared = false; }
  bool QueryActive() const override { return Active; }
  bool QueryHasParam(const String& AName) const override {
    for (const String& n : ParamNames())
      if (n == AName) return true;
    return false;
  }
  data::TFieldType QueryParamType(const String& AName) const override {
    // A name the text lacks throws "Parameter 'X' not found", just as binding it does.
    Check(AName);
    auto it = FValues.find(AName);
    // A bound type takes precedence over ParamTypes; with neither set, the type is ftUnknown.
    if (it != FValues.end()) return it->second.first;
    auto t = ParamTypes.find(AName);
    return t == ParamTypes.end() ? data::ftUnknown : t->second;
  }
  void QueryBindParam(const String& AName, data::TFieldType ADataType, const rtl::Variant& AValue) override {
    // The check runs before storing, so a failed bind leaves FValues unchanged.
    Check(AName);
    FValues[AName] = {ADataType, AValue};
  }

 private:
  static bool IdentChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
  }
  // A colon counts only when an ASCII letter, digit or underscore follows it, so "a = :ID and b =
  // :Id2 or c = :ID" yields ID then Id2, with the repeat dropped and first-seen order kept.
  std::vector<String> ParamNames() const {
    std::vector<String> names;
    String text = FSQL.Text();
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u':' || i + 1 >= text.size() || !IdentChar(text[i + 1])) continue;
      size_t end = i + 1;
      while (end < text.size() && IdentChar(text[end])) ++end;
      String name = text.substr(i + 1, end - i - 1);
      bool seen = false;
      for (const String& n : names) seen = seen || n == name;
      if (!seen) names.push_back(name);
      // Skips past the name so its characters are not scanned again; the loop's increment then
      // resumes at the first character after it.
      i = end - 1;
    }
    return names;
  }
  void Check(const String& AName) const {
    if (!QueryHasParam(AName)) throw rtl::Exception(u"Parameter '" + AName + u"' not found");
  }

  rtl::TStringList FSQL;
  // Keyed by parameter name, this holds the type and value of the latest bind, and binding again
  // replaces them.
  std::map<String, std::pair<data::TFieldType, rtl::Variant>> FValues;
};

/*
 * Implements a scripted test driver. TScriptedServer owns a shared Server record that holds the
 * rules, counters, logs and live links, and each ScriptedConnection it hands out keeps that record
 * plus its own Link. Every Execute takes the server's recursive lock and logs the statement, then
 * fails if the link was broken. Otherwise it answers from the first matching rule with uses left,
 * then from the built-in spid/trancount/getdate/transaction model, and records anything else as
 * unexpected. TScriptRule methods only edit a State that the server already lists, so a rule can
 * still be refined after Expect returns.
 */
#include "platform/dbx/ScriptedDriver.h"

#include <algorithm>
#include <mutex>

#include "platform/rtl/Convert.h"

namespace dbx {

// One rule's script. UsesLeft counts down on each match, and a rule at 0 is skipped. Used counts
// every match, so Problems can spot an Always rule that never fired. Break is checked before Fail,
// so a rule with both breaks the link.
struct TScriptRule::State {
  String Sql;
  bool Containing = false;
  int UsesLeft = 1;  // -1: always
  int Used = 0;
  std::vector<TResultSet> ResultSets;
  int64_t RowsAffected = -1;
  bool Fail = false, Break = false;
  String Message;
  int NativeCode = 0;
};

struct TScriptedServer::Server {
  // Two threads may use connections of one server at once (a call traced from a second thread).
  std::recursive_mutex Lock;
  bool Strict = false;
  rtl::TDateTime Now = rtl::EncodeDateTime(2024, 1, 15, 12, 0, 0, 0);
  // Handed out and then incremented by each successful Connect; refused connects take none.
  int NextSpid = 51;
  // Raised by Connect and lowered by each connection's first Close.
  int OpenCount = 0;
  // Connects still to refuse; Connect throws and counts it down while it is above 0.
  int RefuseCount = 0;
  String RefuseMessage;
  int RefuseCode = 0;
  // Owns the handles that Expect returns by reference; the unique_ptr keeps each handle at a fixed
  // address while the vector grows.
  std::vector<std::unique_ptr<TScriptRule>> Rules;
  std::vector<std::shared_ptr<TScriptRule::State>> RuleStates;  // the same rules, in order
  std::vector<TSentStatement> Statements;
  std::vector<TConnectParams> Connects;
  // Raw text of statements that neither a rule nor a built-in answer matched.
  std::vector<String> Unexpected;
  // Connections alive now, by spid, so that BreakConnections reaches them.
  struct Link {
    int Spid;
    bool Dead = false;
    String DeadMessage;
    int DeadCode = 0;
    // This connection's @@trancount, kept by ApplyTransaction: BEGIN adds 1, COMMIT takes 1, an
    // unnamed ROLLBACK sets 0.
    int TranCount = 0;
  };
  std::vector<std::shared_ptr<Link>> Links;
};

namespace {

// The statement without leading comments and blanks, upper-cased, inner blanks collapsed.
String Normalized(const String& sql) {
  size_t i = 0;
  while (i < sql.size()) {
    if (sql[i] <= u' ') {
      ++i;
    } else if (sql.compare(i, 2, u"/*") == 0) {
      size_t e = sql.find(u"*/", i + 2);
      i = e == String::npos ? sql.size() : e + 2;
    } else if (sql.compare(i, 2, u"--") == 0) {
      size_t e = sql.find_first_of(u"\r\n", i);
      i = e == String::npos ? sql.size() : e;
    } else {
      break;
    }
  }
  // A blank run becomes one space only when a later char follows, so leading and trailing blanks
  // vanish: "  select   @@spid;  " ends as "SELECT @@SPID".
  String out;
  bool blank = false;
  for (; i < sql.size(); ++i) {
    if (sql[i] <= u' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += u' ';
    blank = false;
    out += sql[i];
  }
  while (!out.empty() && out.back() == u';') out.pop_back();
  return rtl::UpperCase(out);
}

bool StartsWithWord(const String& s, const String& word) {
  // True for the word alone or the word followed by a space: "BEGIN" and "BEGIN TRAN" match BEGIN,
  // "BEGINS" does not. This relies on s already being normalized to single spaces.
  return s.compare(0, word.size(), word) == 0 && (s.size() == word.size() || s[word.size()] == u' ');
}

// The words after the first: "" for "COMMIT", "TRANSACTION" for "COMMIT TRANSACTION", ...
String Rest(const String& s, const String& word) {
  // Skips the word and the one space after it, so StartsWithWord must have matched first.
  return s.size() > word.size() ? s.substr(word.size() + 1) : String();
}

bool IsTranWord(const String& w) {
  return w == u"TRAN" || w == u"TRANSACTION" || w == u"WORK";
}

// Column type for Returns: Currency maps to ftBCD, and String, like every unlisted type, falls
// back to ftString.
data::TFieldType TypeOfValue(const rtl::Variant& v) {
  switch (v.Type()) {
    case rtl::VarType::Boolean:
      return data::ftBoolean;
    case rtl::VarType::Integer:
      return data::ftInteger;
    case rtl::VarType::Int64:
      return data::ftLargeint;
    case rtl::VarType::Double:
      return data::ftFloat;
    case rtl::VarType::Currency:
      return data::ftBCD;
    case rtl::VarType::Date:
      return data::ftDateTime;
    case rtl::VarType::Bytes:
      return data::ftVarBytes;
    default:
      return data::ftString;
  }
}

// One unnamed column with one row, as the built-in SELECT answers use.
TResultSet SingleValue(const String& column, data::TFieldType type, rtl::Variant value) {
  TResultSet r;
  r.Columns.push_back(TColumnDesc{column, type, 0, 0, 0, true});
  r.Rows.push_back(TRow{std::move(value)});
  return r;
}

class ScriptedConnection : public TConnection {
 public:
  ScriptedConnection(std::shared_ptr<TScriptedServer::Server> server,
                     std::shared_ptr<TScriptedServer::Server::Link> link)
      : FServer(std::move(server)), FLink(std::move(link)) {}
  // Calls its own Close, so a dropped connection still lowers OpenCount and leaves Links.
  ~ScriptedConnection() override { ScriptedConnection::Close(); }

  bool Connected() const override { return FOpen; }

  void Close() override {
    std::lock_guard<std::recursive_mutex> guard(FServer->Lock);
    // A second Close does nothing, so OpenCount is lowered once per connection.
    if (!FOpen) return;
    FOpen = false;
    --FServer->OpenCount;
    auto& links = FServer->Links;
    // Removing the link stops BreakConnections from reaching a closed connection.
    links.erase(std::remove(links.begin(), links.end(), FLink), links.end());
  }

  TExecResult Execute(const String& sql, const TParamValues& params) override {
    std::lock_guard<std::recursive_mutex> guard(FServer->Lock);
    if (!FOpen) throw EDBXError(u"Connection is closed", 0, u"08003");
    // Logged before any check, so a statement that fails on a dead link or on a Fail rule still
    // shows in Statements().
    FServer->Statements.push_back(TSentStatement{FLink->Spid, sql, params});
    // Checked before rule lookup, so statements on a dead link use up no rule.
    if (FLink->Dead) throw EDBXError(FLink->DeadMessage, FLink->DeadCode, u"08S01");
    // Rules match the raw text as sent, not the normalized form.
    if (TScriptRule::State* rule = FindRule(sql)) {
      ++rule->Used;
      // A negative UsesLeft (Always) is never counted down. Times(2) goes 2, 1, 0, and FindRule
      // then skips the rule.
      if (rule->UsesLeft > 0) --rule->UsesLeft;
      // Only this link dies; the server's other connections keep working.
      if (rule->Break) {
        FLink->Dead = true;
        FLink->DeadMessage = rule->Message;
        FLink->DeadCode = rule->NativeCode;
        throw EDBXError(rule->Message, rule->NativeCode, u"08S01");
      }
      if (rule->Fail) throw EDBXError(rule->Message, rule->NativeCode, u"42000");
      // A scripted BEGIN/COMMIT/ROLLBACK still updates @@trancount, and a scripted COMMIT with no
      // transaction open throws 3902 before the rule's rows are returned.
      ApplyTransaction(Normalized(sql));
      TExecResult r;
      // Copied, so an Always rule gives the same rows on each match.
      r.ResultSets = rule->ResultSets;
      r.RowsAffected = rule->RowsAffected;
      return r;
    }
    const String n = Normalized(sql);
    TExecResult r;
    if (n == u"SELECT @@SPID") {
      r.ResultSets.push_back(SingleValue(String(), data::ftSmallint, FLink->Spid));
    } else if (n == u"SELECT @@TRANCOUNT") {
      r.ResultSets.push_back(SingleValue(String(), data::ftInteger, FLink->TranCount));
    } else if (n == u"SELECT GETDATE()") {
      r.ResultSets.push_back(SingleValue(String(), data::ftDateTime, rtl::Variant::FromDate(FServer->Now)));
    } else if (!ApplyTransaction(n)) {
      // Recorded in non-strict mode too, though Problems lists it only in strict mode.
      FServer->Unexpected.push_back(sql);
      if (FServer->Strict) throw EDBXError(u"Scripted server: unexpected statement: " + sql, 0, u"42000");
      // Non-strict answer: no result sets and a row count of 0.
      r.RowsAffected = 0;
    }
    return r;
  }

 private:
  TScriptRule::State* FindRule(const String& sql) {
    // Rules are tried in the order Expect added them, and the first with uses left wins. A Times
    // rule added before an Always rule for the same text answers until it is used up.
    for (auto& rule : FServer->RuleStates) {
      TScriptRule::State& s = *rule;
      if (s.UsesLeft == 0) continue;
      // A Containing rule matches any raw text that holds the fragment; otherwise the text must be
      // identical, blanks and case included.
      if (s.Containing ? sql.find(s.Sql) != String::npos : sql == s.Sql) return &s;
    }
    return nullptr;
  }

  // Keeps @@trancount for a transaction statement; false for any other statement.
  bool ApplyTransaction(const String& n) {
    // A bare BEGIN, or BEGIN followed by a non-transaction word, is not a transaction statement
    // and returns false.
    if (StartsWithWord(n, u"BEGIN")) {
      String rest = Rest(n, u"BEGIN");
      if (!(IsTranWord(rest) || IsTranWord(rest.substr(0, rest.find(u' '))))) return false;
      ++FLink->TranCount;
      return true;
    }
    if (StartsWithWord(n, u"SAVE")) {
      String rest = Rest(n, u"SAVE");
      // SAVE TRAN name is accepted but leaves the count alone, and needs no open transaction.
      return IsTranWord(rest.substr(0, rest.find(u' ')));
    }
    for (const char16_t* verbText : {u"COMMIT", u"ROLLBACK"}) {
      const String verb = verbText;
      if (!StartsWithWord(n, verb)) continue;
      String rest = Rest(n, verb);
      size_t blank = rest.find(u' ');
      String first = rest.substr(0, blank);
      // A bare COMMIT or ROLLBACK is accepted. "COMMIT X", where X is not TRAN, TRANSACTION or
      // WORK, is not a transaction statement.
      if (!rest.empty() && !IsTranWord(first)) return false;
      // Named when a word follows the transaction word: "ROLLBACK TRAN S1" is named, "ROLLBACK
      // TRAN" is not.
      bool named = blank != String::npos;
      if (FLink->TranCount == 0) {
        throw EDBXError(u"The " + verb + u" TRANSACTION request has no corresponding BEGIN TRANSACTION.",
                        verb == u"COMMIT" ? 3902 : 3903, u"25000");
      }
      // After two BEGINs, a COMMIT leaves 1 and an unnamed ROLLBACK leaves 0; a named COMMIT still
      // takes one level.
      if (verb == u"COMMIT")
        --FLink->TranCount;
      else if (!named)
        FLink->TranCount = 0;  // a named rollback goes back to a savepoint only
      return true;
    }
    return false;
  }

  std::shared_ptr<TScriptedServer::Server> FServer;
  std::shared_ptr<TScriptedServer::Server::Link> FLink;
  // Starts true because Connect builds a connection only after counting it open.
  bool FOpen = true;
};

}  // namespace

String TScriptRule::DefaultLinkFailure() {
  return u"[Microsoft][ODBC SQL Server Driver][DBNETLIB]General network error. Check your network "
         u"documentation.";
}

// Each column takes the type of the first row holding a value there that is not clear, and rows
// shorter than the column list are skipped. Columns {"Id"} with rows {{Null}, {5}} give ftInteger;
// a column with no such value stays ftString.
TScriptRule& TScriptRule::Returns(const std::vector<String>& columns, const std::vector<TRow>& rows) {
  TResultSet r;
  for (size_t c = 0; c < columns.size(); ++c) {
    TColumnDesc d{columns[c], data::ftString, 0, 0, 0, true};
    for (const TRow& row : rows) {
      if (c < row.size() && !row[c].IsClear()) {
        d.DataType = TypeOfValue(row[c]);
        break;
      }
    }
    r.Columns.push_back(d);
  }
  r.Rows = rows;
  return Returns(std::move(r));
}

TScriptRule& TScriptRule::Returns(TResultSet resultSet) {
  // Appends, so several Returns calls give several result sets in call order.
  FState->ResultSets.push_back(std::move(resultSet));
  return *this;
}

TScriptRule& TScriptRule::ReturnsRowCount(int64_t rows) {
  FState->RowsAffected = rows;
  return *this;
}

TScriptRule& TScriptRule::Fails(const String& message, int nativeCode) {
  FState->Fail = true;
  FState->Message = message;
  FState->NativeCode = nativeCode;
  return *this;
}

TScriptRule& TScriptRule::BreaksConnection(const String& message, int nativeCode) {
  FState->Break = true;
  FState->Message = message;
  FState->NativeCode = nativeCode;
  return *this;
}

// Times(0) makes the rule never match, since FindRule skips a rule at 0.
TScriptRule& TScriptRule::Times(int count) {
  FState->UsesLeft = count;
  return *this;
}

TScriptRule& TScriptRule::Always() {
  FState->UsesLeft = -1;
  return *this;
}

TScriptedServer::TScriptedServer() : FServer(std::make_shared<Server>()) {}
TScriptedServer::~TScriptedServer() = default;

// The state goes into RuleStates for matching and into a TScriptRule wrapper kept in Rules, so the
// returned reference lives as long as the server record.
TScriptRule& TScriptedServer::Expect(const String& sql) {
  std::lock_guard<std::recursive_mutex> guard(FServer->Lock);
  auto state = std::make_shared<TScriptRule::State>();
  state->Sql = sql;
  FServer->RuleStates.push_back(state);
  FServer->Rules.push_back(std::unique_ptr<TScriptRule>(new TScriptRule(state)));
  return *FServer->Rules.back();
}

TScriptRule& TScriptedServer::ExpectContaining(const String& fragment) {
  TScriptRule& rule = Expect(fragment);
  // The same rule as Expect with the fragment as its text, switched to substring matching.
  rule.FState->Containing = true;
  return rule;
}

void TScriptedServer::SetStrict(bool strict) {
  FServer->Strict = strict;
}
void TScriptedServer::SetServerTime(rtl::TDateTime time) {
  FServer->Now = time;
}

// Replaces any earlier refusal; a count of 0 or less stops refusing.
void TScriptedServer::RefuseConnects(const String& message, int nativeCode, int count) {
  std::lock_guard<std::recursive_mutex> guard(FServer->Lock);
  FServer->RefuseMessage = message;
  FServer->RefuseCode = nativeCode;
  FServer->RefuseCount = count;
}

void TScriptedServer::BreakConnections(const String& message, int nativeCode) {
  std::lock_guard<std::recursive_mutex> guard(FServer->Lock);
  // Only links open now are marked. Later connections start live, and a dead link stays dead until
  // it is closed.
  for (auto& link : FServer->Links) {
    link->Dead = true;
    link->DeadMessage = message;
    link->DeadCode = nativeCode;
  }
}

std::unique_ptr<TConnection> TScriptedServer::Connect(const TConnectParams& params) {
  std::lock_guard<std::recursive_mutex> guard(FServer->Lock);
  // Logged before the refusal check, so refused attempts also appear in Connects().
  FServer->Connects.push_back(params);
  if (FServer->RefuseCount > 0) {
    --FServer->RefuseCount;
    // A refused connect gets SQL state 28000; no link is made and no spid is used.
    throw EDBXError(FServer->RefuseMessage, FServer->RefuseCode, u"28000");
  }
  auto link = std::make_shared<Server::Link>();
  link->Spid = FServer->NextSpid++;
  FServer->Links.push_back(link);
  ++FServer->OpenCount;
  // The connection shares the Server record and its link, so it keeps working after the
  // TScriptedServer is gone.
  return std::make_unique<ScriptedConnection>(FServer, link);
}

const std::vector<TSentStatement>& TScriptedServer::Statements() const {
  return FServer->Statements;
}

std::vector<String> TScriptedServer::Sqls() const {
  std::lock_guard<std::recursive_mutex> guard(FServer->Lock);
  std::vector<String> out;
  for (const auto& s : FServer->Statements) out.push_back(s.Sql);
  return out;
}

// Leaves Unexpected, Connects and the rule counters as they are.
void TScriptedServer::ClearStatements() {
  FServer->Statements.clear();
}
const std::vector<TConnectParams>& TScriptedServer::Connects() const {
  return FServer->Connects;
}
int TScriptedServer::OpenConnections() const {
  return FServer->OpenCount;
}

// Outside strict mode nothing is reported, even for unused rules.
std::vector<String> TScriptedServer::Problems() const {
  std::lock_guard<std::recursive_mutex> guard(FServer->Lock);
  std::vector<String> out;
  if (!FServer->Strict) return out;
  for (const String& sql : FServer->Unexpected) out.push_back(u"unexpected statement: " + sql);
  for (const auto& rule : FServer->RuleStates) {
    const TScriptRule::State& s = *rule;
    // A Times(3) rule matched once reports "(2 more expected)", and an Always rule that never
    // matched reports "(1 more expected)". A used-up Times rule, or an Always rule used at least
    // once, reports nothing.
    if (s.UsesLeft > 0 || (s.UsesLeft < 0 && s.Used == 0))
      out.push_back(u"unused rule: " + s.Sql + u" (" + rtl::IntToStr(s.UsesLeft < 0 ? 1 : s.UsesLeft) +
                    u" more expected)");
  }
  return out;
}

// Null is checked before Unassigned. Strings are quoted, every value is followed by its type name,
// and bytes are written as two upper-case hex digits each, so bytes 0x0A 0xFF give 0AFF.
String TSentStatement::ToText() const {
  String out = Sql;
  for (const TParamValue& p : Params) {
    out += u"\n  :" + p.Name + u" = ";
    if (p.Value.IsNull()) {
      out += u"Null";
    } else if (p.Value.IsEmpty()) {
      out += u"Unassigned";
    } else {
      const bool text = p.Value.Type() == rtl::VarType::String;
      String value;
      if (p.Value.Type() == rtl::VarType::Bytes) {
        // Each byte gives its high nibble, then its low nibble, as a hex digit.
        for (uint8_t b : p.Value.AsBytes())
          value += u"0123456789ABCDEF"[b >> 4], value += u"0123456789ABCDEF"[b & 15];
      } else {
        value = p.Value.AsString();
      }
      out += (text ? u"'" + value + u"'" : value) + u" (" + rtl::VarTypeAsText(p.Value.Type()) + u")";
    }
  }
  return out;
}

}  // namespace dbx

// The scripted server: a driver for tests. The test lists the statements it expects, each with
// the rows, the row count or the server error it gets, once, n times or always; it can break a
// connection at any statement; and it reads back every statement sent, with its bound values,
// exactly as the driver received them.
//
//   dbx::TScriptedServer server;
//   dbx::TDriverScope scope(u"ODBC", server);             // connections by that name reach it
//   server.Expect(u"SELECT Name FROM Customer WHERE CustomerNumber = :Nr")
//       .Returns({u"Name"}, {{u"Hansen"}, {rtl::Variant::Null()}});
//   server.Expect(u"UPDATE ...").Fails(u"Lock request time out period exceeded.", 1222);
//   server.ExpectContaining(u"INSERT INTO").ReturnsRowCount(1).Always();
//   ... run the code under test ...
//   EXPECT_EQ(server.Statements()[0].Params[0].Value, rtl::Variant(12));
//   EXPECT_TRUE(server.Problems().empty());               // strict mode: nothing unexpected or unused
//
// Without a rule the server answers from its per-connection model: "SELECT @@spid" (each
// connection has its own, from 51 on), "SELECT @@trancount", "SELECT getdate()" (the server
// time) and the transaction statements BEGIN/COMMIT/ROLLBACK/SAVE TRAN[SACTION], which keep
// @@trancount (a COMMIT or ROLLBACK without transaction fails with the server's 3902/3903).
// Leading comments ("/*...*/") and blanks are ignored when recognising these; letter case too.
// Any other statement is unexpected: in strict mode it raises and is listed in Problems();
// otherwise it gets an empty answer (no rows, row count 0).
#pragma once

#include <memory>
#include <vector>

#include "platform/dbx/Connection.h"
#include "platform/rtl/DateTime.h"

namespace dbx {

struct TSentStatement {
  int Spid = 0;
  String Sql;
  TParamValues Params;
  // The statement, then one line per parameter: "  :Name = 12 (Integer)", "  :Text = 'a' (UnicodeString)",
  // "  :Gone = Null".
  String ToText() const;
};

class TScriptRule {
 public:
  // Adds a result set (call again for several); the column types follow the first value that is
  // not Null (all Null: ftString).
  TScriptRule& Returns(const std::vector<String>& columns, const std::vector<TRow>& rows);
  TScriptRule& Returns(TResultSet resultSet);
  TScriptRule& ReturnsRowCount(int64_t rows);
  TScriptRule& Fails(const String& message, int nativeCode);
  // The statement fails with a link failure, and so does every later statement on that connection.
  TScriptRule& BreaksConnection(const String& message = DefaultLinkFailure(), int nativeCode = 11);
  TScriptRule& Times(int count);  // the default is once
  TScriptRule& Always();

  static String DefaultLinkFailure();

  struct State;  // the rule's script, kept by the server

 private:
  friend class TScriptedServer;
  explicit TScriptRule(std::shared_ptr<State> state) : FState(std::move(state)) {}
  std::shared_ptr<State> FState;
};

class TScriptedServer : public TDriver {
 public:
  TScriptedServer();
  ~TScriptedServer() override;

  // A rule for the statement with exactly this text / containing this text. The first rule with
  // uses left that matches answers.
  TScriptRule& Expect(const String& sql);
  TScriptRule& ExpectContaining(const String& fragment);
  void SetStrict(bool strict);

  void SetServerTime(rtl::TDateTime time);
  // The next count connects fail with this server error.
  void RefuseConnects(const String& message, int nativeCode, int count = 1);
  // Every connection open now is dead from here on (the next statement on it fails).
  void BreakConnections(const String& message = TScriptRule::DefaultLinkFailure(), int nativeCode = 11);

  std::unique_ptr<TConnection> Connect(const TConnectParams& params) override;

  const std::vector<TSentStatement>& Statements() const;
  std::vector<String> Sqls() const;  // the texts of Statements()
  void ClearStatements();
  const std::vector<TConnectParams>& Connects() const;
  int OpenConnections() const;
  // Strict mode: each unexpected statement, and each rule not used up (Always rules that never
  // matched included). Empty otherwise.
  std::vector<String> Problems() const;

  struct Server;  // shared with the connections, which may outlive this object

 private:
  std::shared_ptr<Server> FServer;
};

}  // namespace dbx

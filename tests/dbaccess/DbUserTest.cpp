/*
 * Tests how a database user is built from a connection file: where the file is searched for, which
 * section feeds each pool type's parameters, how missing values are refused or defaulted, what is
 * logged, and how the collection's Sync finds or adds a user for a parameter set. The fixture
 * installs an environment whose executable, module and home variable all point into a temporary
 * directory, so a case can fill or empty each search folder. Every user is created through the
 * collection it joins, and the tests check both the new user and whether the collection's current
 * index moves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "classlib/SystemTL.h"
#include "dbaccess/DbUser.h"
#include "platform/os/Env.h"
#include "support/KeepingLog.h"
#include "support/TempDir.h"

namespace {

// An installation: the host in app\bin, this library in mod, QUORVEL_HOME pointing at home.
class InstallationEnv : public os::ForwardingEnv {
 public:
  // Creates all three folders up front so a case only writes the connection file where it needs
  // one; the parent folder of app/bin is app itself.
  explicit InstallationEnv(const TempDir& root) : FRoot(root) {
    for (const char* d : {"app/bin", "mod", "home"}) std::filesystem::create_directories(root.Native() / d);
  }
  // Paths use backslashes and are joined onto the temporary root, so expectations built with
  // root.Join compare equal to what the search reports.
  String ExecutablePath() override { return FRoot.Join(u"app\\bin\\Host.exe"); }
  String ModulePath() override { return FRoot.Join(u"mod\\Export_Economy_Ostrel.dll"); }
  String GetEnvironmentVariable(const String& name) override {
    // Only the home variable is answered; any other name yields an empty string.
    return name == u"QUORVEL_HOME" ? FRoot.Join(u"home") : String();
  }

 private:
  // Held by reference, so the env must not outlive its TempDir; the fixture declares root before
  // env, which makes root outlive it.
  const TempDir& FRoot;
};

// The login lines sit only under [Database], yet the online pool type still reports them, as the
// pool-type test shows.
const std::string kConnectionFile =
    "[Database]\r\nServerName=[SRV1]\r\nDatabaseName=[Hotel]\r\nIntDatabaseName=Interface\r\n"
    "UserName=hotel\r\nPassWord=p[1]\r\n[Online]\r\nServerName=OnlineSrv\r\nDatabaseName=Online\r\n";

class DbUserFile : public ::testing::Test {
 protected:
  // Members are built in order: the folders, the env pointing into them, then the scope that makes
  // the env active while users are created; destruction runs in reverse, so the scope ends before
  // the folders go.
  TempDir root;
  InstallationEnv env{root};
  os::EnvScope scope{env};
  TDbUserCollection users;

  // Creation either succeeds, giving the marker text, or its exception text is returned, so
  // refusals compare as plain strings.
  String Message(const String& path, TPoolType type) {
    try {
      rtl::TCollectionItem::Create<TDbUserSys>(users, path, type);
    } catch (const rtl::Exception& e) {
      return e.Message();
    }
    return u"(no exception)";
  }
};

TEST_F(DbUserFile, IsSearchedNextToTheHostTheModuleTheParentFolderAndQuorvelHome) {
  // Each case places the file in the listed folders and names the copy expected to win, giving the
  // order host folder, module folder, host's parent, then home; the parent is reported as
  // app\bin\.. and is not normalized.
  struct Case {
    std::vector<String> placed;
    String found;
  } cases[] = {
      {{u"app\\bin", u"mod", u"app", u"home"}, u"app\\bin\\UserId.Sys"},
      {{u"mod", u"app", u"home"}, u"mod\\UserId.Sys"},
      {{u"app", u"home"}, u"app\\bin\\..\\UserId.Sys"},
      {{u"home"}, u"home\\UserId.Sys"},
  };
  for (const Case& c : cases) {
    // The previous case's copies are removed at the end of the loop, so only this case's folders
    // hold a file.
    for (const String& folder : c.placed) root.WriteFile(folder + u"\\UserId.Sys", kConnectionFile);
    TDbUserCollection list;
    // An empty path makes the user search for the file itself.
    auto& user = rtl::TCollectionItem::Create<TDbUserSys>(list, String(), ptNormal);
    EXPECT_EQ(user.IniUserID().FileName(), root.Join(c.found));
    // A user read from a file exposes that file's ini as its sections.
    EXPECT_EQ(user.Sections(), &user.IniUserID());
    for (const String& folder : c.placed)
      std::filesystem::remove(os::NativePath(root.Join(folder + u"\\UserId.Sys")));
  }
  // With every copy removed, the search fails with a message naming all the places it looked.
  EXPECT_EQ(Message(String(), ptNormal),
            u"TDbUserSys.Create.GetDbUserFilePath: UserID.sys file not found in folder, parent folder or "
            u"'QUORVEL_HOME' Env var!");
  // A failed creation leaves no item behind, and the index stays at -1, the value of an empty
  // collection.
  EXPECT_EQ(users.Count(), 0);
  EXPECT_EQ(users.Index(), -1);
}

TEST_F(DbUserFile, GivesTheParametersOfThePoolType) {
  root.WriteFile(u"UserId.Sys", kConnectionFile);
  struct Case {
    TPoolType type;
    const char16_t* params;
  } cases[] = {
      {ptNormal, u"HostName=[SRV1]\r\nDatabase=[Hotel]\r\nUser_Name=hotel\r\nPassword=p[1]\r\n"},
      {ptInterface, u"HostName=[SRV1]\r\nDatabase=Interface\r\nUser_Name=hotel\r\nPassword=p[1]\r\n"},
      {ptQuorvelOnline, u"HostName=OnlineSrv\r\nDatabase=Online\r\nUser_Name=hotel\r\nPassword=p[1]\r\n"},
  };
  for (const Case& c : cases) {
    // Each created user becomes the collection's current one.
    auto& user = rtl::TCollectionItem::Create<TDbUserSys>(users, root.Join(u"UserId.Sys"), c.type);
    EXPECT_EQ(user.Params().Text(), c.params);
    EXPECT_EQ(users.CurrentDbUser(), &user);
  }
  // The accessors strip the square brackets that Params keeps: [SRV1] reads back as SRV1.
  EXPECT_EQ(users.DbUsers(0).ServerName(), u"SRV1");
  EXPECT_EQ(users.DbUsers(0).DatabaseName(), u"Hotel");
}

TEST_F(DbUserFile, RefusesAFileWithoutServerOrDatabase) {
  root.WriteFile(u"Interface.Sys", "[Database]\nServerName=SRV\nDatabaseName=Hotel\n");
  struct Case {
    String path;
    TPoolType type;
    const char16_t* message;
  } cases[] = {
      {root.Join(u"Missing.Sys"), ptNormal,
       u"TDbUserSys.Create: Required UserId.Sys information is missing!\r(HostName=; Database=)"},
      {root.Join(u"Interface.Sys"), ptInterface,
       u"TDbUserSys.Create: Required UserId.Sys information is missing!\r(HostName=SRV; Database=)"},
      {root.Join(u"Interface.Sys"), ptQuorvelOnline,
       u"TDbUserSys.Create: Required UserId.Sys information is missing!\r(HostName=; Database=)"},
      {root.Join(u"Interface.Sys"), ptCustom,
       u"TDbUserSys.Create: Required UserId.Sys information is missing!\r(HostName=; Database=)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.path, c.type), c.message);
  EXPECT_EQ(users.Count(), 0);
  EXPECT_EQ(users.CurrentDbUser(), nullptr);

  rtl::TCollectionItem::Create<TDbUserSys>(users, root.Join(u"Interface.Sys"), ptNormal);
  // Only the first 26 characters are compared, since the rest repeats the values read from the
  // missing file.
  EXPECT_EQ(Message(root.Join(u"Missing.Sys"), ptNormal).substr(0, 26), u"TDbUserSys.Create: Require");
  EXPECT_EQ(users.Count(), 1);
  EXPECT_EQ(users.Index(), 0) << "a refused user leaves the current user as it was";
}

// A file without login lines yields user SYSDBA and an empty password, and each later step changes
// one thing so the source of the password is clear.
TEST_F(DbUserFile, TakesTheDefaultLoginFromTheDeploymentWhenTheFileHasNone) {
  root.WriteFile(u"UserId.Sys", "[Database]\nServerName=SRV\nDatabaseName=Hotel\n");
  auto& none = rtl::TCollectionItem::Create<TDbUserSys>(users, root.Join(u"UserId.Sys"), ptNormal);
  EXPECT_EQ(none.Params().Text(), u"HostName=SRV\r\nDatabase=Hotel\r\nUser_Name=SYSDBA\r\nPassword=\r\n");

  // Deployment.ini is written beside UserId.Sys; its DefaultPassWord replaces the empty default.
  root.WriteFile(u"Deployment.ini", "[Database]\nDefaultPassWord=deployed secret\n");
  auto& deployed = rtl::TCollectionItem::Create<TDbUserSys>(users, root.Join(u"UserId.Sys"), ptNormal);
  EXPECT_EQ(deployed.Params().Values(u"Password"), u"deployed secret");

  root.WriteFile(u"UserId.Sys", "[Database]\nServerName=SRV\nDatabaseName=Hotel\nPassWord=\n");
  auto& own = rtl::TCollectionItem::Create<TDbUserSys>(users, root.Join(u"UserId.Sys"), ptNormal);
  // Index 3 comes after HostName, Database and User_Name, showing the key was read from the file
  // rather than filled in by the default.
  EXPECT_EQ(own.Params().IndexOfName(u"Password"), 3);
  EXPECT_EQ(own.Params().Values(u"Password"), u"") << "a PassWord key in the file wins, even empty";
}

// Copies the deployment file shipped with the sources and checks that its non-empty
// DefaultPassWord reaches the params unchanged, so the test depends on that file's content.
TEST_F(DbUserFile, TheShippedDeploymentFileGivesTheDefaultPassword) {
  root.WriteFile(u"UserId.Sys", "[Database]\nServerName=SRV\nDatabaseName=Hotel\n");
  std::filesystem::copy_file(std::filesystem::path(QUORVEL_SAMPLES_DIR) / ".." / "deploy" / "Deployment.ini",
                             root.Native() / "Deployment.ini");
  const String shipped =
      os::TIniFile(root.Join(u"Deployment.ini")).ReadString(u"Database", u"DefaultPassWord", u"");
  EXPECT_FALSE(shipped.empty());
  auto& user = rtl::TCollectionItem::Create<TDbUserSys>(users, root.Join(u"UserId.Sys"), ptNormal);
  EXPECT_EQ(user.Params().Values(u"Password"), shipped);
}

// Finding the file in home logs exactly one info entry with two parameters, the path and the pool
// type as an int; no password value is among them.
TEST_F(DbUserFile, LogsWhereItWasFoundButNeverThePassword) {
  root.WriteFile(u"home\\UserId.Sys", kConnectionFile);
  TKeepingLog log(true);
  rtl::TCollectionItem::Create<TDbUserSys>(users, String(), ptInterface);
  ASSERT_EQ(log.posted.size(), 1u);
  TParameterList& entry = log.Parameters(0);
  EXPECT_EQ(entry.EntryType, letInfo);
  EXPECT_EQ(entry.Text, u"TDbUserSys.Create.GetDbUserFilePath");
  EXPECT_EQ(entry.ParamNameArray, (TParamNameArray{u"DbUserFileName", u"PoolType"}));
  ASSERT_EQ(entry.ConstArray.size(), 2u);
  EXPECT_EQ(entry.ConstArray[0].As<String>(), root.Join(u"home\\UserId.Sys"));
  EXPECT_EQ(entry.ConstArray[1].As<int32_t>(), static_cast<int32_t>(ptInterface));
}

// Sync compares parameter names case-insensitively and in any order, values case-sensitively, and
// a subset of names is enough; it makes the first matching user current and returns its index, or
// adds a user holding the params and returns the new index.
TEST(DbUserCollection, SyncFindsOrAddsTheUserOfAParameterSet) {
  TDbUserCollection users;
  EXPECT_EQ(users.Index(), -1);
  TDbUser& first = rtl::TCollectionItem::Create<TDbUser>(users);
  first.Params().SetText(u"HostName=SRV\r\nDatabase=Hotel\r\nUser_Name=a\r\nPassword=x");
  TDbUser& second = rtl::TCollectionItem::Create<TDbUser>(users);
  second.Params().SetText(u"HostName=SRV\r\nDatabase=Other");
  // The most recently created user is current.
  EXPECT_EQ(users.CurrentDbUser(), &second);

  rtl::TStringList params;
  params.SetText(u"database=Hotel\r\nHostName=SRV");  // names as the list compares them, any order
  EXPECT_EQ(users.Sync(params), 0);
  EXPECT_EQ(users.CurrentDbUser(), &first);

  params.SetText(u"HostName=SRV");
  EXPECT_EQ(users.Sync(params), 0) << "the first match wins";

  params.SetText(u"HostName=srv\r\nDatabase=Hotel");  // values are compared case-sensitively
  // With no match, a third user is added at index 2, holding the params as given and no sections,
  // since it came from no file.
  EXPECT_EQ(users.Sync(params), 2);
  EXPECT_EQ(users.Count(), 3);
  EXPECT_EQ(users.CurrentDbUser()->Params().Text(), u"HostName=srv\r\nDatabase=Hotel\r\n");
  EXPECT_EQ(users.CurrentDbUser()->Sections(), nullptr);

  // Even with the index moved by hand, a matching set returns its user and adds nothing.
  users.SetIndex(1);
  params.SetText(u"HostName=SRV\r\nDatabase=Other");
  EXPECT_EQ(users.Sync(params), 1);
  EXPECT_EQ(users.Count(), 3);
}

}  // namespace

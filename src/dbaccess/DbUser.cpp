/*
 * Describes the database accounts a process can connect with, and which of them is current.
 * TDbUserSys finds a user file on a fixed search path and fills a user's connection parameters
 * from it: it picks server and database by pool type, then adds the user name and password.
 * TDbUserCollection keeps the current index, matches parameter lists against its users in Sync,
 * and corrects the index when a user leaves. Each new user becomes current when it is constructed.
 */
#include "dbaccess/DbUser.h"

#include "classlib/FileLog.h"
#include "classlib/StringCL.h"
#include "classlib/SystemTL.h"
#include "classlib/Win32CL.h"
#include "platform/os/Env.h"
#include "platform/os/Path.h"

namespace {

constexpr char16_t kFileName[] = u"UserId.Sys";
constexpr char16_t kDeploymentFileName[] = u"Deployment.ini";

bool Exists(const String& path) {
  return os::CurrentEnv().FileExists(path);
}

// The installation's default database password: a setting of the deployment, beside the
// connection file.
String DefaultPassword(const String& connectionFile) {
  // The deployment file is looked up in the folder of the user file; an empty text results when it
  // holds no DefaultPassWord.
  return os::TIniFile(os::ExtractFilePath(connectionFile) + kDeploymentFileName)
      .ReadString(u"Database", u"DefaultPassWord", String());
}

}  // namespace

// ---- TDbUser

TDbUser::TDbUser(TDbUserCollection& Collection)
    : rtl::TCollectionItem(Collection), FIndexBefore(Collection.Index()) {
  // Each new user becomes current; the previous index is kept for UserRemoved.
  Collection.SetIndex(Index());
}

TDbUser::~TDbUser() {
  // A user leaves its list while the list lives only when its constructor failed: the user that
  // was current before it is current again.
  if (auto* users = static_cast<TDbUserCollection*>(Collection())) users->UserRemoved(Index(), FIndexBefore);
}

String TDbUser::ServerName() const {
  return TString::StripBrackets(FParams.Values(u"HostName"));
}

String TDbUser::DatabaseName() const {
  return TString::StripBrackets(FParams.Values(u"Database"));
}

// ---- TDbUserSys

TDbUserSys::TFoundFile TDbUserSys::GetDbUserFilePath(const String& ADbUserFilePath, TPoolType APoolType) {
  os::Env& env = os::CurrentEnv();
  const String exeFolder = os::ExtractFilePath(env.ExecutablePath());
  const String home = env.GetEnvironmentVariable(u"QUORVEL_HOME");
  String path;
  // Search order: an explicit path (taken without checking that it exists), the executable's
  // folder, the module's folder, the executable's parent folder, then QUORVEL_HOME. An empty
  // QUORVEL_HOME makes the last try "\UserId.Sys".
  if (!ADbUserFilePath.empty())
    path = ADbUserFilePath;
  else if (Exists(exeFolder + kFileName))
    path = exeFolder + kFileName;
  else if (Exists(os::ExtractFilePath(TWin32CL::GetModuleName()) + kFileName))
    path = os::ExtractFilePath(TWin32CL::GetModuleName()) + kFileName;
  else if (Exists(exeFolder + u"..\\" + kFileName))
    path = exeFolder + u"..\\" + kFileName;
  else if (Exists(home + u"\\" + kFileName))
    path = home + u"\\" + kFileName;
  else
    throw rtl::Exception(StaticClassName() +
                         u".Create.GetDbUserFilePath: UserID.sys file not found in folder, parent folder or "
                         u"'QUORVEL_HOME' Env var!");
  // Logged only when a file log exists.
  if (FileLogInstance)
    FileLogInstance->Add(letInfo, StaticClassName() + u".Create.GetDbUserFilePath",
                         u"DbUserFileName;PoolType", {path, static_cast<int32_t>(APoolType)});
  return {path};
}

TDbUserSys::TDbUserSys(TDbUserCollection& Collection, const String& ADbUserFilePath, TPoolType APoolType)
    : TDbUserSys(Collection, GetDbUserFilePath(ADbUserFilePath, APoolType), APoolType) {}

TDbUserSys::TDbUserSys(TDbUserCollection& Collection, const TFoundFile& AFile, TPoolType APoolType)
    : TDbUser(Collection), FIniUserID(std::make_unique<os::TIniFile>(AFile.Path)) {
  SetSections(FIniUserID.get());
  const os::TIniFile& ini = *FIniUserID;
  rtl::TStringList& params = Params();
  switch (APoolType) {
    case ptNormal:
      params.SetValues(u"HostName", ini.ReadString(u"Database", u"ServerName", String()));
      params.SetValues(u"Database", ini.ReadString(u"Database", u"DatabaseName", String()));
      break;
    case ptInterface:
      params.SetValues(u"HostName", ini.ReadString(u"Database", u"ServerName", String()));
      params.SetValues(u"Database", ini.ReadString(u"Database", u"IntDatabaseName", String()));
      break;
    case ptQuorvelOnline:
      params.SetValues(u"HostName", ini.ReadString(u"Online", u"ServerName", String()));
      params.SetValues(u"Database", ini.ReadString(u"Online", u"DatabaseName", String()));
      break;
    case ptCustom:
    // These pool types read nothing from the file; the check below then raises unless HostName and
    // Database are already set.
    case ptNoHistory:
      break;
  }
  const String host = params.Values(u"HostName");
  const String database = params.Values(u"Database");
  // Both values are required; the message shows what was read, e.g. "(HostName=srv; Database=)".
  if (host.empty() || database.empty())
    throw EQuorvelException(ClassName(), u"Create", u"Required %s information is missing!\r(%s=%s; %s=%s)",
                            {kFileName, u"HostName", host, u"Database", database});
  // User_Name defaults to SYSDBA when the file has none.
  params.Add(u"User_Name=" + ini.ReadString(u"Database", u"UserName", u"SYSDBA"));
  // A PassWord entry wins even when it is empty; only its absence falls back to Deployment.ini
  // beside the user file.
  params.Add(u"Password=" + (ini.ValueExists(u"Database", u"PassWord")
                                 ? ini.ReadString(u"Database", u"PassWord", String())
                                 : DefaultPassword(AFile.Path)));
  Collection.SetIndex(Index());
}

TDbUserSys::~TDbUserSys() {
  // Unhooks the sections before FIniUserID, a member, is destroyed after this body.
  SetSections(nullptr);
}

// ---- TDbUserCollection

TDbUser* TDbUserCollection::CurrentDbUser() const {
  // An index out of range, such as -1, gives nullptr.
  return FIndex >= 0 && FIndex < Count() ? &DbUsers(FIndex) : nullptr;
}

int TDbUserCollection::Sync(const rtl::TStringList& AParams) {
  for (int i = 0; i < Count(); ++i) {
    const rtl::TStringList& own = DbUsers(i).Params();
    bool matches = true;
    // Each given name must exist with an equal value. Extra parameters of the user are ignored,
    // and an empty AParams matches the first user.
    for (int j = 0; j < AParams.Count() && matches; ++j) {
      const int line = own.IndexOfName(AParams.Names(j));
      matches = line >= 0 && own.ValueFromIndex(line) == AParams.ValueFromIndex(j);
    }
    if (matches) {
      FIndex = i;
      return i;
    }
  }
  // With no match, a new user receives a copy of the lines, and its constructor makes it current.
  TDbUser& user = rtl::TCollectionItem::Create<TDbUser>(*this);
  for (int j = 0; j < AParams.Count(); ++j) user.Params().Add(AParams[j]);
  return user.Index();
}

void TDbUserCollection::UserRemoved(int APosition, int AIndexBefore) {
  // Removing the current user restores the one current before it. Removing one below the current
  // shifts the index down, e.g. current 3 with 1 removed gives 2.
  if (FIndex == APosition)
    FIndex = AIndexBefore;
  else if (FIndex > APosition)
    --FIndex;
}

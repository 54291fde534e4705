// The connection file UserId.Sys and the connection users made from it: which SQL Server and
// database the installation works on, and with which login.
#pragma once

#include <memory>

#include "dbaccess/PoolTL.h"
#include "platform/os/IniFile.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"

class TDbUserCollection;

// One connection user: its connection parameters as name=value lines (HostName, Database,
// User_Name, Password, or whatever a connection string gave).
class TDbUser : public rtl::TCollectionItem {
 public:
  // Appends the user to Collection and makes it the current user.
  explicit TDbUser(TDbUserCollection& Collection);
  ~TDbUser() override;
  virtual String ClassName() const { return u"TDbUser"; }

  rtl::TStringList& Params() { return FParams; }
  const rtl::TStringList& Params() const { return FParams; }
  // The open connection file this user was read from; nil for a user from a connection string.
  os::TIniFile* Sections() const { return FSections; }
  void SetSections(os::TIniFile* ASections) { FSections = ASections; }

  // HostName and Database without their brackets ("[SRV1]" is SRV1); Params keep them.
  String ServerName() const;
  String DatabaseName() const;

 private:
  rtl::TStringList FParams;
  os::TIniFile* FSections = nullptr;  // not owned
  int FIndexBefore;                   // the current user when this one was added
};

// The user of the connection file. The file is found by this search, first hit wins: the path
// given (taken as it is); UserId.Sys in the executable's folder; in this library's module folder;
// in the executable's parent folder; in the folder named by QUORVEL_HOME.
//
// When the file has no PassWord, the installation's default database password applies: the
// DefaultPassWord key of section [Database] of the deployment file Deployment.ini in the same
// folder as the connection file (empty when that is missing too).
class TDbUserSys : public TDbUser {
 public:
  // Finds and reads the file for APoolType. Raises Exception when no file is found (nothing is
  // added to Collection) and EQuorvelException when the server or database is missing (the user
  // does not stay in Collection).
  TDbUserSys(TDbUserCollection& Collection, const String& ADbUserFilePath, TPoolType APoolType);
  ~TDbUserSys() override;
  String ClassName() const override { return StaticClassName(); }
  static String StaticClassName() { return u"TDbUserSys"; }

  os::TIniFile& IniUserID() const { return *FIniUserID; }

 private:
  struct TFoundFile {
    String Path;
  };
  TDbUserSys(TDbUserCollection& Collection, const TFoundFile& AFile, TPoolType APoolType);
  static TFoundFile GetDbUserFilePath(const String& ADbUserFilePath, TPoolType APoolType);

  std::unique_ptr<os::TIniFile> FIniUserID;
};

class TDbUserCollection : public rtl::TCollection {
 public:
  // The position of the current user; -1 while there is none.
  int Index() const { return FIndex; }
  void SetIndex(int AIndex) { FIndex = AIndex; }
  // The user at Index; nil when Index is not a position of the list.
  TDbUser* CurrentDbUser() const;
  TDbUser& DbUsers(int AIndex) const { return static_cast<TDbUser&>(Items(AIndex)); }

  // Makes the first user whose Params hold every line of AParams (same name, equal value,
  // case-sensitive) current, or appends a user with a copy of AParams; returns its position.
  int Sync(const rtl::TStringList& AParams);

 private:
  friend class TDbUser;
  void UserRemoved(int APosition, int AIndexBefore);
  int FIndex = -1;
};

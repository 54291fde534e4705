// The interface through which the system hands structured log entries to a process-wide logger.
// No logger is installed unless someone sets FileLogInstance; every caller tests it first, so that
// nothing is built or formatted for a logger that is not there:
//   if (FileLogInstance) FileLogInstance->Add(letInfo, ...);
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"

enum TLogEntryType { letNone, letInfo, letDebug, letWarning, letError };
enum TParamPrintStyle { ppsBasic, ppsBasic2, ppsExtended };

// One value of a parameter list, of any of the run-time's kinds. A value holds its own copy of
// any text; pointers and objects are turned into a description when the entry is made (Copy).
class TVarRec {
 public:
  enum TKind : uint8_t {
    vtInteger,
    vtBoolean,
    vtChar,
    vtExtended,
    vtString,
    vtPointer,
    vtPChar,
    vtObject,
    vtClass,
    vtWideChar,
    vtPWideChar,
    vtAnsiString,
    vtCurrency,
    vtVariant,
    vtInterface,
    vtWideString,
    vtInt64,
    vtUnicodeString
  };

  TVarRec(int32_t v) : FKind(vtInteger), FValue(v) {}
  TVarRec(bool v) : FKind(vtBoolean), FValue(v) {}
  TVarRec(char v) : FKind(vtChar), FValue(v) {}
  TVarRec(char16_t v) : FKind(vtWideChar), FValue(v) {}
  TVarRec(double v) : FKind(vtExtended), FValue(static_cast<long double>(v)) {}
  TVarRec(long double v) : FKind(vtExtended), FValue(v) {}
  TVarRec(rtl::Currency v) : FKind(vtCurrency), FValue(v) {}
  TVarRec(int64_t v) : FKind(vtInt64), FValue(v) {}
  TVarRec(String v) : FKind(vtUnicodeString), FValue(std::move(v)) {}
  TVarRec(const char16_t* v) : FKind(vtPWideChar), FValue(String(v ? v : u"")) {}
  TVarRec(std::string v) : FKind(vtAnsiString), FValue(std::move(v)) {}
  TVarRec(const char* v) : FKind(vtPChar), FValue(std::string(v ? v : "")) {}
  TVarRec(const void* v) : FKind(vtPointer), FValue(v) {}
  TVarRec(std::nullptr_t) : FKind(vtPointer), FValue(static_cast<const void*>(nullptr)) {}
  TVarRec(const rtl::TStringList* v) : FKind(vtObject), FValue(v) {}

  TKind Kind() const { return FKind; }
  template <class T>
  const T& As() const {
    return std::get<T>(FValue);
  }

  // The copy an entry keeps: the value itself, or for a pointer or an object a short text that
  // describes it (so the entry never refers to the caller's memory).
  TVarRec Copy() const;

 private:
  TVarRec(TKind kind, String text) : FKind(kind), FValue(std::move(text)) {}
  TKind FKind;
  std::variant<int32_t, bool, char, char16_t, long double, rtl::Currency, int64_t, String, std::string,
               const void*, const rtl::TStringList*>
      FValue;
};

using TParamNameArray = std::vector<String>;
using TConstArray = std::vector<TVarRec>;

// What a logger prints: the entry prefixes, the Boolean texts and the names of the value kinds.
extern const std::array<std::u16string_view, 5> LogEntryTypePrefix;
extern const std::array<std::u16string_view, 2> LogBooleanText;
extern const std::array<std::u16string_view, 18> LogVarRecKindName;

class TLogMessage {
 public:
  virtual ~TLogMessage() = default;
  TLogEntryType EntryType = letNone;
  int UserNumber = 0;
  String GUID;
  String MethodName;
};

class TParameterList : public TLogMessage {
 public:
  String Text;
  TParamPrintStyle Style = ppsBasic;
  TParamNameArray ParamNameArray;
  TConstArray ConstArray;
};

class TStringListLog : public TLogMessage {
 public:
  rtl::TStringList StringList;
};

// The logger's writer: it keeps the current user number under its own lock.
class TFileLogWriter {
 public:
  void SetUserNumber(int AUserNumber);
  int UserNumber() const;

 private:
  mutable std::mutex FLock;
  int FUserNumber = 0;
};

// The message ids under which entries are posted.
constexpr int LogMessageStrings = 1024;     // a TStringListLog
constexpr int LogMessageParameters = 1025;  // a TParameterList

class TFileLog {
 public:
  TFileLog() = default;
  virtual ~TFileLog() = default;
  TFileLog(const TFileLog&) = delete;
  TFileLog& operator=(const TFileLog&) = delete;
  virtual String ClassName() const { return u"TFileLog"; }

  // An entry with named values; ANames lists the names, separated by ";" or ",". Raises when the
  // number of names and values differ.
  void Add(TLogEntryType AEntryType, const String& AText, const String& ANames, const TConstArray& AValues,
           TParamPrintStyle AStyle = ppsBasic);
  void AddInMethod(TLogEntryType AEntryType, const String& AMethodName, const String& AText,
                   const String& ANames, const TConstArray& AValues, TParamPrintStyle AStyle = ppsBasic);
  void AddText(TLogEntryType AEntryType, const String& AText);
  void AddTextInMethod(TLogEntryType AEntryType, const String& AMethodName, const String& AText);
  void AddStrings(TLogEntryType AEntryType, const rtl::TStringList& AStrings);

  // The trail of methods the caller is in: each name in double quotes, ";" between, innermost last.
  void EnterMethod(const String& AMethodName);
  void LeaveMethod();
  String CurrentMethod() const;  // "N/A" outside any method
  const String& MethodTrail() const { return FMethodTrail; }

  void SetUserNumber(int AUserNumber);

 protected:
  // Takes the entry over. This logger discards it; a logger that writes entries overrides it.
  virtual void Post(TLogEntryType AEntryType, int AMessageId, std::unique_ptr<TLogMessage> AEntry);
  std::unique_ptr<TFileLogWriter> FWriter;

 private:
  String FMethodTrail;
};

// The process-wide logger; not owned here. Nothing in this system installs one.
extern TFileLog* FileLogInstance;

namespace FileLog {
struct TUnitController {
  static void Initialization();
  static void Finalization();
};
}  // namespace FileLog

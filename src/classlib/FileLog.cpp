/*
 * Builds log entries and hands them to Post. Add copies names and values into a parameter list,
 * while AddText and AddStrings wrap lines in a string-list entry. The method trail names the
 * current method in error messages. Values pass through TVarRec::Copy so that an entry never
 * points into the caller's memory.
 */
#include "classlib/FileLog.h"

#include <cstdio>

#include "classlib/StringCL.h"
#include "platform/rtl/Exception.h"

TFileLog* FileLogInstance = nullptr;

const std::array<std::u16string_view, 5> LogEntryTypePrefix = {u"", u"Info.: ", u"Debug: ", u"Warn.:",
                                                               u"Error: "};
const std::array<std::u16string_view, 2> LogBooleanText = {u"False", u"True"};
const std::array<std::u16string_view, 18> LogVarRecKindName = {
    u"vtInteger",  u"vtBoolean", u"vtChar",      u"vtExtended",   u"vtString",    u"vtPointer",
    u"vtPChar",    u"vtObject",  u"vtClass",     u"vtWideChar",   u"vtPWideChar", u"vtAnsiString",
    u"vtCurrency", u"vtVariant", u"vtInterface", u"vtWideString", u"vtInt64",     u"vtUnicodeString"};

namespace {

// Marks a text made up from a pointer or an object rather than given by the caller.
constexpr char16_t kHidden[] = u"$_H_";
constexpr size_t kShortStringMax = 255;

// Upper-case hex with two digits per byte, so 16 digits for 8-byte pointers. The buffer holds
// exactly those digits and the terminator.
String PointerText(const void* p) {
  char buf[2 * sizeof(void*) + 1];
  std::snprintf(buf, sizeof buf, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  return rtl::S(buf);
}

String ObjectText(const rtl::TStringList* list) {
  String s = String(kHidden) + u"TObject = ";
  if (!list) return s + u" ^(NIL)";
  return s + u"TStringList (capacity=" + rtl::IntToStr(list->Capacity()) + u", count=" +
         rtl::IntToStr(list->Count()) + u")";
}

}  // namespace

TVarRec TVarRec::Copy() const {
  switch (FKind) {
    case vtPointer: {
      const void* p = std::get<const void*>(FValue);
      // Descriptions are cut to 255 characters.
      String s = String(kHidden) + u"Pointer = " + (p ? u" ^(" + PointerText(p) + u")" : String(u" ^(NIL)"));
      return TVarRec(vtString, s.substr(0, kShortStringMax));
    }
    case vtObject:
      return TVarRec(vtString,
                     ObjectText(std::get<const rtl::TStringList*>(FValue)).substr(0, kShortStringMax));
    default:
      return *this;
  }
}

// The lock lets the number be set and read from different threads.
void TFileLogWriter::SetUserNumber(int AUserNumber) {
  std::lock_guard<std::mutex> lock(FLock);
  FUserNumber = AUserNumber;
}

int TFileLogWriter::UserNumber() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FUserNumber;
}

void TFileLog::Add(TLogEntryType AEntryType, const String& AText, const String& ANames,
                   const TConstArray& AValues, TParamPrintStyle AStyle) {
  auto entry = std::make_unique<TParameterList>();
  entry->EntryType = AEntryType;
  entry->Text = AText;
  entry->Style = AStyle;
  String names = ANames;
  // Commas become semicolons so both separators split alike: "a,b;c" gives three names.
  for (auto& c : names)
    if (c == u',') c = u';';
  entry->ParamNameArray = TString::Explode(names, u';');
  entry->ConstArray.reserve(AValues.size());
  // The copies are made before the counts are compared, so on a mismatch the built entry is
  // dropped unposted.
  for (const TVarRec& v : AValues) entry->ConstArray.push_back(v.Copy());
  size_t nameCount = entry->ParamNameArray.size();
  if (nameCount != AValues.size())
    throw rtl::Exception(ClassName() + u".Add: Number of elements mismatch in " + CurrentMethod() + u"." +
                         AText + u"! (Names=" + rtl::IntToStr(static_cast<int64_t>(nameCount)) + u",Params=" +
                         rtl::IntToStr(static_cast<int64_t>(AValues.size())) + u")");
  Post(AEntryType, LogMessageParameters, std::move(entry));
}

void TFileLog::AddInMethod(TLogEntryType AEntryType, const String& AMethodName, const String& AText,
                           const String& ANames, const TConstArray& AValues, TParamPrintStyle AStyle) {
  // LeaveMethod runs on both paths, so a throwing Add does not leave the name on the trail.
  EnterMethod(AMethodName);
  try {
    Add(AEntryType, AText, ANames, AValues, AStyle);
  } catch (...) {
    LeaveMethod();
    throw;
  }
  LeaveMethod();
}

void TFileLog::AddText(TLogEntryType AEntryType, const String& AText) {
  rtl::TStringList lines;
  lines.SetText(AText);
  AddStrings(AEntryType, lines);
}

void TFileLog::AddTextInMethod(TLogEntryType AEntryType, const String& AMethodName, const String& AText) {
  EnterMethod(AMethodName);
  try {
    AddText(AEntryType, AText);
  } catch (...) {
    LeaveMethod();
    throw;
  }
  LeaveMethod();
}

void TFileLog::AddStrings(TLogEntryType AEntryType, const rtl::TStringList& AStrings) {
  auto entry = std::make_unique<TStringListLog>();
  entry->EntryType = AEntryType;
  entry->StringList = AStrings;
  Post(AEntryType, LogMessageStrings, std::move(entry));
}

// Entering A then B gives "A";"B". Leaving once gives "A", and leaving again finds no ";" and
// empties the trail.
void TFileLog::EnterMethod(const String& AMethodName) {
  if (!FMethodTrail.empty()) FMethodTrail += u';';
  FMethodTrail += u'"' + AMethodName + u'"';
}

void TFileLog::LeaveMethod() {
  size_t p = FMethodTrail.rfind(u';');
  FMethodTrail.erase(p == String::npos ? 0 : p);
}

String TFileLog::CurrentMethod() const {
  size_t p = FMethodTrail.rfind(u';');
  // Takes the part after the last ";" and strips its quotes.
  String name = FMethodTrail.substr(p == String::npos ? 0 : p + 1);
  std::erase(name, u'"');
  return name.empty() ? String(u"N/A") : name;
}

void TFileLog::SetUserNumber(int AUserNumber) {
  // Without a writer the number is dropped.
  if (FWriter) FWriter->SetUserNumber(AUserNumber);
}

void TFileLog::Post(TLogEntryType, int, std::unique_ptr<TLogMessage>) {}

namespace FileLog {

void TUnitController::Initialization() {
  FileLogInstance = nullptr;
}
void TUnitController::Finalization() {}

}  // namespace FileLog

/*
 * Writes timestamped lines to one log file per program and day, named yyyymmdd.<program>.Txt, and
 * deletes old day files when that file cannot be opened. Writing goes through a text-file area on
 * the stack: OpenDayFile opens or creates the file, then the line is written, flushed and closed.
 * Every failure in WriteLogFile is swallowed, so logging never raises. The remaining functions are
 * small string, date, null and delay helpers.
 */
#include "export/MemDos.h"

#include "platform/os/Env.h"
#include "platform/os/Path.h"
#include "platform/os/System.h"
#include "platform/os/TextFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace MemDos {

// Every ending that PurgeLogFiles deletes for an old day; WriteLogFile itself writes only ".Txt".
const char16_t* const LogEndings[LogEndingCount] = {
    u"", u".Txt", u".RS232", u".RS232.Txt", u".Service", u".Service.Txt", u".TCP", u".TCP.Txt",
    u".Debug", u".Debug.Txt", u".WakeUp", u".WakeUp.Txt"};

namespace {

// PurgeLogFiles looks back at most this many days.
constexpr int32_t kOldestLogDay = 720;

String LogBaseName(const String& folder, const String& programName, rtl::TDateTime day) {
  // Example: folder Logs and program Front give Logs\<yyyymmdd>.Front, to which an ending is
  // appended.
  return folder + u"\\" + rtl::FormatDateTime(u"yyyymmdd", day) + u"." + programName;
}

// The text with a TAB after the part before the first ":", then its control characters escaped.
String PrepareLogText(const String& text) {
  size_t colon = text.find(u':');
  // Example: "Error: disk" becomes "Error\t: disk"; the colon stays after the TAB, and text
  // without a colon is unchanged.
  String split = colon == String::npos ? text : text.substr(0, colon) + u'\t' + text.substr(colon);
  return EscapeControlChars(split);
}

// Opens the day's file for appending, creating it when it is missing. When that fails the old log
// files are cleaned up and the file is opened again; only a missing file is created, so no earlier
// line of the day is lost.
void OpenDayFile(void* area, const String& fileName, const String& folder, const String& programName,
                 int32_t daysToKeep) {
  auto open = [&] {
    if (os::CurrentEnv().FileExists(fileName))
      os::TextFileAppend(area, fileName);
    else
      os::TextFileRewrite(area, fileName);
  };
  try {
    open();
    return;
  } catch (const rtl::EInOutError&) {
  }
  // A second failure raises to WriteLogFile, which swallows it.
  PurgeLogFiles(folder, programName, daysToKeep);
  open();
}

}  // namespace

void WriteLog(const String& text) {
  // Keeps 360 days of files in the Logs folder under the current directory, named after the
  // executable.
  WriteLogFile(os::CurrentEnv().GetCurrentDir() + u"\\Logs", ExeBaseName(os::ExecutablePath()), text, 360);
}

void WriteLogAndShow(const String& text) {
  WriteLog(text);
  // A failing message box is ignored, since the line is already logged.
  try {
    os::CurrentEnv().MessageBox(text, ExeBaseName(os::ExecutablePath()));
  } catch (...) {
  }
}

void WriteLogFile(const String& folderIn, const String& programName, const String& text, int32_t daysToKeep) {
  try {
    os::Env& env = os::CurrentEnv();
    String folder = folderIn;
    // An empty folder becomes \Logs at the root of the current drive, and a folder name without a
    // backslash is replaced by Logs under the current directory.
    if (folder.empty())
      folder = u"\\Logs";
    else if (folder.find(u'\\') == String::npos)
      folder = env.GetCurrentDir() + u"\\Logs";
    String line = PrepareLogText(text);

    try {
      if (!DirExists(folder)) ForceDir(folder);
    } catch (const std::exception& e) {
      env.MessageBox(u" Cannot Create Logfile! " + rtl::ExceptionMessage(e), ExeBaseName(os::ExecutablePath()));
      // Nothing is written when the folder cannot be made.
      return;
    }

    const rtl::TDateTime now = env.Now();  // one reading for the file name, the time and its milliseconds
    const String fileName = LogBaseName(folder, programName, now) + u".Txt";
    // A zeroed text-file area on the stack, used by the os::TextFile calls.
    unsigned char area[os::TextFileAreaSize] = {};
    OpenDayFile(area, fileName, folder, programName, daysToKeep);
    try {
      const rtl::TFormatSettings& fs = rtl::FormatSettings();
      // Entry shape: "- <long time>,<ms>\t<text>\r\n"; the milliseconds are not zero-padded, so 7
      // ms prints ",7".
      String entry = u"- " + rtl::FormatDateTime(fs.LongTimeFormat, now, fs) + u"," +
                     rtl::IntToStr(rtl::DecodeTime(now).MSec) + u"\t" + line + u"\r\n";
      os::TextFileWriteText(area, entry);
      os::TextFileFlush(area);
    } catch (...) {
      // Closed before returning so the file is not left open; a close error is ignored.
      try {
        os::TextFileClose(area);
      } catch (...) {
      }
      return;
    }
    os::TextFileClose(area);
  } catch (...) {
    // Logging never raises to its caller: the message is lost.
  }
}

void PurgeLogFiles(const String& folder, const String& programName, int32_t daysToKeep) {
  // Zero keeps every file, and a value of 720 or more leaves no day in range. Example: 360 deletes
  // the files of days 361 to 720 back.
  if (daysToKeep == 0 || daysToKeep + 1 > kOldestLogDay) return;
  os::Env& env = os::CurrentEnv();
  const rtl::TDateTime now = env.Now();
  for (int32_t d = daysToKeep + 1; d <= kOldestLogDay; ++d) {
    const String base = LogBaseName(folder, programName, AddDate(-d, now));
    for (const char16_t* ending : LogEndings) {
      const String name = base + ending;
      // Each of the twelve endings is checked for each day.
      if (env.FileExists(name)) env.DeleteFile(name);
    }
  }
}

String ExeBaseName(const String& path) {
  String name = os::ExtractFileName(path);
  size_t dot = name.find(u'.');
  // Cut at the first dot: "Setup.exe" gives "Setup", and a name without a dot gives the empty
  // string.
  return dot == String::npos ? String() : name.substr(0, dot);
}

rtl::TDateTime AddDate(int32_t days, rtl::TDateTime date) {
  try {
    rtl::TDateTime r = date + days;
    // A failure is logged and gives -1.0.
    rtl::DecodeDate(r);  // a value outside the calendar is a failure
    return r;
  } catch (const std::exception& e) {
    WriteLog(u"Error in AddDate : " + rtl::ExceptionMessage(e));
    return -1.0;
  }
}

void Delay(int32_t milliseconds) {
  const int start = os::TimeOfDayMilliseconds();
  // Waits in 10 ms rounds, pumping messages each round, and stops early once the time of day has
  // moved on by the full delay.
  for (int32_t round = 0; round < milliseconds / 10; ++round) {
    os::ProcessMessages();
    if (os::TimeOfDayMilliseconds() - start >= milliseconds) break;
    os::Sleep(10);
  }
}

rtl::Variant NullToZero(const rtl::Variant& value) { return value.IsNull() ? rtl::Variant(int32_t{0}) : value; }

int32_t NullToZeroInt(int32_t value) { return value; }

String NullToEmpty(const rtl::Variant& value) { return value.IsNull() ? String() : rtl::VarToStr(value); }

String DoubleToSingleQuotes(const String& text) {
  String t = text;
  return ReplaceAllText(u"\"", u"'", t);
}

String ReplaceAllText(const String& oldText, const String& newText, String& text) {
  // An empty oldText returns the text unchanged. The result is also written back into text; for
  // example, DoubleToSingleQuotes turns "a\"b\"" into "a'b'".
  if (oldText.empty()) return text;
  String r;
  size_t pos = 0;
  // The search resumes after each replacement, so replaced text is never searched again.
  for (size_t hit; (hit = text.find(oldText, pos)) != String::npos; pos = hit + oldText.size())
    r += text.substr(pos, hit - pos) + newText;
  r += text.substr(pos);
  text = r;
  return r;
}

String EscapeControlChars(const String& text) {
  String r;
  for (char16_t c : text) {
    // Every control character except TAB becomes two decimal digits in brackets: carriage return
    // gives [13], so a log entry stays on one line.
    if (c < 32 && c != u'\t') {
      r += u'[';
      r += static_cast<char16_t>(u'0' + c / 10);
      r += static_cast<char16_t>(u'0' + c % 10);
      r += u']';
    } else {
      r += c;
    }
  }
  return r;
}

String CopyRange(const String& text, int32_t first, int32_t last) {
  // Positions are 1-based and inclusive and are clamped to the text: ("abcdef", 2, 4) gives "bcd",
  // and ("abcdef", 0, 99) gives the whole text.
  if (last > static_cast<int32_t>(text.size())) last = static_cast<int32_t>(text.size());
  if (first < 1) first = 1;
  if (first > last) return String();
  return text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

String RightChars(const String& text, int32_t count) {
  if (count <= 0) return String();
  // A count at or above the length gives the whole text.
  if (static_cast<size_t>(count) >= text.size()) return text;
  return text.substr(text.size() - static_cast<size_t>(count));
}

bool DirExists(const String& folder) { return os::CurrentEnv().DirectoryExists(folder); }

bool ForceDir(const String& folder) { return os::ForceDirectories(folder); }

}  // namespace MemDos

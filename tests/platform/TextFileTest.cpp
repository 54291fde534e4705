/*
 * Drives the text file routines that keep their state in a caller-provided byte area of
 * TextFileAreaSize: opening by rewrite or append, buffered writing, closing, and the I/O error
 * codes raised when an area is not open or an open fails. A forwarding environment installed by
 * EnvScope makes every write fail so the close path can be tested.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/os/Env.h"
#include "platform/os/TextFile.h"
#include "platform/rtl/Exception.h"
#include "support/TempDir.h"

namespace {

using Area = std::array<unsigned char, os::TextFileAreaSize>;

// Runs the action and returns the code of an EInOutError it raises, or 0 when it completes; other
// exceptions pass through.
int IoErrorOf(auto&& action) {
  try {
    action();
  } catch (const rtl::EInOutError& e) {
    return e.ErrorCode();
  }
  return 0;
}

TEST(TextFile, RewriteWritesBufferedBytesAndCloses) {
  TempDir dir;
  dir.WriteFile(u"out.dat", "old contents that must go");
  Area area{};
  os::TextFileRewrite(area.data(), dir.Join(u"out.dat"));
  EXPECT_TRUE(os::TextFileIsOpen(area.data()));
  // Text goes out in the ANSI code page, so ø lands as a single byte.
  os::TextFileWriteText(area.data(), u"\"løbende\"\r\n");
  std::string big(2000, 'x');
  os::TextFileWrite(area.data(), big);
  os::TextFileClose(area.data());
  EXPECT_FALSE(os::TextFileIsOpen(area.data()));
  EXPECT_EQ(dir.ReadFile(u"out.dat"), "\"l\xF8" "bende\"\r\n" + big);
}

TEST(TextFile, AppendAddsToTheEndAndNeedsTheFile) {
  TempDir dir;
  dir.WriteFile(u"log.txt", "a\r\n");
  Area area{};
  os::TextFileAppend(area.data(), dir.Join(u"log.txt"));
  os::TextFileWrite(area.data(), "b\r\n");
  os::TextFileClose(area.data());
  EXPECT_EQ(dir.ReadFile(u"log.txt"), "a\r\nb\r\n");
  EXPECT_EQ(IoErrorOf([&] { os::TextFileAppend(area.data(), dir.Join(u"missing.txt")); }), rtl::ioerr::FileNotFound);
}

TEST(TextFile, AreaNotOpenedGivesFileNotOpen) {
  Area zeroed{};
  Area garbage;
  // Whether an area is open does not follow from its bytes: neither zeros nor arbitrary contents
  // count as open.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 37 + 11);
  for (Area* a : {&zeroed, &garbage}) {
    EXPECT_FALSE(os::TextFileIsOpen(a->data()));
    EXPECT_EQ(IoErrorOf([&] { os::TextFileWrite(a->data(), "x"); }), rtl::ioerr::FileNotOpen);
    EXPECT_EQ(IoErrorOf([&] { os::TextFileClose(a->data()); }), rtl::ioerr::FileNotOpen);
  }
}

TEST(TextFile, AnAreaCopiedElsewhereIsNotOpen) {
  TempDir dir;
  Area area{}, copy{};
  os::TextFileRewrite(area.data(), dir.Join(u"a.dat"));
  // The copy holds the same bytes at another address and is still refused, so the open state stays
  // with the area it was opened in.
  std::memcpy(copy.data(), area.data(), area.size());
  EXPECT_EQ(IoErrorOf([&] { os::TextFileWrite(copy.data(), "x"); }), rtl::ioerr::FileNotOpen);
  os::TextFileClose(area.data());
}

TEST(TextFile, WriteAfterCloseAndFailedOpensAreReported) {
  TempDir dir;
  Area area{};
  os::TextFileRewrite(area.data(), dir.Join(u"a.dat"));
  os::TextFileClose(area.data());
  EXPECT_EQ(IoErrorOf([&] { os::TextFileWrite(area.data(), "x"); }), rtl::ioerr::FileNotOpen);
  // A path through missing folders fails the open with a nonzero code and leaves the area closed.
  EXPECT_NE(IoErrorOf([&] { os::TextFileRewrite(area.data(), dir.Join(u"no\\such\\folder\\a.dat")); }), 0);
  EXPECT_FALSE(os::TextFileIsOpen(area.data()));
  String longName = dir.Path() + u"\\" + String(os::MaxFileNameLength, u'n');
  EXPECT_NE(IoErrorOf([&] { os::TextFileRewrite(area.data(), longName); }), 0);
  EXPECT_FALSE(os::TextFileIsOpen(area.data()));
}

class FullDiskEnv : public os::ForwardingEnv {
 public:
  bool WriteFile(os::FileHandle, const void*, size_t, int& error) override {
    // Every write fails with code 112, which must surface from the close.
    error = 112;
    return false;
  }
};

TEST(TextFile, AFullDiskFailsTheCloseAndStillReleasesTheFile) {
  TempDir dir;
  FullDiskEnv full;
  Area area{};
  {
    os::EnvScope scope(full);
    os::TextFileRewrite(area.data(), dir.Join(u"a.dat"));
    os::TextFileWrite(area.data(), "line\r\n");
    // The line is still in the buffer until close, so the write failure is raised there with the
    // environment's code.
    EXPECT_EQ(IoErrorOf([&] { os::TextFileClose(area.data()); }), 112);
  }
  EXPECT_FALSE(os::TextFileIsOpen(area.data()));
  // Nothing reached the file, yet the area was released.
  EXPECT_EQ(dir.ReadFile(u"a.dat"), "");
}

TEST(TextFile, TouchesNoByteOutsideTheArea) {
  TempDir dir;
  std::array<unsigned char, os::TextFileAreaSize + 64> record;
  record.fill(0xA5);
  // The area sits 32 bytes into a record filled with 0xA5, so a write past either end would change
  // the guard bytes checked below.
  unsigned char* area = record.data() + 32;
  os::TextFileRewrite(area, dir.Join(u"a.dat"));
  os::TextFileWrite(area, std::string(5000, 'y'));
  os::TextFileClose(area);
  for (size_t i = 0; i < 32; ++i) EXPECT_EQ(record[i], 0xA5);
  for (size_t i = 32 + os::TextFileAreaSize; i < record.size(); ++i) EXPECT_EQ(record[i], 0xA5);
}

}  // namespace

/*
 * Holds the system helpers shared by every platform, with the clock read from the current Env.
 */
#include "platform/os/System.h"

#include <chrono>
#include <thread>

#include "platform/os/Env.h"

namespace os {

void Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int TimeOfDayMilliseconds() {
  rtl::TimeParts t = rtl::DecodeTime(CurrentEnv().Now());
  // 01:02:03.004 gives ((1*60+2)*60+3)*1000+4 = 3723004.
  return ((t.Hour * 60 + t.Minute) * 60 + t.Second) * 1000 + t.MSec;
}

}  // namespace os

// The reservation enumerations that the string functions convert.
#pragma once

#include <cstdint>

#include "platform/rtl/Set.h"

// One-byte ordinals from 0 to 2; a static_assert pins ssUnknown at 2.
enum TSmokerStatus : uint8_t { ssNotSmoker, ssSmoker, ssUnknown };

// Nine statuses, 0 to 8; the set type below sizes itself as rsNoShow + 1 = 9 members.
enum TReservationStatus : uint8_t {
  rsConfirmed,
  rsProvisional,
  rsGuaranteed,
  rsWaitinglist,
  rsTentative,
  rsInhouse,
  rsOutOfHouse,
  rsCancelled,
  rsNoShow
};
using TReservationStatusSet = rtl::Set<TReservationStatus, rsNoShow + 1>;

// Nine types, 0 to 8; rtNone, the last, is also a member of its set.
enum TReservationType : uint8_t {
  rtSingle,
  rtGroup,
  rtWalkIn,
  rtConference,
  rtMeeting,
  rtDayRoom,
  rtOther1,
  rtOther2,
  rtNone
};
using TReservationTypeSet = rtl::Set<TReservationType, rtNone + 1>;

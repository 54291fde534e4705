/*
 * Compilation fails if any enumeration's last ordinal moves.
 */
#include "classlib/ReservationTL.h"

static_assert(rsNoShow == 8 && rtNone == 8 && ssUnknown == 2, "the ordinals are stored and exchanged");

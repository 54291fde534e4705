// The kinds of connection pool: which database of the installation a connection is for.
#pragma once

#include <cstdint>

enum TPoolType : uint8_t {
  ptNormal,         // the hotel database
  ptInterface,      // the interface database
  ptQuorvelOnline,  // the online database
  ptCustom,
  ptNoHistory
};

// The run-time's custom-attribute base: marks that code carries for its readers; nothing reads
// them at run time.
#pragma once

namespace rtl {

class TCustomAttribute {
 public:
  constexpr TCustomAttribute() = default;
};

}  // namespace rtl

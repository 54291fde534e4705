// The payment-card types: a card-number prefix and the name of its card type.
#pragma once

#include <string_view>

struct TCreditCardRecord {
  std::u16string_view Prefix;
  std::u16string_view Name;
};

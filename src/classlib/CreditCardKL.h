// Payment-card types and the names of the card fields.
#pragma once

#include <string_view>

#include "classlib/CreditCardTL.h"

extern const std::u16string_view CreditCardFieldNames[7];
extern const std::u16string_view CreditCardColumnNames[7];
extern const std::u16string_view CardTerminalNames[2];
// Card-number prefixes with their card type, longer prefixes of a number before shorter ones.
extern const TCreditCardRecord CreditCardTypes[30];

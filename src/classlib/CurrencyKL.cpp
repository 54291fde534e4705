/*
 * Defines the three data-area names.
 */
#include "classlib/CurrencyKL.h"

const std::u16string_view DataAreaNames[3] = {u"HotelSetup", u"Customer", u"Product"};

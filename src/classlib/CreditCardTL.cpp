#include "classlib/CreditCardTL.h"

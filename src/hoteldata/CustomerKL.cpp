#include "hoteldata/CustomerKL.h"

/*
 * Compilation fails if TBaseCL ever becomes constructible.
 */
#include "classlib/BaseCL.h"

static_assert(!__is_constructible(TBaseCL), "the classes of class functions are never instantiated");

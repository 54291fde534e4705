#include "platform/os/Env.h"

namespace os {
namespace {
Env* gCurrent = nullptr;
}

Env& CurrentEnv() { return gCurrent ? *gCurrent : SystemEnv(); }

EnvScope::EnvScope(Env& env) : FSaved(gCurrent) { gCurrent = &env; }
EnvScope::~EnvScope() { gCurrent = FSaved; }

}  // namespace os

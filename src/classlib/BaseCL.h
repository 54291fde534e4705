// The base of the classes of class functions (TString, TWin32CL, TInteger, ...): never instantiated.
#pragma once

class TBaseCL {
 public:
  TBaseCL() = delete;
};

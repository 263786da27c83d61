#pragma once
// The small effect interface cEffect and cDirectXShaderVariable talk to:
// parameters and techniques by name, typed setters that report success, and
// begin / pass / end. Nothing compiles shader source on this platform, so the
// only implementation in the engine is the null one; tests record calls
// through their own.

#include <cstdint>

#include "foundation/cMatrix4.h"

class cEffectInterface {
 public:
  // Null when the effect has no parameter or technique of that name.
  using Handle = const void*;

  virtual ~cEffectInterface() = default;
  virtual Handle GetParameterByName(const char* name) = 0;
  virtual Handle GetTechniqueByName(const char* name) = 0;
  virtual bool SetFloat(Handle parameter, float value) = 0;
  virtual bool SetFloatArray(Handle parameter, const float* values, uint32_t count) = 0;
  virtual bool SetVector(Handle parameter, const float value[4]) = 0;
  virtual bool SetVectorArray(Handle parameter, const float (*values)[4], uint32_t count) = 0;
  virtual bool SetMatrix(Handle parameter, const cMatrix4& value) = 0;
  virtual bool SetTechnique(Handle technique) = 0;
  // Flag 1: do not save device state around the effect.
  virtual bool Begin(uint32_t* passes, uint32_t flags) = 0;
  virtual bool BeginPass(uint32_t pass) = 0;
  virtual bool EndPass() = 0;
  virtual bool End() = 0;
};

// No parameters, no techniques; begin fails, so callers draw without it.
class cNullEffectInterface : public cEffectInterface {
 public:
  Handle GetParameterByName(const char*) override { return nullptr; }
  Handle GetTechniqueByName(const char*) override { return nullptr; }
  bool SetFloat(Handle, float) override { return false; }
  bool SetFloatArray(Handle, const float*, uint32_t) override { return false; }
  bool SetVector(Handle, const float*) override { return false; }
  bool SetVectorArray(Handle, const float (*)[4], uint32_t) override { return false; }
  bool SetMatrix(Handle, const cMatrix4&) override { return false; }
  bool SetTechnique(Handle) override { return false; }
  bool Begin(uint32_t* passes, uint32_t) override {
    if (passes) *passes = 0;
    return false;
  }
  bool BeginPass(uint32_t) override { return false; }
  bool EndPass() override { return false; }
  bool End() override { return true; }
};

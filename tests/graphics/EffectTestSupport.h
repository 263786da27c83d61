/*
 * Stands in for a real effect so that a test can check which calls were made, in what order and
 * with which values. A lookup returns the address of a stored name as the handle, and Record turns
 * that handle back into the name when it logs a call. Setters and pass calls all end in Record,
 * which also decides their result; tests read the log through Count and Last.
 */
#pragma once
// A recording effect for the effect and post-effect tests: it knows a chosen
// set of parameters and techniques, records every call by name and can be
// told to fail one kind of call.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "graphics/EffectInterface.h"

namespace fxtest {

class cRecordingEffect : public cEffectInterface {
 public:
  // Techniques may alias: several names giving one handle.
  cRecordingEffect(std::vector<std::string> parameters, std::map<std::string, std::string> techniques)
      : m_techniques(std::move(techniques)) {
    for (auto& p : parameters) m_parameters.push_back(std::move(p));
  }

  Handle GetParameterByName(const char* name) override { return Lookup(m_parameters, name); }
  // With "a" and "b" both mapped to "t", the two names give the same handle, the address of one
  // stored "t". That string is added at its first lookup. A null name is searched as "", because a
  // std::string can't be built from null.
  Handle GetTechniqueByName(const char* name) override {
    auto it = m_techniques.find(name ? name : "");
    return it == m_techniques.end() ? nullptr : Lookup(m_techniqueHandles, it->second.c_str(), true);
  }
  bool SetFloat(Handle h, float v) override { return Record("SetFloat", h, {v}); }
  bool SetFloatArray(Handle h, const float* v, uint32_t n) override {
    return Record("SetFloatArray", h, std::vector<float>(v, v + n));
  }
  bool SetVector(Handle h, const float* v) override { return Record("SetVector", h, std::vector<float>(v, v + 4)); }
  bool SetVectorArray(Handle h, const float (*v)[4], uint32_t n) override {
    // Keeps the caller's pointer beside the copied values, so a test can tell which array was
    // passed. It is valid only as long as that array.
    lastVectors = v;
    // The rows are flattened: two vectors give eight floats.
    return Record("SetVectorArray", h, std::vector<float>(&v[0][0], &v[0][0] + 4 * n));
  }
  bool SetMatrix(Handle h, const cMatrix4& m) override {
    return Record("SetMatrix", h, std::vector<float>(&m.m[0][0], &m.m[0][0] + 16));
  }
  bool SetTechnique(Handle h) override { return Record("SetTechnique", h, {}); }
  bool Begin(uint32_t* passes, uint32_t flags) override {
    // One pass is reported even when Begin is set to fail.
    if (passes) *passes = 1;
    return Record("Begin", nullptr, {float(flags)});
  }
  bool BeginPass(uint32_t pass) override { return Record("BeginPass", nullptr, {float(pass)}); }
  bool EndPass() override { return Record("EndPass", nullptr, {}); }
  bool End() override { return Record("End", nullptr, {}); }

  struct sCall {
    std::string what;  // "SetMatrix(g_World)"
    std::vector<float> values;
  };
  std::vector<sCall> calls;
  // Compared with the bare call name, so "SetMatrix" matches and "SetMatrix(g_World)" does not. A
  // failing call is still logged.
  std::string failing;  // a call name that reports failure
  const float (*lastVectors)[4] = nullptr;

  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what;
    return n;
  }
  // Searches from the newest call and gives null if there is none. The pointer leads into the
  // vector, so the next recorded call may invalidate it.
  const sCall* Last(const std::string& what) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == what) return &*it;
    return nullptr;
  }

 private:
  // Handles are addresses of elements, which is why the names sit in a deque: push_back leaves its
  // existing elements in place, where a growing vector would move them.
  static Handle Lookup(std::deque<std::string>& names, const char* name, bool add = false) {
    if (!name) return nullptr;
    for (const auto& n : names)
      if (n == name) return &n;
    if (!add) return nullptr;
    names.push_back(name);
    return &names.back();
  }
  bool Record(const std::string& call, Handle h, std::vector<float> values) {
    std::string what = call;
    // The cast holds only for handles that came from Lookup. Calls without a handle are logged
    // under their bare name.
    if (h) what += "(" + *static_cast<const std::string*>(h) + ")";
    calls.push_back({what, std::move(values)});
    return call != failing;
  }

  std::deque<std::string> m_parameters;
  std::deque<std::string> m_techniqueHandles;
  std::map<std::string, std::string> m_techniques;
};

}  // namespace fxtest

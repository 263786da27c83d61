/*
 * Chooses a compression method for data and undoes it later by the method's name. Compress reports
 * the name it used, which the caller must hand back to Uncompress or UncompressTo; an empty name
 * means a plain copy. The constructor registers the zlib method.
 */
#include "resources/cArchiver.h"

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "resources/cZlibArchiver.h"

cArchiver* GetArchiver() { return cArchiver::Instance(); }

cArchiver::cArchiver() { AddMethod(std::make_shared<cZlibArchiver>()); }

cArchiver::~cArchiver() = default;

bool cArchiver::AddMethod(std::shared_ptr<cArchiverMethod> method) {
  std::string name = method->GetName();
  // The first method added becomes the default; later ones do not change it.
  if (m_methods.empty()) m_defaultMethod = name;
  m_methods[name] = std::move(method);
  return true;
}

void cArchiver::GetMethodNames(std::vector<std::string>& names) const {
  names.emplace_back();
  for (const auto& entry : m_methods) names.push_back(entry.first);
}

cArchiverMethod* cArchiver::FindMethod(const std::string& name) const {
  auto it = m_methods.find(name);
  return it == m_methods.end() ? nullptr : it->second.get();
}

bool cArchiver::Compress(cStream& input, cStream& output, int mode, std::string& method) {
  method.clear();
  if (mode == kDefaultMethod) {
    cArchiverMethod* chosen = FindMethod(m_defaultMethod);
    // Packing into a temporary stream keeps a failed attempt out of the output; control then falls
    // through to the plain copy below, with the name still empty.
    cMemoryStream packed;
    if (chosen && chosen->Compress(input, packed)) {
      method = m_defaultMethod;
      output.WriteFrom(packed, -1);
      return true;
    }
  } else if (mode == kSmallest) {
    // The unpacked input is the size to beat. A candidate must be strictly smaller: for 100 bytes
    // of input, a result of 100 is dropped and the data stays stored.
    cMemoryStream best(input);
    for (const auto& entry : m_methods) {
      cMemoryStream candidate;
      if (entry.second->Compress(input, candidate) && candidate.GetSize() < best.GetSize()) {
        best = std::move(candidate);
        method = entry.first;
      }
    }
    output.WriteFrom(best, -1);
    return true;
  }
  output.WriteFrom(input, -1);
  return true;
}

bool cArchiver::Uncompress(cStream& input, cStream& output, const std::string& method) {
  if (method.empty()) {
    output.WriteFrom(input, -1);
    return true;
  }
  // The temporary stream leaves the output untouched when unpacking fails.
  cMemoryStream plain;
  if (!UncompressTo(input, plain, method)) return false;
  output.WriteFrom(plain, -1);
  return true;
}

bool cArchiver::UncompressTo(cStream& input, cMemoryStream& output, const std::string& method) {
  if (method.empty()) {
    output.WriteFrom(input, -1);
    return true;
  }
  cArchiverMethod* chosen = FindMethod(method);
  if (!chosen) {
    DK_ERROR("archiver method not found ");
    return false;
  }
  return chosen->Uncompress(input, output);
}

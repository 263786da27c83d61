#pragma once
// Registry of the compression methods that pack entries may be stored with.
// Packs name the method of every entry; the empty name means stored.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"

class cStream;
class cMemoryStream;

class cArchiverMethod {
 public:
  virtual const char* GetName() const = 0;
  virtual ~cArchiverMethod() = default;
  // Both read the whole input from position 0 and replace the output's content.
  virtual bool Compress(cStream& input, cMemoryStream& output) = 0;
  virtual bool Uncompress(cStream& input, cMemoryStream& output) = 0;
};

class cArchiver : public cSingleton<cArchiver> {
 public:
  // Compression modes of Compress.
  enum { kDefaultMethod = 0, kSmallest = 1, kStored = 2 };

  cArchiver();
  ~cArchiver() override;

  bool AddMethod(std::shared_ptr<cArchiverMethod> method);
  // The empty (stored) name first, then every method in name order.
  void GetMethodNames(std::vector<std::string>& names) const;
  const std::string& GetDefaultMethod() const { return m_defaultMethod; }
  // True for the empty (stored) name and every registered method.
  bool HasMethod(const std::string& name) const { return name.empty() || FindMethod(name); }

  // Always succeeds: a method that fails falls back to storing.
  bool Compress(cStream& input, cStream& output, int mode, std::string& method);
  bool Uncompress(cStream& input, cStream& output, const std::string& method);
  bool UncompressTo(cStream& input, cMemoryStream& output, const std::string& method);

 private:
  cArchiverMethod* FindMethod(const std::string& name) const;

  std::map<std::string, std::shared_ptr<cArchiverMethod>> m_methods;
  std::string m_defaultMethod;
};

cArchiver* GetArchiver();

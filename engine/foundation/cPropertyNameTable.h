#pragma once
// Turns property and event names into the small integer ids under which
// objects and the configuration keep their values. Any thread may intern.

#include <mutex>
#include <string>
#include <unordered_map>

#include "foundation/SingletoneBase.h"

class cPropertyNameTable : public cSingleton<cPropertyNameTable> {
 public:
  // A known name keeps its id forever; a new name gets the number of names in
  // the table after adding it (so after the thirteen fixed names, 14).
  int GetId(const std::string& name);
  // Writes a fixed id over the name's entry, adding it when missing. Only the
  // scene manager's fixed names use it.
  void SetFixedId(const std::string& name, int id);
  int Count();
  // The id of a known name, or -1; never adds the name.
  int Find(const std::string& name);

 private:
  std::mutex m_lock;
  std::unordered_map<std::string, int> m_ids;
};

// Creates the table on first use; safe to call from several threads at once.
cPropertyNameTable* GetPropertyNameTable();
// Shorthand for GetPropertyNameTable()->GetId(name).
int GetPropertyId(const std::string& name);

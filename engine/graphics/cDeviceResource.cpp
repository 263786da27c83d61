#include "graphics/cDeviceResource.h"

#include <algorithm>

cDeviceResource::~cDeviceResource() { cDeviceResourceList::Remove(this); }

std::list<cDeviceResource*>& cDeviceResourceList::Entries() {
  static std::list<cDeviceResource*> entries;
  return entries;
}

bool cDeviceResourceList::Add(cDeviceResource* resource) {
  if (resource == nullptr || Contains(resource)) return false;
  Entries().push_back(resource);
  return true;
}

void cDeviceResourceList::Remove(cDeviceResource* resource) {
  auto& entries = Entries();
  auto it = std::find(entries.begin(), entries.end(), resource);
  if (it != entries.end()) entries.erase(it);
}

bool cDeviceResourceList::Contains(const cDeviceResource* resource) {
  const auto& entries = Entries();
  return std::find(entries.begin(), entries.end(), resource) != entries.end();
}

int cDeviceResourceList::Count() { return static_cast<int>(Entries().size()); }

// The next entry is fetched before each call, so an entry that leaves the
// list from its own handler does not break the walk.
void cDeviceResourceList::LostAll() {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end();) (*it++)->OnLostDevice();
}

void cDeviceResourceList::ResetAll() {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end();) (*it++)->OnResetDevice();
}

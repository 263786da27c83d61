#pragma once
// Base of every object that may hold device memory lost by a device reset.
// Objects that do hold it join cDeviceResourceList; the reset walks the list
// to release before and re-create after. Main thread only.

#include <list>

class cDeviceResource {
 public:
  cDeviceResource() = default;
  // Leaves the list first, so a walk never meets a destroyed object.
  virtual ~cDeviceResource();
  cDeviceResource(const cDeviceResource&) = delete;
  cDeviceResource& operator=(const cDeviceResource&) = delete;

  virtual void OnLostDevice() {}
  virtual void OnResetDevice() {}
};

class cDeviceResourceList {
 public:
  // Appends; false (and nothing changes) when the object is there already.
  static bool Add(cDeviceResource* resource);
  // Removes the first entry with the pointer; nothing when absent.
  static void Remove(cDeviceResource* resource);
  static bool Contains(const cDeviceResource* resource);
  static int Count();
  // The walks of a device reset, first entry to last.
  static void LostAll();
  static void ResetAll();

 private:
  static std::list<cDeviceResource*>& Entries();
};

#pragma once
// The close-ups of one location form: made on first use, kept (hidden)
// afterwards, one of them open at a time. Close-ups hold close-ups of their
// own, so lookups walk the whole tree below the owner.

#include <string>
#include <vector>

class cGameObject;
class cLocationForm;

class cSublocationList {
 public:
  explicit cSublocationList(cLocationForm* owner) : m_owner(owner) {}
  // Deletes the close-ups while the owner is still whole.
  ~cSublocationList();
  cSublocationList(const cSublocationList&) = delete;
  cSublocationList& operator=(const cSublocationList&) = delete;

  void Add(cLocationForm* form);
  // The close-up of that name, made (in front of the owner's scene) when
  // missing; null when it cannot load (the form is deleted again).
  cLocationForm* GetOrCreate(const std::string& name);
  // Shows the close-up and makes it the open one.
  cLocationForm* Open(cLocationForm* form);
  // The open one, visible, without Show (restored from the profile).
  void SetActive(cLocationForm* form);
  // Forgets an open close-up that has been hidden.
  bool Update();
  // Hides the working open close-up; without one, a working close-up owner
  // hides itself. With cascade the close-up's exit-to-root stays clear
  // during its own Hide.
  void CloseActive(bool cascade);
  // Every disappearing close-up of the open chain becomes invisible.
  void HideDisappearing();
  // The innermost form whose scene holds the object; null outside the owner.
  cLocationForm* FindFormOf(cGameObject* object);
  cLocationForm* FindByName(const std::string& name);
  void DetachAll();
  void AttachAll();
  // Each close-up stores itself into the profile.
  void SaveAll();
  void ResetAll();

  cLocationForm* GetActive() const { return m_active; }
  const std::vector<cLocationForm*>& GetCloseUps() const { return m_closeUps; }

 private:
  void PlaceInFront(cLocationForm* closeUp) const;

  cLocationForm* m_owner;
  std::vector<cLocationForm*> m_closeUps;
  cLocationForm* m_active = nullptr;
  std::vector<cGameObject*> m_detachedParents;
};

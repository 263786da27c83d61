#pragma once
// The hidden-object list as lines of item names on "ispy_panel" (type
// "text"): items sharing a display name share a line reading the name and,
// while more than one is left, " x " and the number left. The last arrival
// of a name strikes its line out ("complete", "i_spy_strike_out").

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamepanel/cIspyControl.h"
#include "resources/cResourceRef.h"

class cIspyItemFlight;
struct cMatrix4;

class cTextIspyControl : public cIspyControl {
 public:
  cTextIspyControl(const std::string& name, cIspyManager* manager);
  ~cTextIspyControl() override;

  const char* GetTypeName() const override { return "text"; }
  // Strict: also no flight on its way and no line animation playing.
  bool IsComplete(bool strict) override;
  void OnItemFound(const cIspyItemRef& item) override;
  void Open() override;
  void Close() override;
  // Advances the flights; drops each whose keys and trail have ended.
  void Update(float dt) override;
  // Puts every flight's objects back at once.
  void FinishFlights() override;
  void Bind(cLocationForm* ispyForm) override;
  bool AddItem(const cIspyItemRef& item) override;
  virtual bool OnLineStruck(cGameObject* line) { return true; }
  // Flies the item's picture (or the unseen item) to its line; a name
  // without a line flies nothing and leaves the picture shown.
  virtual void StartItemFlight(const cIspyItemRef& item);
  virtual void UpdateLines();
  // Counts the name down; its last arrival strikes the line.
  virtual void OnItemArrived(const std::u16string& displayName);

  const std::vector<cGameObject*>& GetLines() const { return m_lines; }
  // Per display name: > 0 left to arrive, 0 all arrived, -1 struck.
  const std::map<std::u16string, int>& GetCounts() const { return m_counts; }
  const std::vector<std::unique_ptr<cIspyItemFlight>>& GetFlights() const { return m_flights; }

 protected:
  // The picture shown (and the item logged hidden) when there is one: the
  // object that flies, else the item itself.
  cGameObject* ShowFlyingObject(const cIspyItemRef& item, bool stopFades);
  // The flying object under the current location (keeping its place,
  // filtered) and a new flight on it; `start` its world matrix at the
  // flight's depth.
  cIspyItemFlight& AddFlight(const cIspyItemRef& item, cGameObject* flying, cMatrix4& start);
  cGameObject* GetDescription() const { return m_description; }
  std::map<std::u16string, int>& Counts() { return m_counts; }

 private:
  cGameObject* FindLine(const std::u16string& displayName) const;

  void MergeRecordItems(cLocationForm* ispyForm, std::vector<cIspyItemRef>& bound);
  void RestoreLineStates();
  void DropFoundItems();

  std::vector<cGameObject*> m_lines;
  std::map<std::u16string, int> m_counts;
  cSoundRef m_panelChangeSound;
  cSoundRef m_strikeSound;
  cGameObject* m_description = nullptr;
  std::vector<std::unique_ptr<cIspyItemFlight>> m_flights;
};

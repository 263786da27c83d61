#pragma once
// The hidden-object list as lines of item names on "ispy_panel" (type
// "text"): items sharing a display name share a line reading the name and,
// while more than one is left, " x " and the number left. The last arrival
// of a name strikes its line out ("complete", "i_spy_strike_out").

#include <map>
#include <string>
#include <vector>

#include "gamepanel/cIspyControl.h"
#include "resources/cResourceRef.h"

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
  // Lands the items whose flight started since the last frame.
  void Update(float dt) override { FinishFlights(); }
  void FinishFlights() override;
  void Bind(cLocationForm* ispyForm) override;
  bool AddItem(const cIspyItemRef& item) override;
  virtual bool OnLineStruck(cGameObject* line) { return true; }
  // Until found items fly, the flight takes no time: the item lands in the
  // next Update (after its found look was logged), its picture hides and its
  // line counts down.
  virtual void StartItemFlight(const cIspyItemRef& item);
  virtual void UpdateLines();
  // Counts the name down; its last arrival strikes the line.
  virtual void OnItemArrived(const std::u16string& displayName);

  const std::vector<cGameObject*>& GetLines() const { return m_lines; }
  // Per display name: > 0 left to arrive, 0 all arrived, -1 struck.
  const std::map<std::u16string, int>& GetCounts() const { return m_counts; }

 private:
  void MergeRecordItems(cLocationForm* ispyForm, std::vector<cIspyItemRef>& bound);
  void RestoreLineStates();
  void DropFoundItems();

  std::vector<cGameObject*> m_lines;
  std::map<std::u16string, int> m_counts;
  cSoundRef m_panelChangeSound;
  cSoundRef m_strikeSound;
  cGameObject* m_description = nullptr;
  std::vector<cIspyItemRef> m_flights;
};

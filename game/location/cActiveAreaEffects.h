#pragma once
// The timed effects of a location form (hint effects and the like) and the
// sparkling stars over its active areas. Stars start one after another in
// request order, each its own length plus 0.5 to 1.5 s after the previous
// one. Effect objects and star instances belong to the scene; this only
// flags them for deletion. Main thread only.

#include <deque>
#include <list>
#include <vector>

#include "location/cTimedEffect.h"

class cSceneResource;

class cActiveAreaEffects {
 public:
  static constexpr const char* kStarModel = "active_area_star";
  static constexpr const char* kStarClip = "effect";
  // Effects of this group go when their form has finished disappearing.
  static constexpr int kFormLifeGroup = 1;

  cActiveAreaEffects() = default;
  ~cActiveAreaEffects();
  cActiveAreaEffects(const cActiveAreaEffects&) = delete;
  cActiveAreaEffects& operator=(const cActiveAreaEffects&) = delete;

  void Add(const cTimedEffect& effect);
  // Deletes the objects of that group's effects; the others keep their order.
  void Remove(int group);
  void Clear();
  // Nothing without the star model or while the object already waits for one.
  void AddStar(cGameObject* object);
  // Started stars stop and go; waiting ones never start.
  void ClearStars();
  void Update(float dt);

  const std::vector<cTimedEffect>& GetEffects() const { return m_effects; }
  size_t GetWaitingStarCount() const { return m_requests.size(); }
  size_t GetPlayingStarCount() const { return m_stars.size(); }
  // The start time of the waiting star over that object, or -1.
  float GetStarStartTime(const cGameObject* object) const;
  float GetClock() const { return m_clock; }

 private:
  struct StarRequest {
    float startTime = 0.0f;
    cGameObjectHandle instance;
    cGameObjectHandle object;
  };
  // Taken on the first star: forms may be built off the main thread.
  cSceneResource* StarModel();
  void UpdateTimedEffects(float dt);

  cSceneResource* m_starModel = nullptr;
  bool m_starModelLooked = false;
  std::deque<StarRequest> m_requests;
  float m_clock = 0.0f;
  std::vector<cTimedEffect> m_effects;
  std::list<StarRequest> m_stars;
};

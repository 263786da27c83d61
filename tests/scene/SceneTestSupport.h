/*
 * Test doubles that answer scene code with preset values and record the calls that reach them.
 * RecordingHooks installs itself as the scene hooks for its own lifetime, so it must be created
 * before the code under test needs hooks and outlive that use. RecObject writes its calls into a
 * log that several objects can share, which makes the order between objects comparable.
 * ComponentObject carries a StubComponent by value, so a test can read what arrived there
 * directly.
 */
#pragma once
// Recording doubles shared by the scene tests.

#include "scene/ISceneHooks.h"
#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class RecordingHooks : public ISceneHooks
{
public:
    using Creator = std::function<cGameObject*(const std::string&, cGameObject*)>;

    // The destructor sets the hooks to null and does not restore earlier ones, so two instances
    // must not overlap.
    RecordingHooks() { SetSceneHooks(this); }
    ~RecordingHooks() override { SetSceneHooks(nullptr); }

    // Nothing is really locked; a test compares the two counters to see whether the calls balance.
    void Lock() override { ++locks; }
    void Unlock() override { ++unlocks; }
    void RemoveModal(cGameObject* o) override { removedModal.push_back(o); }
    void RemoveDeferredFor(cGameObject* o) override { removedDeferred.push_back(o); }
    bool IsInputStopped() override { return inputStopped; }
    cGameObject* GetModalTop() override { return modalTop; }
    cRay GetPickRay() override { return pickRay; }
    bool IsEffectsOn() override { return effectsOn; }
    cGameObject* CreateObject(const std::string& type, const std::string& name, cGameObject* parent) override
    {
        // A registered creator wins. Otherwise fallback decides between a plain object, which
        // ignores the type, and null, which is the default answer.
        auto it = types.find(type);
        if (it != types.end())
            return it->second(name, parent);
        return fallback ? new cGameObject(name, parent) : nullptr;
    }
    void DrawOutline(const cBox3&, const cMatrix4&, const cGameObject* o) override { outlines.push_back(o); }

    int locks = 0, unlocks = 0;
    // The pointers are only recorded, not owned, and may outlast their objects; compare them but
    // do not dereference them.
    std::vector<cGameObject*> removedModal, removedDeferred;
    std::vector<const cGameObject*> outlines;
    bool inputStopped = false, effectsOn = false, fallback = false;
    cGameObject* modalTop = nullptr;
    cRay pickRay;
    std::map<std::string, Creator> types;
};

// Appends "name:Step" to a shared log for every slot the passes call.
class RecObject : public cGameObject
{
public:
    // The log may be null; the object then records nothing but still runs its callbacks.
    RecObject(const std::string& name, cGameObject* parent, std::vector<std::string>* log)
        : cGameObject(name, parent), m_log(log)
    {
    }

    void Update(float dt) override
    {
        // The note comes first, then the callback, then the base update, so this entry precedes
        // whatever the other two add to the log.
        Note("Update");
        if (onUpdate)
            onUpdate(this);
        cGameObject::Update(dt);
    }
    // Unlike Update, the input and notification slots do not call the base class.
    void PrepareInput() override { Note("Prepare"); }
    bool OnInput() override
    {
        Note("Input");
        if (onInput)
            onInput(this);
        return inputResult;
    }
    void OnEnabledChanged() override { Note("Enabled"); }
    void OnLoaded() override { Note("Loaded"); }

    std::function<void(RecObject*)> onUpdate;
    std::function<void(RecObject*)> onInput;
    bool inputResult = false;

private:
    void Note(const char* step)
    {
        // An object named "a" logs its update as "a:Update".
        if (m_log)
            m_log->push_back(GetName() + ":" + step);
    }
    std::vector<std::string>* m_log;
};

// A component whose motions do nothing; records what reaches it.
class StubComponent : public cGameComponent
{
public:
    float GetLength() override { return 0; }
    float GetTime() override { return 0; }
    void Play(const std::string&) override {}
    void SetLoop(const std::string& name, bool loop) override { loops.emplace_back(name, loop); }
    void SetTime(float) override {}
    void SetProgress(float) override {}
    void Stop() override {}
    bool IsAnyPlaying() override { return false; }
    bool IsPlaying(const std::string&) override
    {
        ++playingAsks;
        return false;
    }
    bool IsCurrent(const std::string&) override { return false; }
    const std::string& GetCurrentName() override { return current; }
    bool IsLooping() override { return false; }
    void Draw() override { ++draws; }
    void Update(float) override { ++updates; }
    void UpdateOwnerBounds() override {}
    void SetModel(const std::string& name) override { models.push_back(name); }
    void SetSpeed(const std::string& name, float value) override { speeds.emplace_back(name, value); }
    void SetTextureOffset(float, float) override {}
    bool SetProperty(int id, const std::string& text) override
    {
        // Only the one id chosen by the test is accepted, and its text kept; for others the answer
        // is false, as from a component that does not know the property.
        if (id != handledId)
            return false;
        handledText = text;
        return true;
    }
    cModelInstance* GetModelInstance() override { return model; }

    std::string current;
    int draws = 0, updates = 0, playingAsks = 0;
    int handledId = -1;
    std::string handledText;
    std::vector<std::string> models;
    std::vector<std::pair<std::string, float>> speeds;
    std::vector<std::pair<std::string, bool>> loops;
    cModelInstance* model = nullptr;
};

// An object type that installs and owns a StubComponent.
class ComponentObject : public cGameObject
{
public:
    ComponentObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
    {
        component.SetOwner(this);
        SetComponent(&component);
    }
    // The component is a member and is destroyed before the base class destructor runs, so the
    // base must drop its pointer first.
    ~ComponentObject() override { SetComponent(nullptr); }
    StubComponent component;
};

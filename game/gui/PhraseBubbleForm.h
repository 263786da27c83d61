#pragma once
// "phrase_bubble_form": a small modal window showing one scripted line in a
// speech bubble with its speaker's portrait, read and closed by the player.
// Built from the scene "bubble_window": "close" hides it, "text" shows the
// line by text id, and the direct children of "circle" named "portrait_"
// plus a speaker name are the portraits. Without "close", a fresh primary
// press anywhere or Escape closes it, so a script waiting on it goes on.
// A connected test driver hears where "close" is (AutoPlayerConnector).

#include "scene/cGameForm.h"

#include <map>
#include <string>

class PhraseBubbleForm : public cModalForm
{
public:
    static constexpr int kKeyEscape = 0x01;
    // The test driver's pause before it clicks "close".
    static constexpr float kConnectorWaitMs = 1000.0f;

    // Reaches the parent through the scene manager's deferred actions.
    PhraseBubbleForm(const std::string& name, cGameObject* parent);
    ~PhraseBubbleForm() override;

    bool OnInput() override;
    // Modal, with the engine cursor "cursor".
    void Show() override;
    // Only the speaker's portrait shows (none for a speaker without one).
    void ShowPhrase(const std::string& speaker, const std::string& textId);

    const std::map<std::string, cGameObject*>& GetPortraits() const { return m_portraits; }

private:
    void Build(cGameObject* parent);
    void CollectPortraits();

    std::map<std::string, cGameObject*> m_portraits;
    cGameObject* m_text = nullptr;
    cGameObject* m_close = nullptr;
};

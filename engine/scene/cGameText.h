#pragma once
// The "text" object: a scene object whose text component shows a text from
// the text tables or given directly, optionally along a polyline, and which
// can pass the part that does not fit to a sibling ("next_text").

#include <memory>
#include <string>

#include "scene/cGameObject.h"
#include "scene/cTextComponent.h"

class cGameText : public cGameObject {
 public:
  cGameText(const std::string& name, cGameObject* parent);
  ~cGameText() override;
  static cGameObject* Create(const std::string& name, cGameObject* parent);

  const char* GetTypeName() const override { return "text"; }
  cTextComponent& GetTextComponent() { return *m_text; }
  const std::string& GetNextText() const { return m_nextText; }

 private:
  void SetNextText(const std::string& name);
  void SetRotateLetters(bool on);
  void ForwardOverflow(const std::u16string& overflow);

  std::unique_ptr<cTextComponent> m_text;
  std::string m_nextText;
};

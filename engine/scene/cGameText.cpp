/*
 * Connects the properties of a text object to its text component and passes overflowing text to a
 * sibling. Most properties go straight to the component; only letter rotation and the sibling's
 * name need handling here.
 */
#include "scene/cGameText.h"

#include <new>

#include "foundation/PropertyBinding.h"

// Returns null when there is no memory for the object itself; an exception from the constructor
// still gets through.
cGameObject* cGameText::Create(const std::string& name, cGameObject* parent) {
  return new (std::nothrow) cGameText(name, parent);
}

cGameText::cGameText(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), m_text(std::make_unique<cTextComponent>()) {
  SetComponent(m_text.get());
  m_text->SetOwner(this);
  cBindingTable& b = GetProperties().GetBindings();
  cTextComponent* c = m_text.get();
  BindTextLayoutProperties(b, c);
  BindWidePropertyMethods(b, "text", c, nullptr, &cTextComponent::SetText);
  BindPropertyMethods(b, "replaceMissingCharacters", c, nullptr, &cTextComponent::SetReplaceMissing);
  BindStringPropertyMethods(b, "spline", c, nullptr, &cTextComponent::SetSpline);
  BindPropertyMethods(b, "rotate_letters", this, nullptr, &cGameText::SetRotateLetters);
  BindStringPropertyMethods(b, "next_text", this, nullptr, &cGameText::SetNextText);
}

cGameText::~cGameText() {
  m_nextText.clear();
  // The bindings point into the component; the base must not reach it.
  GetProperties().ClearBindings();
  SetComponent(nullptr);
  m_text.reset();
}

// The component's flag has the opposite sense, hence the negation.
void cGameText::SetRotateLetters(bool on) { m_text->SetExtraFlag(cTextVertexBuffer::kUprightLetters, !on); }

// Only the name is kept, and the sibling is looked up at each overflow, so it may be created
// later. Callback and overflow flag are switched together.
void cGameText::SetNextText(const std::string& name) {
  m_nextText = name;
  if (name.empty()) {
    m_text->SetGlyphCallback(nullptr);
    m_text->SetExtraFlag(cTextVertexBuffer::kOverflow, false);
    return;
  }
  m_text->SetGlyphCallback(std::make_shared<std::function<void(const std::u16string&)>>(
      [this](const std::u16string& overflow) { ForwardOverflow(overflow); }));
  m_text->SetExtraFlag(cTextVertexBuffer::kOverflow, true);
}

void cGameText::ForwardOverflow(const std::u16string& overflow) {
  cGameObject* parent = GetParent();
  if (!parent) return;
  // Setting the property lets a sibling with its own "next_text" pass the rest on. Without a
  // parent or a match the overflow is dropped.
  if (cGameObject* next = parent->FindChild(m_nextText)) SetWideStringProperty(next, "text", overflow);
}

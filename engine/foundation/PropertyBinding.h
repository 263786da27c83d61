#pragma once
// Named values kept under interned ids (cPropertyNameTable). An entry holds
// one shared binding that converts between the value's text and where the
// value lives: a text holder, a member of an owner, or an owner's getter and
// setter. The configuration uses it now; scene objects' property containers
// use the same family.
//
//   BindIntProperty(GetApplicationConfig()->GetValues(), "video.width", m_width);
//   BindFloatPropertyMethods(values, "sound_volume", this,
//                            &cSoundManager::GetVolume, &cSoundManager::SetVolume);

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

#include "foundation/Delegate.h"
#include "foundation/SharedPtr.h"
#include "foundation/StringUtils.h"

struct cBindingEntry;

class cPropertyBinding {
 public:
  virtual ~cPropertyBinding() = default;
  virtual void Set(const std::string& text) = 0;
  // False when the binding cannot be read (a setter without a getter); the
  // text is then left as it was.
  virtual bool Get(std::string& text) const = 0;

  // Installs `binding` in the entry. When the entry held a readable binding,
  // its text is first handed to the new one, so a value that arrived before
  // its owner bound the name reaches the owner now.
  static void Rebind(cBindingEntry& entry, const SharedPtr<cPropertyBinding>& binding);
};

struct cBindingEntry {
  SharedPtr<cPropertyBinding> binding;
};

// Map from name id to entry, ordered by id.
class cBindingTable {
 public:
  const cBindingEntry* Find(int id) const;
  cBindingEntry* Find(int id);
  // The entry for the id, inserting an empty one when missing.
  cBindingEntry& FindOrInsert(int id);

  // Fills `out` with the bound value's text; leaves it unchanged (and returns
  // false) when the name has no binding.
  bool GetValue(const std::string& name, std::string& out) const;
  bool GetValue(int id, std::string& out) const;
  // Sets the entry from the text; a name without a binding gets a text holder.
  void SetValue(int id, const std::string& text);
  void Clear() { m_entries.clear(); }
  size_t Count() const { return m_entries.size(); }

 private:
  std::map<int, cBindingEntry> m_entries;
};

// Interns the name, gives an unbound entry a text holder, then sets the
// entry from the text (a bound member or setter receives the converted value).
void SetStringProperty(cBindingTable& table, const std::string& name, const std::string& text);

// Conversions between a value and its text, one per kind of value.
struct cTextCodec {
  using Value = std::string;
  static Value Parse(const std::string& text) { return text; }
  static std::string Format(const Value& value) { return value; }
};
struct cIntCodec {  // atoi in, "%i" out
  using Value = int;
  static Value Parse(const std::string& text) { return ParseInt(text); }
  static std::string Format(Value value) { return IntToString(value); }
};
struct cBoolCodec {  // "1" or "true" in, "true"/"false" out
  using Value = bool;
  static Value Parse(const std::string& text) { return ParseBoolValue(text); }
  static std::string Format(Value value) { return BoolToString(value); }
};
struct cFloatCodec {  // atof in, "%f" out
  using Value = float;
  static Value Parse(const std::string& text) { return ParseFloat(text); }
  static std::string Format(Value value) { return FloatToString(value); }
};
struct cWideCodec {  // UTF-8 in the text, UTF-16 in the value
  using Value = std::u16string;
  static Value Parse(const std::string& text);
  static std::string Format(const Value& value);
};
struct cColorCodec {  // hexadecimal ARGB, "%x" out
  using Value = uint32_t;
  static Value Parse(const std::string& text) { return HexToColor(text); }
  static std::string Format(Value value) { return ColorToHex(value); }
};

// Holds the text itself; what a name gets before (or without) an owner.
class cTextBinding : public cPropertyBinding {
 public:
  void Set(const std::string& text) override { m_text = text; }
  bool Get(std::string& text) const override {
    text = m_text;
    return true;
  }

 private:
  std::string m_text;
};

// A member variable of an owner, which must outlive the binding or rebind
// the name before it dies.
template <class Codec>
class cMemberBinding : public cPropertyBinding {
 public:
  using Value = typename Codec::Value;
  explicit cMemberBinding(Value& member) : m_member(member) {}
  void Set(const std::string& text) override { m_member = Codec::Parse(text); }
  bool Get(std::string& text) const override {
    text = Codec::Format(m_member);
    return true;
  }

 private:
  Value& m_member;
};

// A getter and setter pair of an owner; either may be empty.
template <class Codec>
class cMethodBinding : public cPropertyBinding {
 public:
  using Value = typename Codec::Value;
  using Getter = cDelegate<Value()>;
  using Setter = cDelegate<void(const Value&)>;
  cMethodBinding(Getter getter, Setter setter) : m_getter(getter), m_setter(setter) {}
  void Set(const std::string& text) override {
    if (m_setter) m_setter(Codec::Parse(text));
  }
  bool Get(std::string& text) const override {
    if (!m_getter) return false;
    text = Codec::Format(m_getter());
    return true;
  }

 private:
  Getter m_getter;
  Setter m_setter;
};

// Interns the name and installs the binding through cPropertyBinding::Rebind.
void InstallBinding(cBindingTable& table, const std::string& name, cPropertyBinding* binding);

template <class Codec>
void BindMemberProperty(cBindingTable& table, const std::string& name, typename Codec::Value& member) {
  InstallBinding(table, name, new cMemberBinding<Codec>(member));
}

namespace binding_detail {
// A delegate over owner->method, or an empty one for a null method.
template <class Signature, class T, class M>
cDelegate<Signature> MakeOptional(T* owner, M method) {
  if constexpr (std::is_null_pointer_v<M>) {
    return cDelegate<Signature>();
  } else {
    return method ? cDelegate<Signature>(owner, method) : cDelegate<Signature>();
  }
}
}  // namespace binding_detail

// Getter: Value () [const]; setter: void (Value) or void (const Value&).
// Either may be nullptr.
template <class Codec, class T, class G, class S>
void BindMethodProperty(cBindingTable& table, const std::string& name, T* owner, G getter, S setter) {
  using Binding = cMethodBinding<Codec>;
  InstallBinding(table, name,
                 new Binding(binding_detail::MakeOptional<typename Codec::Value()>(owner, getter),
                             binding_detail::MakeOptional<void(const typename Codec::Value&)>(owner, setter)));
}

// Members.
inline void BindStringProperty(cBindingTable& t, const std::string& name, std::string& member) {
  BindMemberProperty<cTextCodec>(t, name, member);
}
inline void BindIntProperty(cBindingTable& t, const std::string& name, int& member) {
  BindMemberProperty<cIntCodec>(t, name, member);
}
inline void BindBoolProperty(cBindingTable& t, const std::string& name, bool& member) {
  BindMemberProperty<cBoolCodec>(t, name, member);
}
inline void BindFloatProperty(cBindingTable& t, const std::string& name, float& member) {
  BindMemberProperty<cFloatCodec>(t, name, member);
}
inline void BindWideProperty(cBindingTable& t, const std::string& name, std::u16string& member) {
  BindMemberProperty<cWideCodec>(t, name, member);
}
inline void BindColorProperty(cBindingTable& t, const std::string& name, uint32_t& member) {
  BindMemberProperty<cColorCodec>(t, name, member);
}

// Getter and setter pairs.
template <class T, class G, class S>
void BindStringPropertyMethods(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindMethodProperty<cTextCodec>(t, name, owner, getter, setter);
}
template <class T, class G, class S>
void BindIntPropertyMethods(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindMethodProperty<cIntCodec>(t, name, owner, getter, setter);
}
template <class T, class G, class S>
void BindBoolPropertyMethods(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindMethodProperty<cBoolCodec>(t, name, owner, getter, setter);
}
template <class T, class G, class S>
void BindFloatPropertyMethods(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindMethodProperty<cFloatCodec>(t, name, owner, getter, setter);
}
template <class T, class G, class S>
void BindWidePropertyMethods(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindMethodProperty<cWideCodec>(t, name, owner, getter, setter);
}
template <class T, class G, class S>
void BindColorPropertyMethods(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindMethodProperty<cColorCodec>(t, name, owner, getter, setter);
}

// The names other parts of the program know these by.
// Text getter and setter (galleries, playlist entries).
template <class T, class G, class S>
void AddEventHandler(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindStringPropertyMethods(t, name, owner, getter, setter);
}
// Bool getter and setter.
template <class T, class G, class S>
void BindPropertyMethods(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindBoolPropertyMethods(t, name, owner, getter, setter);
}
template <class T, class G, class S>
void BindPropertyCallbacks(cBindingTable& t, const std::string& name, T* owner, G getter, S setter) {
  BindBoolPropertyMethods(t, name, owner, getter, setter);
}
// The integer getter of bound properties.
inline void IntPropertyToString(const int* value, std::string& out) { out = IntToString(*value); }

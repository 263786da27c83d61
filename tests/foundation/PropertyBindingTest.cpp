/*
 * Covers a table that links property names to stored text, to variables or to an owner's getter
 * and setter. Writing a property converts text into the bound type, and reading converts the
 * current value back. Binding a name already in use hands the earlier binding's text to the new
 * one, so a setting may arrive before the code that uses it. Bindings work on the caller's own
 * objects, which must stay alive while the table is used.
 */
#include "foundation/PropertyBinding.h"

#include <gtest/gtest.h>

#include "foundation/cPropertyNameTable.h"

namespace {

struct Owner {
  float volume = 0.0f;
  bool flag = false;
  std::string text;
  // Counts setter calls, which tells a value that was pushed from one that was merely equal.
  int sets = 0;
  float GetVolume() const { return volume; }
  void SetVolume(float v) {
    volume = v;
    ++sets;
  }
  bool IsOn() const { return flag; }
  void SetOn(bool on) { flag = on; }
  std::string GetText() const { return text; }
  void SetText(const std::string& t) { text = t; }
};

std::string ValueOf(const cBindingTable& table, const std::string& name) {
  // GetValue leaves its output alone when there is nothing to read, so this marker separates "no
  // value" from an empty text.
  std::string out = "<unset>";
  table.GetValue(name, out);
  return out;
}

class PropertyBindingTest : public ::testing::Test {
 protected:
  void TearDown() override { SingletoneBase::DestroyAll(); }
  // Outlives the local variables bound in a test body, so it must not be read or written once the
  // body has ended.
  cBindingTable table;
};

TEST_F(PropertyBindingTest, TextHolderStoresAndGetValueLeavesUnknownNamesAlone) {
  SetStringProperty(table, "greeting", "hello");
  EXPECT_EQ(ValueOf(table, "greeting"), "hello");
  EXPECT_EQ(ValueOf(table, "nobody.bound.this"), "<unset>");
  std::string kept = "kept";
  EXPECT_FALSE(table.GetValue("nobody.bound.this", kept));
  EXPECT_EQ(kept, "kept");
}

TEST_F(PropertyBindingTest, MemberKindsConvertBothWays) {
  int number = 5;
  bool flag = false;
  float amount = 0.0f;
  uint32_t colour = 0;
  std::u16string wide;
  std::string plain;
  BindIntProperty(table, "n", number);
  BindBoolProperty(table, "b", flag);
  BindFloatProperty(table, "f", amount);
  BindColorProperty(table, "c", colour);
  BindWideProperty(table, "w", wide);
  BindStringProperty(table, "s", plain);
  // With no earlier entry the members keep their own values.
  EXPECT_EQ(ValueOf(table, "n"), "5");

  // The number is read from the leading digits, and the rest of the text is dropped: "12abc" gives
  // 12.
  SetStringProperty(table, "n", "12abc");
  SetStringProperty(table, "b", "1");
  SetStringProperty(table, "f", "0.25");
  // Colours are hexadecimal without a prefix, both when written and when read back.
  SetStringProperty(table, "c", "ff336699");
  SetStringProperty(table, "w", "\xc3\xa9");  // é in UTF-8
  SetStringProperty(table, "s", "as is");
  EXPECT_EQ(number, 12);
  EXPECT_TRUE(flag);
  EXPECT_FLOAT_EQ(amount, 0.25f);
  EXPECT_EQ(colour, 0xff336699u);
  EXPECT_EQ(wide, u"\u00e9");
  EXPECT_EQ(plain, "as is");

  EXPECT_EQ(ValueOf(table, "n"), "12");
  // The text is rebuilt from the variable, not remembered: "1" comes back as "true", and "0.25"
  // below as "0.250000".
  EXPECT_EQ(ValueOf(table, "b"), "true");
  EXPECT_EQ(ValueOf(table, "f"), "0.250000");
  EXPECT_EQ(ValueOf(table, "c"), "ff336699");
  EXPECT_EQ(ValueOf(table, "w"), "\xc3\xa9");
  EXPECT_EQ(ValueOf(table, "s"), "as is");

  // The flag was true before this. Text that is not recognised as true clears it instead of
  // leaving it unchanged.
  SetStringProperty(table, "b", "True");
  EXPECT_FALSE(flag);
}

TEST_F(PropertyBindingTest, RebindHandsTheEarlierTextToTheNewBinding) {
  SetStringProperty(table, "video.window", "1");
  bool windowed = false;
  BindBoolProperty(table, "video.window", windowed);
  EXPECT_TRUE(windowed);
  EXPECT_EQ(ValueOf(table, "video.window"), "true");

  // A second owner takes over the name with the first one's current value.
  Owner owner;
  // The text handed over is "true", made from windowed, and no longer the "1" first stored.
  BindBoolPropertyMethods(table, "video.window", &owner, &Owner::IsOn, &Owner::SetOn);
  EXPECT_TRUE(owner.flag);
  SetStringProperty(table, "video.window", "false");
  EXPECT_FALSE(owner.flag);
  EXPECT_TRUE(windowed);  // the old binding was released, not written
}

TEST_F(PropertyBindingTest, MethodBindingsCallTheOwner) {
  Owner owner;
  SetStringProperty(table, "sound_volume", "0.25");
  BindFloatPropertyMethods(table, "sound_volume", &owner, &Owner::GetVolume, &Owner::SetVolume);
  EXPECT_FLOAT_EQ(owner.volume, 0.25f);
  // Binding pushes the earlier text through the setter exactly once.
  EXPECT_EQ(owner.sets, 1);
  // Changed behind the table's back: the next read must call the getter and show 0.5, not the 0.25
  // it passed on.
  owner.volume = 0.5f;
  EXPECT_EQ(ValueOf(table, "sound_volume"), "0.500000");

  AddEventHandler(table, "scene", &owner, &Owner::GetText, &Owner::SetText);
  SetStringProperty(table, "scene", "menu");
  EXPECT_EQ(owner.text, "menu");
  EXPECT_EQ(ValueOf(table, "scene"), "menu");
}

TEST_F(PropertyBindingTest, WriteOnlyBindingsReadAsNothingAndDoNotPushOnRebind) {
  Owner owner;
  // A null getter makes the binding write-only: 2 reaches the owner, but a read leaves the marker
  // in place.
  BindFloatPropertyMethods(table, "speed", &owner, nullptr, &Owner::SetVolume);
  SetStringProperty(table, "speed", "2");
  EXPECT_FLOAT_EQ(owner.volume, 2.0f);
  EXPECT_EQ(ValueOf(table, "speed"), "<unset>");

  Owner second;
  BindFloatPropertyMethods(table, "speed", &second, &Owner::GetVolume, nullptr);
  EXPECT_EQ(second.sets, 0);  // nothing readable to hand over
  SetStringProperty(table, "speed", "3");  // read-only: ignored
  EXPECT_FLOAT_EQ(second.volume, 0.0f);
  EXPECT_EQ(ValueOf(table, "speed"), "0.000000");
}

TEST_F(PropertyBindingTest, BindingsAreKeptUnderTheInternedId) {
  SetStringProperty(table, "low_quality", "true");
  std::string out;
  EXPECT_TRUE(table.GetValue(GetPropertyId("low_quality"), out));
  EXPECT_EQ(out, "true");
  // Looking up by id finds the entry made by name and adds no second one.
  EXPECT_EQ(table.Count(), 1u);
}

}  // namespace

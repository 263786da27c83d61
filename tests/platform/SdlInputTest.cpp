/*
 * Checks the translation between SDL scan codes and DirectInput key codes, and that events survive
 * the trip through the queue. Known pairs are tested in both directions, then the whole scan code
 * range is walked to show that no two keys share a code. The last test needs video started first,
 * then pushes records and polls them back in the same order.
 */
#include "platform/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/SdlWindow.h"

namespace {

TEST(SdlInputTest, ScanCodesMapToDirectInputCodes) {
  const struct {
    SDL_Scancode sdl;
    int dik;
  } cases[] = {
      {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_RSHIFT, 0x36},
      {SDL_SCANCODE_LALT, 0x38},   {SDL_SCANCODE_RALT, 0xB8},     {SDL_SCANCODE_BACKSPACE, 0x0E},
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_P, 0x19},        {SDL_SCANCODE_V, 0x2F},
      {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F4, 0x3E},       {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_KP_5, 0x4C},     {SDL_SCANCODE_KP_DIVIDE, 0xB5},
      {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_SPACE, 0x39},    {SDL_SCANCODE_0, 0x0B},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SdlScancodeToDik(c.sdl), c.dik) << SDL_GetScancodeName(c.sdl);
    EXPECT_EQ(platform::DikToSdlScancode(c.dik), c.sdl) << c.dik;
  }
  EXPECT_EQ(platform::SdlScancodeToDik(SDL_SCANCODE_UNKNOWN), 0);
  // SDL_NUM_SCANCODES is one past the last valid index, so this checks the upper bound of the
  // lookup; 999 does the same for the way back. Both answer 0, meaning no key.
  EXPECT_EQ(platform::SdlScancodeToDik(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(platform::DikToSdlScancode(0x00), 0);
  EXPECT_EQ(platform::DikToSdlScancode(999), 0);
}

TEST(SdlInputTest, TableIsOneToOne) {
  std::set<int> seen;
  int mapped = 0;
  // Starts at 1 because 0 is SDL_SCANCODE_UNKNOWN.
  for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
    int dik = platform::SdlScancodeToDik(sc);
    // A key without a counterpart is allowed and is left out of the count.
    if (dik == 0) continue;
    ++mapped;
    EXPECT_TRUE(seen.insert(dik).second) << "DIK " << dik << " twice";
    EXPECT_EQ(platform::DikToSdlScancode(dik), sc);
  }
  // Letters, digits, function keys, keypad, navigation, modifiers and media keys.
  EXPECT_GE(mapped, 130);
}

// Pushed events come back as the same records, with keys and buttons mapped.
TEST(SdlInputTest, PushedEventsRoundTrip) {
  ASSERT_TRUE(platform::InitVideo()) << platform::LastError();
  // Drops events queued by starting video, so that the first poll returns the first pushed record.
  platform::FlushEvents();
  platform::sEvent key;
  key.type = platform::eEventType::KeyDown;
  // Keypad Enter, whose code differs from the main Enter's 0x1C, so mixing up the two on the way
  // through SDL would show.
  key.scanCode = 0x9C;
  key.repeat = true;
  platform::sEvent button;
  button.type = platform::eEventType::MouseButtonUp;
  button.button = 2;
  button.clicks = 2;
  button.x = 7;
  button.y = 9;
  platform::sEvent text;
  text.type = platform::eEventType::TextInput;
  // One accented letter as two UTF-8 bytes, so text has to come back byte for byte.
  text.text = "\xc3\xa9";
  for (const auto* e : {&key, &button, &text}) ASSERT_TRUE(platform::PushEvent(*e));

  platform::sEvent got;
  ASSERT_TRUE(platform::PollEvent(got));
  EXPECT_EQ(got.type, platform::eEventType::KeyDown);
  EXPECT_EQ(got.scanCode, 0x9C);
  EXPECT_TRUE(got.repeat);
  ASSERT_TRUE(platform::PollEvent(got));
  EXPECT_EQ(got.type, platform::eEventType::MouseButtonUp);
  EXPECT_EQ(got.button, 2);
  EXPECT_EQ(got.clicks, 2);
  EXPECT_EQ(got.x, 7);
  ASSERT_TRUE(platform::PollEvent(got));
  EXPECT_EQ(got.text, "\xc3\xa9");
  // All three records are taken, so the wait has to run out and return false.
  EXPECT_FALSE(platform::WaitEvent(got, 5));
}

}  // namespace

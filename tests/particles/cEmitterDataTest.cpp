// Reading "emitter" files written by the emitter writer: what each
// description gets from its two lists, the file's own fields, the key bytes
// each controller saves back, and files that are cut or carry impossible
// counts (rejected whole, with one error line).

#include <cstring>
#include <functional>

#include "ParticleTestSupport.h"
#include "particles/cEmitterData.h"

#if defined(__SANITIZE_ADDRESS__)
// A count taken as stored would ask for far more than this.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=16"; }
#endif

namespace {

using namespace particletest;

// Loads emitter files composed in the tests and checks the cEmitterData that comes out. A table
// pairs each file with a check, and one test loads every entry and runs its check on the result.
// Other tests compare the key bytes a controller saves with those it was read from, sweep the
// controller factory, and feed in damaged files. The rejection tests clear the captured log before
// each load, so an error count belongs to that load alone. Unload and reload are tested on the
// resource that owns the data.
struct sReadCase {
  const char* what;
  ew::sEmitterFile file;
  std::function<void(const cEmitterData&)> check;
};

// The bounds-checked at() makes a missing emitter fail the test by exception instead of reading
// past the list. The reference is valid only as long as the data it was taken from.
const cEmitterDesc& Desc(const cEmitterData& data, size_t i = 0) { return *data.m_emitters.at(i); }

std::vector<sReadCase> ReadCases() {
  std::vector<sReadCase> cases;
  // The file's fields are given in the order emitters, texture name, own name, loop byte.
  cases.push_back({"no emitters", ew::sEmitterFile{{}, "", "none", 0},
                   [](const cEmitterData& d) {
                     EXPECT_TRUE(d.m_emitters.empty());
                     EXPECT_EQ(d.m_name, "none");
                   }});
  cases.push_back({"two empty lists", OneEmitter({}, {}), [](const cEmitterData& d) {
                     // An ASSERT inside a check leaves only that lambda, so the table loop goes on
                     // with the next case. It is needed here because Desc would throw on an empty
                     // list.
                     ASSERT_EQ(d.m_emitters.size(), 1u);
                     EXPECT_EQ(Desc(d).m_duration, 0.0f);
                     EXPECT_TRUE(Desc(d).m_controlled.none());
                   }});
  cases.push_back({"offset y alone", OneEmitter({{ckTime, ppOffsetY, 0, {ew::Scalar(0, 1)}}}),
                   [](const cEmitterData& d) {
                     // The whole mask is compared, so driving y alone must set bit 12 and no
                     // other, neither its sister axes nor the offset as a group.
                     EXPECT_EQ(Desc(d).m_controlled.to_ulong(), 1ul << 12);
                   }});
  // The third value of a controller marks it as choosable. The two marked ones are numbered 0 and
  // 1 in list order, while the unmarked one keeps 255, which stands for no choice.
  cases.push_back({"choices", OneEmitter({}, {{ckAge, ppSize, 1, {ew::Scalar(0, 1)}},
                                              {ckAge, ppSize, 1, {ew::Scalar(0, 2)}},
                                              {ckAge, ppSize, 0, {ew::Scalar(0, 3)}}}),
                   [](const cEmitterData& d) {
                     const auto& list = Desc(d).m_particleControllers;
                     EXPECT_EQ(list[0]->m_choiceIndex, 0);
                     EXPECT_EQ(list[1]->m_choiceIndex, 1);
                     EXPECT_EQ(list[2]->m_choiceIndex, 255);
                     ASSERT_EQ(Desc(d).m_choices[ppSize].size(), 2u);
                     // The choice list refers to the very controller owned by the main list, not
                     // to a copy, so it must not outlive that list.
                     EXPECT_EQ(Desc(d).m_choices[ppSize][1], list[1].get());
                   }});
  // Two keys of equal time 1 with values 0 and 1 form the pair that the random and seeded kinds
  // need.
  const ew::sKey pair[] = {ew::Scalar(1, 0), ew::Scalar(1, 1)};
  cases.push_back({"seeded slots",
                   OneEmitter({{ckTimeSeeded, ppSize, 0, {pair[0], pair[1]}},
                               {ckTime, ppSize, 0, {ew::Scalar(0, 1)}},
                               {ckImpulseSeeded, ppRate, 0, {pair[0], pair[1]}},
                               {ckTimeSeeded, ppAngle, 0, {pair[0], pair[1]}}},
                              {{ckAgeSeeded, ppSize, 0, {pair[0], pair[1]}}, {ckTimeSeeded, ppSize, 0, {pair[0], pair[1]}}}),
                   [](const cEmitterData& d) {
                     const auto& first = Desc(d).m_emitterControllers;
                     // Slots are handed out in list order to the seeded kinds: size gets 0, rate 1
                     // and angle 2. The 0 at index 1 is just the default of an unseeded
                     // controller, which uses up no slot.
                     EXPECT_EQ(first[0]->m_randomIndex, 0);
                     EXPECT_EQ(first[1]->m_randomIndex, 0);
                     EXPECT_EQ(first[2]->m_randomIndex, 1);
                     EXPECT_EQ(first[3]->m_randomIndex, 2);
                     const auto& second = Desc(d).m_particleControllers;
                     EXPECT_EQ(second[0]->m_randomIndex, 0);
                     // Had this controller taken a slot after the one before it, it would read 1.
                     EXPECT_EQ(second[1]->m_randomIndex, 0) << "kind 1 takes no slot in the second list";
                   }});
  // The duration is the latest key time in the first list. The impulse has its keys out of order,
  // 4 before 1, so taking each last key would give 2.5 instead of 4. The controller without keys
  // adds nothing, and the 9 in the second list is ignored.
  cases.push_back({"duration from the first list",
                   OneEmitter({{ckTime, ppSize, 0, {ew::Scalar(0.5f, 1), ew::Scalar(2.5f, 1)}},
                               {ckImpulse, ppRate, 0, {ew::Scalar(4, 1), ew::Scalar(1, 1)}},
                               {ckTime, ppSize, 0, {}}},
                              {{ckAge, ppSize, 0, {ew::Scalar(9, 1)}}}),
                   [](const cEmitterData& d) { EXPECT_EQ(Desc(d).m_duration, 4.0f); }});
  // The duration never drops below 0, so a lone key at -2 leaves it there.
  cases.push_back({"negative key times", OneEmitter({{ckTime, ppSize, 0, {ew::Scalar(-2, 1)}}}),
                   [](const cEmitterData& d) { EXPECT_EQ(Desc(d).m_duration, 0.0f); }});
  cases.push_back({"loop byte 2", ew::sEmitterFile{{}, "", "looped", 2},
                   [](const cEmitterData& d) { EXPECT_TRUE(d.m_loop); }});
  // A texture name that resolves to nothing leaves the pointer empty without failing the load. The
  // error count after the loop covers this case too, so it must not log an error either.
  cases.push_back({"unknown texture", ew::sEmitterFile{{}, "no_such_texture", "n", 0},
                   [](const cEmitterData& d) { EXPECT_FALSE(d.m_texture); }});
  return cases;
}

class EmitterDataTest : public ParticleTest {};

TEST_F(EmitterDataTest, ReadsWhatEachDescriptionAndTheFileHold) {
  for (const sReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.what);
    cResourceEmitter* resource = Load(c.file);
    // The check dereferences the data, so a null has to stop the test here.
    ASSERT_NE(resource->GetData(), nullptr);
    c.check(*resource->GetData());
  }
  // Errors are counted once for all the cases together, so the captured log is printed to show
  // which load wrote one.
  EXPECT_EQ(restest::LogCapture::Errors(), 0) << restest::LogCapture::All();
}

// A controller without keys, or a random kind whose keys are not pairs of
// equal time, still drives its property and counts towards the duration.
TEST_F(EmitterDataTest, UnusableKeysKeepTheirBitAndDuration) {
  cResourceEmitter* resource = Load(OneEmitter({{ckTime, ppAngle, 0, {}},
                                                {ckTimeSeeded, ppSize, 0, {ew::Scalar(0, 1), ew::Scalar(3, 2)}},
                                                {ckImpulseRandom, ppRate, 0, {ew::Scalar(5, 1)}}}));
  const cEmitterDesc& desc = Desc(*resource->GetData());
  EXPECT_TRUE(desc.IsControlled(ppAngle) && desc.IsControlled(ppSize) && desc.IsControlled(ppRate));
  // The 5 comes from a single key that cannot form a pair, so the duration is taken from the key
  // times as stored, whether or not the controller can use them.
  EXPECT_EQ(desc.m_duration, 5.0f);
  EXPECT_EQ(restest::LogCapture::Errors(), 0);
}

// Scalar, vector and colour keys, single and in pairs: Save writes back the
// very bytes each controller was read from.
TEST_F(EmitterDataTest, SaveReproducesTheKeyBytesOfEveryController) {
  const std::vector<ew::sController> controllers = {
      {ckTime, ppSize, 0, {ew::Scalar(0, 10), ew::Scalar(2, 30)}},
      {ckTimeRandom, ppVelocity, 0, {ew::Vector(1, -1, 2, 3), ew::Vector(1, 4, 5, 6)}},
      {ckAge, ppColor, 1, {ew::Colour(0, 1, 0.5f, 0.25f, 0.125f), ew::Colour(1, 0.1f, 0.2f, 0.3f, 0.4f)}},
      {ckImpulse, ppSpawnArea, 0, {ew::Vector(0.5f, -3, 2, 0)}},
      {ckTime, ppLifetime, 0, {}},
  };
  // The first two go to the first list and the rest to the second. Gathering the lists in the same
  // order below keeps index i matched between what was written and what was loaded.
  cResourceEmitter* resource = Load(OneEmitter({controllers[0], controllers[1]}, {controllers[2], controllers[3], controllers[4]}));
  const cEmitterDesc& desc = Desc(*resource->GetData());
  std::vector<const cParticleController*> loaded;
  for (auto& c : desc.m_emitterControllers) loaded.push_back(c.get());
  for (auto& c : desc.m_particleControllers) loaded.push_back(c.get());
  ASSERT_EQ(loaded.size(), controllers.size());
  for (size_t i = 0; i < controllers.size(); ++i) {
    // A fresh stream for each controller makes its size that of one controller's keys.
    cMemoryStream saved;
    loaded[i]->Save(saved);
    const std::vector<uint8_t> expected = ew::WriteControllerKeys(controllers[i]);
    // The sizes must agree before memcmp, which would otherwise read past the end of a shorter
    // save.
    ASSERT_EQ(saved.GetSize(), expected.size()) << "controller " << i;
    EXPECT_EQ(std::memcmp(saved.GetData(), expected.data(), expected.size()), 0) << "controller " << i;
  }
}

TEST_F(EmitterDataTest, TheFactoryMakesEveryPropertyAndKindAndNothingElse) {
  cParticleControllerFactory* factory = GetParticleControllerFactory();
  for (int property = 0; property < ppPropertyCount; ++property)
    for (int kind = 0; kind < ckKindCount; ++kind) {
      // Switching the choosable flag with the parity of the kind sends both values through the
      // factory without a third loop.
      std::unique_ptr<cParticleController> c = factory->Create(property, kind, kind % 2 == 0);
      ASSERT_NE(c, nullptr) << property << " " << kind;
      EXPECT_EQ(c->m_property, property);
      EXPECT_EQ(c->m_kind, kind);
      EXPECT_EQ(c->m_choosable, kind % 2 == 0);
      EXPECT_EQ(c->m_choiceIndex, 255);
      EXPECT_EQ(c->m_randomIndex, 0);
      EXPECT_EQ(c->GetKeyCount(), 0u);
      EXPECT_EQ(c->GetLength(), 0.0f);
    }
  // In each of these calls the other argument is 0, which the loop above has shown to be valid, so
  // the null result is due to the one bad index. Values below zero must be refused as well as
  // those past the end.
  EXPECT_EQ(factory->Create(21, 0, false), nullptr);
  EXPECT_EQ(factory->Create(0, 9, false), nullptr);
  EXPECT_EQ(factory->Create(-1, 0, false), nullptr);
  EXPECT_EQ(factory->Create(0, -1, false), nullptr);
}

// A valid file with every kind of part: two emitters, vector and colour keys,
// a texture name and a name.
ew::sEmitterFile FullFile() {
  ew::sEmitterFile file = ew::MakeMenuSparkle();
  // Index 1 relies on MakeMenuSparkle supplying two emitters. Both keys have time 0 because a
  // random kind works on pairs of equal time.
  file.emitters[1].particleControllers.push_back(
      {ckAgeRandom, ppOffset, 1, {ew::Vector(0, 1, 2, 3), ew::Vector(0, 4, 5, 6)}});
  return file;
}

// A null pointer does not count as empty: a rejected file must still leave a data object, with
// each of these fields at its default.
bool IsEmpty(const cEmitterData* data) {
  return data && data->m_emitters.empty() && !data->m_texture && data->m_name.empty() && !data->m_loop;
}

TEST_F(EmitterDataTest, EveryCutOfAValidFileIsRejectedWithOneLine) {
  const std::vector<uint8_t> whole = ew::WriteEmitterFile(FullFile());
  // Starts at zero bytes and stops one short of the whole, so each proper prefix is tried. No
  // field at the end of the format may therefore be treated as optional.
  for (size_t size = 0; size < whole.size(); ++size) {
    restest::LogCapture::Clear();
    cResourceEmitter* resource = Load(std::vector<uint8_t>(whole.begin(), whole.begin() + long(size)), "cut");
    // ASSERT ends the sweep at the first bad length, where EXPECT could repeat the same failure
    // for every longer cut.
    ASSERT_TRUE(IsEmpty(resource->GetData())) << size << " bytes";
    ASSERT_EQ(restest::LogCapture::Errors(), 1) << size << " bytes\n" << restest::LogCapture::All();
    ASSERT_EQ(restest::LogCapture::Count("Emitter \"cut\" rejected"), 1);
  }
  restest::LogCapture::Clear();
  // The uncut bytes load without an error, which shows that the rejections above come from the
  // missing bytes and not from the content.
  EXPECT_EQ(Load(whole, "whole")->GetData()->m_emitters.size(), 2u);
  EXPECT_EQ(restest::LogCapture::Errors(), 0);
}

TEST_F(EmitterDataTest, EveryCountSetToTheLargestValueIsRejectedWithOneLine) {
  std::vector<size_t> counts;
  // The writer reports the byte offset of each count it stores, so the test needs no knowledge of
  // the layout.
  const std::vector<uint8_t> whole = ew::WriteEmitterFile(FullFile(), &counts);
  // Without this guard an empty offset list would let the loop below pass without testing
  // anything.
  ASSERT_GT(counts.size(), 10u);
  for (size_t offset : counts) {
    restest::LogCapture::Clear();
    // Each round starts from a clean copy, so exactly one count is wrong at a time.
    std::vector<uint8_t> bytes = whole;
    // Four 0xFF bytes read as 4294967295 unsigned or -1 signed. The reader has to refuse either
    // before using it as a size.
    std::memset(&bytes[offset], 0xFF, 4);
    cResourceEmitter* resource = Load(bytes, "huge");
    ASSERT_TRUE(IsEmpty(resource->GetData())) << "count at " << offset;
    ASSERT_EQ(restest::LogCapture::Errors(), 1) << "count at " << offset << "\n" << restest::LogCapture::All();
  }
}

TEST_F(EmitterDataTest, APropertyOrKindWithoutAClassRejectsTheFile) {
  const std::pair<int, int> pairs[] = {{21, ckTime}, {ppSize, 9}, {-1, ckAge}, {ppColor, -3}};
  for (auto [property, kind] : pairs) {
    restest::LogCapture::Clear();
    // The pairs hold the property first, but a controller is written kind first, hence the swapped
    // order in the call. The valid controller in the first list shows that one bad entry discards
    // the whole file and not just itself.
    cResourceEmitter* resource =
        Load(OneEmitter({{ckTime, ppSize, 0, {ew::Scalar(0, 1)}}}, {{kind, property, 0, {ew::Scalar(0, 1)}}}), "odd");
    EXPECT_TRUE(IsEmpty(resource->GetData())) << property << " " << kind;
    EXPECT_EQ(restest::LogCapture::Count("Emitter \"odd\" rejected"), 1) << restest::LogCapture::All();
  }
}

// A reload replaces the data; a source that cannot be opened keeps it.
TEST_F(EmitterDataTest, UnloadDropsTheDataAndAReloadReadsItAgain) {
  cResourceEmitter* resource = Load(ew::MakeMenuSparkle());
  ASSERT_EQ(resource->GetData()->m_emitters.size(), 2u);
  EXPECT_TRUE(resource->Unload());
  // Unloading leaves a null pointer, unlike a rejected file, which leaves an empty data object.
  EXPECT_EQ(resource->GetData(), nullptr);
  EXPECT_TRUE(resource->Load());
  EXPECT_EQ(resource->GetData()->m_name, "main");

  // A default source cannot be opened, so Load fails and the data stays null as it was before.
  cResourceEmitter unopened("unopened", cResourceSource());
  EXPECT_FALSE(unopened.Load());
  EXPECT_EQ(unopened.GetData(), nullptr);
}

}  // namespace

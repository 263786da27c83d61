/*
 * Mounts folders and hand-made packs in the resource manager and checks what can then be found,
 * loaded and released. Mounting creates resources and enters them by name in registries. A lookup
 * there returns a pointer that already holds a reference, which the caller must release. The first
 * reference loads a resource and dropping the last one unloads it, while the object itself stays
 * with its mount. `Probe`, entered in the sound registry, counts these loads and unloads.
 */
#include "resources/cResourceManager.h"

#include <thread>

#include "foundation/ProgramEntry.h"

#include "ResourceTestSupport.h"
#include "resources/cResourceData.h"
#include "resources/cResourceFile.h"
#include "resources/cResourceRef.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"

using restest::LogCapture;
using restest::Probe;
using restest::WriteFile;

namespace {

class ResourceManagerTest : public restest::ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // Has to happen before a test mounts anything, because the type of a file is settled while its
    // folder is mounted.
    GetResourceManager()->RegisterType("probe", &Probe::Create);
    GetResourceManager()->RegisterExtension("probe", "probe");
  }
  // Gives null when the path is not mounted or does not hold exactly one resource.
  cResource* Only(const std::string& mount) {
    cResourceFile* file = GetResourceManager()->GetFile(mount);
    return file && file->GetResources().size() == 1 ? file->GetResources()[0] : nullptr;
  }
};

std::vector<std::string> Names(cResourceFile* file) {
  std::vector<std::string> out;
  for (cResource* r : file->GetResources()) out.push_back(std::string(r->TypeName()) + ":" + r->GetName());
  return out;
}

}  // namespace

TEST_F(ResourceManagerTest, MountingAFolderTree) {
  // Differs from sub/tex.xml in folder and letter case. Names drop both the folder and the
  // extension and are lowercased, so the two collide as "tex".
  WriteFile("tree/Tex.XML", "<root top=\"1\"/>");
  WriteFile("tree/sub/tex.xml", "<root deep=\"1\"/>");
  WriteFile("tree/.svn/hidden.xml", "<x/>");
  WriteFile("tree/sub/.svn/entries", "svn");
  WriteFile("tree/Thing.BIN", "bytes");
  WriteFile("tree/noext", "n");
  // Has no element called "resource", so it describes nothing and is mounted as plain data.
  WriteFile("tree/plain.resource", "<stuff><other name=\"q\" type=\"probe\"/></stuff>");
  // Two resources come out of this: the third element has no name and is skipped.
  WriteFile("tree/decl.resource",
            "<list><resource name=\"p1\" type=\"probe\" x=\"7\"/>"
            "<resource name=\"p2\" type=\"probe\"/><resource type=\"probe\"/></list>");

  GetResourceManager()->AddFile("tree");
  // The second call logs its line, now with a count of 1, but adds no further mount.
  GetResourceManager()->AddFile("tree");
  EXPECT_EQ(LogCapture::Count("0:cResourceManager m_files.size() = 0, tree"), 1);
  EXPECT_EQ(LogCapture::Count("0:cResourceManager m_files.size() = 1, tree"), 1);
  EXPECT_EQ(GetResourceManager()->GetFileCount(), 1u);

  // Subfolders first (".svn" skipped), then the files in byte order.
  cResourceFile* tree = GetResourceManager()->GetFile("tree");
  EXPECT_EQ(Names(tree), (std::vector<std::string>{"xml:tex", "xml:tex", "data:thing", "probe:p1",
                                                   "probe:p2", "data:noext", "data:plain"}));
  EXPECT_EQ(LogCapture::Count("1:Duplicated:             xml  \"tex\""), 1);
  // The duplicate is the sole warning; mounting the folder again and the unnamed element raise
  // none.
  EXPECT_EQ(LogCapture::Problems(), 1) << LogCapture::All();

  // The file of the folder itself was registered last and wins.
  cResourceXml* tex = cXmlResourceCache::Find("tex");
  ASSERT_NE(tex, nullptr);
  EXPECT_NE(tex->GetRoot().FindAttribute("top"), nullptr);
  EXPECT_EQ(tex->Release(), 0);

  // Described resources load from their element at the first reference.
  auto* p1 = static_cast<Probe*>(GetResourceManager()->FindSound("p1"));
  // `Probe` registers itself among the sounds, so that lookup finds it.
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->fromXml, "7");
  EXPECT_EQ(p1->GetRefCount(), 1);
  EXPECT_EQ(p1->Release(), 0);

  auto* data = static_cast<cResourceData*>(tree->GetResources()[2]);
  data->AddRef();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data->GetStream().GetData()), data->GetStream().GetSize()),
            "bytes");
  data->Release();
  // The object is still valid after the last `Release`, but its data is gone.
  EXPECT_EQ(data->GetStream().GetSize(), 0u);
}

TEST_F(ResourceManagerTest, DescribedResourceWhoseElementIsGoneCountsAsLoaded) {
  WriteFile("d/decl.resource", "<list><resource name=\"p\" type=\"probe\" x=\"1\"/></list>");
  GetResourceManager()->AddFile("d");
  // Replaced after mounting but before the first reference. Since nothing gets loaded below, the
  // element must be looked up again at load time and not kept from the mount.
  WriteFile("d/decl.resource", "<list/>");
  auto* p = static_cast<Probe*>(GetResourceManager()->FindSound("p"));
  ASSERT_NE(p, nullptr);
  // The reference counts although no load took place, so the caller still has to release it.
  EXPECT_EQ(p->GetRefCount(), 1);
  EXPECT_EQ(p->loads, 0);
  p->Release();
}

TEST_F(ResourceManagerTest, CreateResourceFallsBackToData) {
  cResourceManager* m = GetResourceManager();
  EXPECT_EQ(m->GetTypeByExtension("xml"), "xml");
  EXPECT_EQ(m->GetTypeByExtension("png"), "");
  for (const char* type : {"", "nosuchtype"}) {
    // The caller owns what `CreateResource` returns. The file "x" need not exist, as nothing is
    // loaded here.
    std::unique_ptr<cResource> r(m->CreateResource(type, "n", cResourceSource("x", false)));
    EXPECT_STREQ(r->TypeName(), "data");
  }
  std::unique_ptr<cResource> x(m->CreateByExtension("xml", "n", cResourceSource("x", false)));
  EXPECT_STREQ(x->TypeName(), "xml");
}

TEST_F(ResourceManagerTest, ReferenceCounts) {
  Probe probe("p", cResourceSource());
  EXPECT_EQ(probe.AddRef(), 1);
  EXPECT_EQ(probe.AddRef(), 2);
  EXPECT_EQ(probe.AddRef(), 3);
  EXPECT_EQ(probe.loads, 1);
  EXPECT_EQ(probe.Release(), 2);
  EXPECT_EQ(probe.Release(), 1);
  EXPECT_EQ(probe.Release(), 0);
  EXPECT_EQ(probe.unloads, 1);
  // One release too many stays at 0 and does not unload again.
  EXPECT_EQ(probe.Release(), 0);
  EXPECT_EQ(probe.unloads, 1);
  EXPECT_EQ(cResourceManager::ReleaseResource(nullptr), -1);

  probe.AddRef();
  // The probe is a local object and so outlives the manager. From here on a release reports -1 and
  // leaves the count at 1.
  SingletoneBase::DestroyAll();
  EXPECT_EQ(cResourceManager::ReleaseResource(&probe), -1);
  EXPECT_EQ(probe.Release(), -1);
  EXPECT_FALSE(cResourceManager::IsAlive());
  EXPECT_EQ(probe.GetRefCount(), 1);
}

TEST_F(ResourceManagerTest, ConcurrentReferencesStayBalanced) {
  Probe probe("p", cResourceSource());
  std::atomic<int> unloadedInUse{0};
  std::vector<std::thread> threads;
  // Few threads and very short holds make the count keep passing through 0, so loads and unloads
  // often meet.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        probe.AddRef();
        // Must hold for each thread with a reference, including one whose `AddRef` arrives while
        // another thread is still loading.
        if (probe.loaded.load() != 1) ++unloadedInUse;
        probe.Release();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(probe.GetRefCount(), 0);
  // How many loads happen depends on the timing, so just their balance can be checked.
  EXPECT_EQ(probe.loads.load(), probe.unloads.load());
  EXPECT_EQ(probe.errors.load(), 0);
  EXPECT_EQ(unloadedInUse.load(), 0);
}

TEST_F(ResourceManagerTest, TypedLookupsAndReferenceHolder) {
  for (auto find : {&cResourceManager::FindShader, &cResourceManager::FindSound,
                    &cResourceManager::FindScene, &cResourceManager::FindEmitter}) {
    // These lookups run before this test has mounted anything, and must cope with an unknown and
    // an empty name.
    EXPECT_EQ(find("anything"), nullptr);
    EXPECT_EQ(find(""), nullptr);
  }
  WriteFile("snd/Click.probe", "");
  GetResourceManager()->AddFile("snd");
  auto* click = static_cast<Probe*>(Only("snd"));
  ASSERT_NE(click, nullptr);

  using cProbeRef = cResourceRef<Probe, &GetSoundRegistry>;
  {
    // The inner scope matters: the holders release what they hold when it ends, which the checks
    // after it rely on.
    cProbeRef ref;
    EXPECT_TRUE(ref.SetByName("click"));
    EXPECT_EQ(ref.Get(), click);
    EXPECT_EQ(click->GetRefCount(), 1);
    EXPECT_TRUE(ref.SetByNameC("click"));  // the same name never unloads
    EXPECT_EQ(click->GetRefCount(), 1);
    EXPECT_EQ(click->unloads, 0);
    // The copy takes a reference of its own, so the count goes from 1 to 2.
    cProbeRef copy = ref;
    EXPECT_EQ(click->GetRefCount(), 2);
    // A failed lookup leaves the holder empty and gives up what it held, which brings the count
    // back to 1.
    EXPECT_FALSE(copy.SetByName("missing"));
    EXPECT_FALSE(copy);
    EXPECT_EQ(click->GetRefCount(), 1);
  }
  EXPECT_EQ(click->GetRefCount(), 0);
  EXPECT_EQ(click->unloads, 1);
}

TEST_F(ResourceManagerTest, XmlResourceRef) {
  WriteFile("cfg/logic_settings.xml", "<logicsettings version=\"3\"><hardcode name=\"a\"/></logicsettings>");
  GetResourceManager()->AddFile("cfg");
  EXPECT_EQ(cXmlResourceCache::Find(""), nullptr);
  // This reference is held outside the holder, so the counts below are one higher than the
  // holder's share and the document stays loaded throughout.
  cResourceXml* doc = cXmlResourceCache::Find("logic_settings");
  ASSERT_NE(doc, nullptr);
  {
    cXmlResourceRef ref;
    ref.Load("logic_settings");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->GetRoot().GetName(), "logicsettings");
    EXPECT_EQ(doc->GetRefCount(), 2);
    // Assigning the name it already holds leaves the count at 2.
    ref.Assign(std::string("logic_settings"));
    EXPECT_EQ(doc->GetRefCount(), 2);
    ref.Load("missing");
    EXPECT_FALSE(ref);
    EXPECT_EQ(doc->GetRefCount(), 1);
  }
  EXPECT_EQ(doc->Release(), 0);
  // Unloading drops the tree, while the root node can still be asked.
  EXPECT_EQ(doc->GetRoot().GetFirstChild(), nullptr);  // unloaded
}

TEST_F(ResourceManagerTest, UnmountRemovesRegistryEntriesAndTeardownClearsThem) {
  WriteFile("a/one.xml", "<a/>");
  WriteFile("b/one.xml", "<b/>");
  GetResourceManager()->AddFile("a");
  GetResourceManager()->AddFile("b");
  GetResourceManager()->RemoveFile("a");
  // Unmounting the earlier duplicate leaves the entry of the later one.
  cResourceXml* later = cXmlResourceCache::Find("one");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->GetRoot().GetName(), "b");
  later->Release();
  GetResourceManager()->RemoveFile("b");
  EXPECT_EQ(cXmlResourceCache::Find("one"), nullptr);
  // Gives the teardown in the next line a registered resource to clear away.
  GetResourceManager()->AddFile("a");
  SingletoneBase::DestroyAll();
  EXPECT_TRUE(cXmlResourceCache::Instance().empty());
  // A fresh manager mounts again without stale duplicates.
  LogCapture::Clear();
  GetResourceManager()->AddFile("b");
  EXPECT_EQ(LogCapture::Count("Duplicated"), 0);
  cResourceXml* one = cXmlResourceCache::Find("one");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetRoot().GetName(), "b");
  one->Release();
}

TEST_F(ResourceManagerTest, PacksMadeByHandTakeOneResourceOutOfADescription) {
  cResourceManager* m = GetResourceManager();
  cResourceFile* games = m->CreatePack("games");
  ASSERT_NE(games, nullptr);
  // A name that is already in use gives null, and the first pack stays mounted.
  EXPECT_EQ(m->CreatePack("games"), nullptr);
  WriteFile("list.resource",
            "<l><resource name=\"p1\" type=\"probe\"/><resource name=\"p2\" type=\"probe\" x=\"2\"/></l>");
  WriteFile("sub/blob.bin", "blob");
  // The second argument picks one described resource, so p1 is never created; an empty one, as in
  // the next call, takes the file itself.
  games->AddFolderFile("list.resource", "p2");
  games->AddFolderFile("sub/blob.bin", "");
  EXPECT_EQ(LogCapture::Count("File path ignored while loading resource from a different directory: \"sub\""), 1);
  ASSERT_EQ(games->GetResources().size(), 2u);
  EXPECT_EQ(games->GetResources()[0]->GetName(), "p2");
  EXPECT_EQ(GetResourceManager()->FindSound("p1"), nullptr);
  // The directory part was dropped: the name resolves in the working folder.
  cResourceInfo info;
  games->GetResources()[1]->GetInfo(info);
  EXPECT_EQ(info.m_name, "blob");
  // No blob.bin lies in the working folder yet, so the size is 0 and not the 4 bytes of
  // sub/blob.bin.
  EXPECT_EQ(info.m_size, 0);

  WriteFile("blob.bin", "loose");
  ASSERT_TRUE(m->SaveResourceFile(games->GetResources()[1], "copy.bin"));
  // "loose" and not "blob" shows that the data came from the working folder.
  EXPECT_EQ(restest::ReadFile("copy.bin"), "loose");
  // Missing target folders are not created; the call fails.
  EXPECT_FALSE(m->SaveResourceFile(games->GetResources()[1], "no/such/dir/copy.bin"));
  m->RemoveFile("games");
  EXPECT_EQ(m->GetFile("games"), nullptr);
}

TEST_F(ResourceManagerTest, EditorPicturesMountThroughTheEntryHook) {
  WriteFile("game/use_editor", "");
  WriteFile("resources/editor/pictures/Pic.probe", "");
  // The mount path starts with "..", so the pictures are found from inside "game", next to
  // "resources".
  std::filesystem::current_path("game");
  AddEditorPictures();
  EXPECT_NE(GetResourceManager()->GetFile("../resources/editor/pictures"), nullptr);
  // The empty file is enough, because `Probe` reads no content; its name is lowercased to "pic".
  Probe* pic = static_cast<Probe*>(GetResourceManager()->FindSound("pic"));
  ASSERT_NE(pic, nullptr);
  pic->Release();
}

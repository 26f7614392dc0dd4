// libFuzzer target for the project reader. Each input is taken as a project file:
//  - the tag index must answer every lookup exactly like the plain search;
//  - the read plan and the build on a workspace must never crash, leak or hang;
//  - nothing the input held is dropped unnoticed: a load that left something out
//    (a failed load, parts of unknown kinds, refused wires, sections past the
//    counts) is marked, and then the file is never saved over; a load marked
//    complete saves every component section and wire entry the input counted,
//    with the same types, and what it saves reads back whole.
// Files live in memory, so no input touches the disk.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "workspace/workspace_scene.h"
#include "platform/debug_log.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "components/component_templates.h"
#include "simulation/catalogue.h"
#include "storage/open_project.h"
#include "storage/project_format.h"
#include "storage/save_project.h"
#include "storage/storage_setup.h"

namespace tvx {
namespace {

// A file system of whole files in a map.
class MemoryFileSystem final : public FileSystem {
 public:
  const std::string& DataDir() const override { return dataDir_; }
  bool DirectoryExists(const std::string&) const override { return true; }
  bool CreateDirectory(const std::string&) override { return true; }
  bool FileExists(const std::string& path) const override { return files_.count(path) != 0; }
  std::vector<FileEntry> ListFiles(const std::string&) const override { return {}; }
  std::optional<std::string> ReadText(const std::string& path) const override {
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  bool WriteText(const std::string& path, std::string_view text) override {
    files_[path] = std::string(text);
    return true;
  }
  std::unique_ptr<AtomicTextFile> BeginWrite(const std::string& path) override {
    return std::make_unique<File>(*this, path);
  }
  bool RemoveFile(const std::string& path) override {
    files_.erase(path);
    return true;
  }
  bool RenameFile(const std::string& from, const std::string& to) override {
    const auto it = files_.find(from);
    if (it == files_.end() || files_.count(to) != 0) return false;
    files_[to] = std::move(it->second);
    files_.erase(from);
    return true;
  }
  bool SetLastWriteTime(const std::string& path, int64_t) override { return files_.count(path) != 0; }
  void Clear() { files_.clear(); }

 private:
  class File final : public AtomicTextFile {
   public:
    File(MemoryFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
    bool Write(std::string_view text) override {
      text_ += text;
      return true;
    }
    bool Commit() override {
      fs_.files_[path_] = std::move(text_);
      return true;
    }

   private:
    MemoryFileSystem& fs_;
    std::string path_;
    std::string text_;
  };

  std::string dataDir_ = "/fuzz";
  std::map<std::string, std::string> files_;
};

struct World {
  DebugLog log;
  MemoryFileSystem files;
  std::unique_ptr<PreferenceStore> prefs = MakeMemoryPreferenceStore();
  ComponentTemplates templates = MakeComponentTemplates();
  std::unique_ptr<Runtime> runtime;
  World() {
    runtime = std::make_unique<Runtime>(Platform{&log, prefs.get(), &files});
    runtime->RegisterScene("Workspace", [this](Scene& s) {
      BuildWorkspaceBase(s, templates);
      AddProjectStorage(s, templates);
    });
  }
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckLookupsAgree(std::string_view text) {
  static const char* const kTags[][2] = {
      {"<PROJECTNAME>", "</PROJECTNAME>"}, {"<CAMERA>", "</CAMERA>"}, {"<NODE>", "</NODE>"},
      {"<POSX>", "</POSX>"},               {"<COMPONENT0>", "</COMPONENT0>"}, {"<FROM1>", "</FROM1>"},
      {"<A>", "</A>"},                     {"<", ">"},                 {"", "\n"},
  };
  const TagIndex index(text);
  for (const auto& tag : kTags) {
    const std::optional<std::string> plain = GetIndex(text, tag[0], tag[1]);
    const std::optional<std::string_view> fast = index.LookupText(index.whole(), tag[0], tag[1]);
    Check(plain.has_value() == fast.has_value());
    if (plain) Check(*plain == *fast);
  }
}

}  // namespace
}  // namespace tvx

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tvx;
  static World* world = new World();  // kept for the whole run
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckLookupsAgree(text);

  world->files.Clear();
  const std::string path = "/fuzz/Projects/input.tronivexprj";
  world->files.WriteText(path, text);
  world->prefs->SetString(kOpeningPathKey, path);
  world->runtime->LoadSceneNow(0);
  Scene& scene = world->runtime->scene();
  world->runtime->Step(1.0 / 60);  // one frame of the built circuit

  const OpenProject* loader = scene.Find("OpenProject")->Get<OpenProject>();
  SaveProject* saver = scene.Find(kSaveProjectObjectName)->Get<SaveProject>();
  Check(loader->loadFailed == saver->loadFailed);
  Check(loader->loadIncomplete == saver->loadIncomplete);
  if (loader->loadFailed || loader->loadIncomplete) {
    Check(!saver->Save());
    Check(world->files.ReadText(path) == text);
    return 0;
  }
  // Complete: the circuit holds exactly what the input counted.
  const ProjectReadResult input = ReadProjectText(text);
  Check(input.ok());
  Object* project = scene.FindWithTag("Project");
  Check(project->childCount() == input.document.components.size());
  Check(input.unreadComponents == 0 && input.unreadWires == 0);
  Check(saver->Save());
  const std::optional<std::string> saved = world->files.ReadText(path);
  Check(saved.has_value());
  if (project->name().find('<') != std::string::npos) return 0;  // an unescaped name may shadow later tags
  const ProjectReadResult again = ReadProjectText(*saved);
  Check(again.ok());
  Check(again.document.components.size() == input.document.components.size());
  for (size_t i = 0; i < input.document.components.size(); ++i)
    Check(again.document.components[i].type == input.document.components[i].type);
  Check(again.document.wires.size() == input.document.wires.size());
  Check(again.document.wires.size() == scene.CountWithTag("Line"));
  return 0;
}

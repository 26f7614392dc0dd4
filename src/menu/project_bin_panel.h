#pragma once
// The "Recently deleted" panel of the main menu: lists the bin, newest deletion
// first, and restores a file into the projects or deletes it for good.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Runtime;

class BinPanelController : public Behaviour {
 public:
  ObjRef Content;  // the scroll list content: one row per bin file
  ObjRef Empty;    // shown when the bin is empty

  void OpenPanel();
  void Close();
  // Lists the bin again.
  void Fill();
  // Moves the bin file back into the projects, never over one; a file whose name
  // is not a project's stays in the bin.
  void Restore(const std::string& fileName);
  void DeleteForGood(const std::string& fileName);

  // The bin files listed now, in row order.
  const std::vector<std::string>& listed() const { return listed_; }

 private:
  std::vector<std::string> listed_;
};

// Moves the deleted project at `binPath` back under `name` (" (restored)" added
// when that name is taken) and refreshes the lists; says so when it cannot.
void RestoreDeletedProject(Runtime& runtime, const std::string& binPath, const std::string& name,
                           const int64_t* lastWriteNs = nullptr);

}  // namespace tvx

#pragma once
// The editing commands of the workspace: copy, cut, paste, duplicate, delete and
// select all, from the keys (Ctrl+C, X, V, D, A, Delete/Backspace), the part
// menu (a long press or a right click on a part: Copy, Cut, Duplicate, Delete)
// and the Undo and Redo buttons. Each command is one step of the history.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace tvx {

class Scene;
struct ComponentTemplates;

inline constexpr const char* kEditCommandsObjectName = "EditCommands";

class EditCommands : public Behaviour {
 public:
  const ComponentTemplates* templates = nullptr;
  // How far each paste of the same parts lands from the one before (world units).
  static constexpr float kPasteStep = 2;

  // On the selection of Edit mode.
  void Copy();
  void Cut();
  void Duplicate();
  void DeleteSelection();
  void SelectAll();
  // Pastes what the clipboard holds (into Edit mode, pasted parts selected), or
  // says in a notice why it cannot.
  void Paste();

  // The part menu for `part` at a screen point; its commands act on the
  // selection when the part is in it, else on the part alone. Entries beyond
  // the four can be added (a label editor, say).
  void OpenPartMenu(Object* part, Vec2 screen);
  void ClosePartMenu();
  std::vector<std::pair<std::string, std::function<void(Object* part)>>> extraMenuEntries;
  Object* menuPart() const { return menuPart_.get(); }

  void Start() override;
  void Update() override;

 private:
  std::vector<Object*> Targets() const;
  std::string CopyText(const std::vector<Object*>& parts) const;
  bool PasteText(const std::string& text, bool underPointer);
  void RunOnMenuPart(void (EditCommands::*command)());
  void BuildMenu();

  ObjRef menu_, menuPart_;
  std::string lastPasted_;
  int pasteRun_ = 0;  // pastes of lastPasted_ in a row
};

// Adds undo/redo, selection commands and their buttons to a workspace scene.
void AddEditing(Scene& scene, const ComponentTemplates& templates);

}  // namespace tvx

#pragma once
// The workspace's word to the user about its project file: a card at the top that
// says, in plain words, when the project could not be opened fully (and that its
// file is kept as it was), when a save stored nothing and why, and when a save
// went to a copy. It offers what is safe: keep a copy of what is on the
// workspace, or close the card. The home button still leaves as before.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Scene;
class SaveProject;

class ProjectNotice : public Behaviour {
 public:
  ObjRef Card;        // the card, shown only while there is something to say
  ObjRef Title;       // its heading (UiText)
  ObjRef Message;     // its text (UiText)
  ObjRef CopyButton;  // "Keep a copy", shown only where a copy is what helps

  void Start() override;
  // Watches the saver: a save that failed or went to a copy since the last frame.
  void Update() override;

  // The card's buttons.
  void KeepACopy();
  void Close();

  // What the card shows now (for tests); empty while hidden.
  std::string shownTitle() const;
  std::string shownMessage() const;

 private:
  enum class Tone { Trouble, Info };
  void Show(Tone tone, const std::string& title, const std::string& message, bool offerCopy);
  SaveProject* Saver() const;
  void ShowProjectName();
  uint64_t seenSaves_ = 0;
  std::string autosaveFailureShown_;  // the failure of the last autosave, once shown
};

// Adds the card and its ProjectNotice to a workspace scene that has a SaveProject.
void AddProjectNotice(Scene& scene);

}  // namespace tvx

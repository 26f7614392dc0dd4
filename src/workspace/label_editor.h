#pragma once
// The small dialog that names a component: a text field holding its label, OK
// and Cancel; Enter confirms and Escape cancels. The part's menu opens it. One per
// scene, made on first use on a canvas of its own above the editor; opening it
// for another component starts over from that component's label.
//
// Objects by name: "LabelEditor" (the canvas, carrying LabelEditor), its panel
// "LabelPanel", the field "LabelField", the buttons "LabelOk" and "LabelCancel".
#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Object;
class Scene;

class LabelEditor : public Behaviour {
 public:
  ObjRef Panel;      // shown while editing
  ObjRef Field;      // carries UiText and UiTextInput
  ObjRef Component;  // the component being named

  // Called with the component right before its label changes, and right after:
  // where the edit history records the step.
  std::function<void(Object& component)> beforeChange;
  std::function<void(Object& component)> afterChange;

  void Open(Object* component);
  // Takes the field's text (trimmed) as the label and closes; a text a label
  // cannot be is refused with a notice and the dialog stays open.
  void Confirm();
  void Cancel();
  bool isOpen() const;
};

// Opens the scene's label dialog for `component` (made on first use). Returns it.
LabelEditor* OpenLabelEditor(Scene& scene, Object* component);
// The scene's label dialog, or null when none was ever opened.
LabelEditor* FindLabelEditor(const Scene& scene);

}  // namespace tvx

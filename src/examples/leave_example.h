#pragma once
// The example workspace's way home (its Home button and the back key). An example
// is never saved by leaving; so that changes made to it are not lost unnoticed,
// leaving an example whose circuit differs from what was opened first asks "Keep
// your changes to this example?": Keep a copy (stores it as "Keep a copy" does,
// then leaves; stays when nothing was stored), Discard (leaves) or Cancel (stays).
// An unchanged example, one whose changes a kept copy already holds, or one that
// was never built, leaves at once.
#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

class Scene;

class LeaveExample : public Behaviour {
 public:
  ObjRef Example;   // the object carrying OpenExample
  ObjRef Keep;      // the object carrying KeepACopy
  ObjRef Question;  // the question's panel, active while it is asked

  // Home: leaves, or asks first when the example was changed.
  void Leave();
  // The question's answers.
  void KeepAndLeave();
  void Discard();
  void Cancel();
  // The back key does what Home does; while the question is asked it cancels it.
  void Update() override;

  // Whether the circuit differs from the one the example opened with and from the
  // last copy kept of it.
  bool Changed() const;
  bool asking() const;

 private:
  void GoToMainMenu();
};

// Adds the question panel (on a canvas of its own, above the workspace) and wires
// `leave` to it, to the example and to the Keep a copy control.
void AddLeaveExampleQuestion(Scene& scene, LeaveExample& leave, Object* example, Object* keep);

}  // namespace tvx

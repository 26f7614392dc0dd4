#pragma once
// Side-by-side column cards that turn into tabs when the screen is too narrow
// for them: a row of tab buttons, one column shown at a time, stretched down to
// the bottom edge. Wide screens keep the columns exactly where they were built.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace tvx {

class Object;

class UiColumnTabs : public Behaviour {
 public:
  // The tab bar's top edge, in units below the top of the screen.
  float top = 150;
  // Adds `column` (a UiRect anchored top-left, with `list` and its content
  // inside, stretched with it) and its tab "<tabName>Tab" labelled `title`.
  void AddColumn(Object* column, Object* list, const std::string& tabName, const std::string& title);
  void Show(size_t index);
  bool tabbed() const { return tabbed_; }
  void LateUpdate() override;

 private:
  struct Column {
    ObjRef column, list, tab;
    Vec2 position, size, listSize;
  };
  Object* Bar();
  std::vector<Column> columns_;
  ObjRef bar_;
  size_t shown_ = 0;
  bool tabbed_ = false;
  Vec2 laidOutFor_{-1, -1};  // the screen, in units, last laid out for
  size_t laidOutShown_ = 0;
};

}  // namespace tvx

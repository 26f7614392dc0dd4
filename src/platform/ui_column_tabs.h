#pragma once
// Side-by-side column cards that turn into tabs when the screen is too narrow
// for them all: as many columns as fit side by side (one on a portrait phone),
// stretched down to the bottom edge, and a row of tab buttons that brings the
// others in. With two or more columns showing the tabs sit beside the title; with
// one they sit at the bottom, under the thumb. Wide screens keep the columns
// exactly where they were built. List rows always take their list's width.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace tvx {

class Object;

class UiColumnTabs : public Behaviour {
 public:
  // The columns' top edge under tabs along the bottom, in units below the top
  // of the screen; under tabs beside the title they start just below the tabs.
  float top = 150;
  // Where the tab bar starts when it sits beside the title, in units from the left.
  float barLeft = 476;
  // Adds `column` (a UiRect anchored top-left, with `list` and its content
  // inside, stretched with it) and its tab "<tabName>Tab" labelled `title`.
  void AddColumn(Object* column, Object* list, const std::string& tabName, const std::string& title);
  void Show(size_t index);
  bool tabbed() const { return tabbed_; }
  // How many columns show side by side.
  size_t showing() const { return showing_; }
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
  void StretchRows();
  bool tabbed_ = false;
  size_t showing_ = 0;
  Vec2 laidOutFor_{-1, -1};  // the screen, in units, last laid out for
  size_t laidOutShown_ = 0;
};

}  // namespace tvx

#include "platform/ui_column_tabs.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"

namespace tvx {

namespace {
constexpr float kMargin = 24;
constexpr float kTabHeight = 72;
constexpr float kTabGap = 8;
constexpr Color kTabColor{0.20f, 0.22f, 0.27f, 1};
constexpr Color kShownTabColor{0.23f, 0.47f, 0.92f, 1};

// The list and the content it scrolls share one size.
void FitList(Object* list, Vec2 size) {
  if (UiRect* r = list->Get<UiRect>()) r->size = size;
  for (Object* child : list->children())
    if (UiRect* r = child->Get<UiRect>()) r->size = size;
}
}  // namespace

Object* UiColumnTabs::Bar() {
  if (!bar_) {
    Object* bar = UiBox(scene(), "ColumnTabs", object(), {0, 1}, {0, 1}, {kMargin, -top}, {100, kTabHeight});
    bar->SetActive(false);
    bar_ = bar;
  }
  return bar_.get();
}

void UiColumnTabs::AddColumn(Object* column, Object* list, const std::string& tabName, const std::string& title) {
  const size_t index = columns_.size();
  Column c;
  c.column = column;
  c.list = list;
  if (const UiRect* r = column->Get<UiRect>()) {
    c.position = r->position;
    c.size = r->size;
  }
  if (const UiRect* r = list ? list->Get<UiRect>() : nullptr) c.listSize = r->size;
  Object* tab = MakeUiButton(Bar(), tabName + "Tab", title, {0, 0.5f}, {0, 0.5f}, {}, {100, kTabHeight}, kTabColor,
                             [ref = ObjRef(object()), index] {
                               if (Object* o = ref.get())
                                 if (auto* tabs = o->Get<UiColumnTabs>()) tabs->Show(index);
                             });
  c.tab = tab;
  columns_.push_back(c);
  laidOutFor_ = {-1, -1};
}

void UiColumnTabs::Show(size_t index) {
  if (index >= columns_.size()) return;
  shown_ = index;
  laidOutFor_ = {-1, -1};
}

void UiColumnTabs::LateUpdate() {
  const float k = UiScale(runtime());
  const float width = static_cast<float>(runtime().screenWidth()) / k;
  const float height = static_cast<float>(runtime().screenHeight()) / k;
  if (width == laidOutFor_.x && height == laidOutFor_.y && shown_ == laidOutShown_) return;
  laidOutFor_ = {width, height};
  laidOutShown_ = shown_;

  // Side by side needs the built row plus its left margin on the right.
  float needed = 0;
  for (const Column& c : columns_) needed = std::max(needed, c.position.x + c.size.x);
  if (!columns_.empty()) needed += columns_.front().position.x;
  tabbed_ = width + 1 < needed;
  Object* bar = Bar();
  bar->SetActive(tabbed_);

  const float columnWidth = std::min(columns_.empty() ? 0 : columns_.front().size.x, width - 2 * kMargin);
  const float tabWidth =
      columns_.empty() ? 0 : (width - 2 * kMargin - kTabGap * static_cast<float>(columns_.size() - 1)) /
                                 static_cast<float>(columns_.size());
  if (UiRect* r = bar->Get<UiRect>()) r->size = {width - 2 * kMargin, kTabHeight};
  const float columnTop = top + kTabHeight + kTabGap * 2;
  for (size_t i = 0; i < columns_.size(); ++i) {
    Column& c = columns_[i];
    Object* column = c.column.get();
    if (!column) continue;
    UiRect* r = column->Get<UiRect>();
    const bool list = c.list.get() != nullptr;
    if (!tabbed_) {
      column->SetActive(true);
      if (r) {
        r->position = c.position;
        r->size = c.size;
      }
      if (list) FitList(c.list.get(), c.listSize);
      continue;
    }
    column->SetActive(i == shown_);
    const float h = std::max(kTabHeight * 3, height - columnTop - kMargin);
    if (r) {
      r->position = {(width - columnWidth) / 2, -columnTop};
      r->size = {columnWidth, h};
    }
    if (list) FitList(c.list.get(), {std::min(c.listSize.x, columnWidth - 16), std::max(kTabHeight, h - (c.size.y - c.listSize.y))});
    if (Object* tab = c.tab.get()) {
      if (UiRect* t = tab->Get<UiRect>()) {
        t->position = {static_cast<float>(i) * (tabWidth + kTabGap), 0};
        t->size = {tabWidth, kTabHeight};
      }
      if (auto* b = tab->Get<UiButton>()) b->color = i == shown_ ? kShownTabColor : kTabColor;
    }
  }
}

}  // namespace tvx

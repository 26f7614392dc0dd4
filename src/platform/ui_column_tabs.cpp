#include "platform/ui_column_tabs.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_fit.h"

namespace tvx {

namespace {
constexpr float kMargin = 24;
constexpr float kTabHeight = 72;
constexpr float kTabGap = 8;
// The narrowest a column may get before one fewer shows.
constexpr float kMinColumnWidth = 440;
// A tab bar beside the title: level with it.
constexpr float kTitleBarTop = 36;
// Tabbed columns and a tab bar along the bottom stay above the version line and
// the page's own buttons in the bottom corners, and a bar below where a notice shows.
constexpr float kBottomClearance = 72;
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

void UiColumnTabs::StretchRows() {
  for (const Column& c : columns_)
    if (Object* list = c.list.get())
      for (Object* content : list->children()) UiStretchRowsOf(content);
}

void UiColumnTabs::LateUpdate() {
  StretchRows();  // rows come and go with the lists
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
  tabbed_ = width + 1 < needed && columns_.size() > 1;
  const size_t n = columns_.size();
  showing_ = n;
  if (tabbed_) {
    const float fit = std::floor((width - 2 * kMargin + kTabGap) / (kMinColumnWidth + kTabGap));
    showing_ = static_cast<size_t>(std::clamp(fit, 1.0f, static_cast<float>(n - 1)));
  }
  Object* bar = Bar();
  bar->SetActive(tabbed_);

  // Tabs beside the title where columns sit side by side, else along the bottom.
  const bool atBottom = showing_ == 1;
  const float barX = atBottom ? kMargin : std::min(barLeft, width / 2);
  const float barWidth = width - barX - kMargin;
  const float barTop = atBottom ? height - kBottomClearance - kTabHeight : kTitleBarTop;
  if (UiRect* r = bar->Get<UiRect>()) {
    r->position = {barX, -barTop};
    r->size = {barWidth, kTabHeight};
  }
  const float tabWidth = n == 0 ? 0 : (barWidth - kTabGap * static_cast<float>(n - 1)) / static_cast<float>(n);
  // Beside the title the bar leaves the room under it to the columns; the
  // bottom strip stays free either way.
  const float columnTop = atBottom ? top : std::min(top, kTitleBarTop + kTabHeight + kTabGap * 2);
  const float columnBottom = atBottom ? barTop - kTabGap * 2 : height - kBottomClearance;
  const float h = std::max(kTabHeight * 3, columnBottom - columnTop);
  const float shownCount = static_cast<float>(showing_);
  const float columnWidth = n == 0 ? 0
                                   : std::min(columns_.front().size.x,
                                              (width - 2 * kMargin - kTabGap * (shownCount - 1)) / shownCount);
  const float rowLeft = (width - (columnWidth * shownCount + kTabGap * (shownCount - 1))) / 2;
  // The columns shown: the chosen one and those after it (before it at the end).
  const size_t first = std::min(shown_, n - showing_);
  for (size_t i = 0; i < n; ++i) {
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
    const bool shows = i >= first && i < first + showing_;
    column->SetActive(shows);
    if (r) {
      r->position = {rowLeft + static_cast<float>(i - std::min(i, first)) * (columnWidth + kTabGap), -columnTop};
      r->size = {columnWidth, h};
    }
    if (list)
      FitList(c.list.get(), {std::min(c.listSize.x, columnWidth - (c.size.x - c.listSize.x)),
                             std::max(kTabHeight, h - (c.size.y - c.listSize.y))});
    if (Object* tab = c.tab.get()) {
      if (UiRect* t = tab->Get<UiRect>()) {
        t->position = {static_cast<float>(i) * (tabWidth + kTabGap), 0};
        UiResize(tab, {tabWidth, kTabHeight});
      }
      if (auto* b = tab->Get<UiButton>()) b->color = shows ? kShownTabColor : kTabColor;
    }
  }
  StretchRows();
}

}  // namespace tvx

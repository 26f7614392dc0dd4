#pragma once
// Record fields that per-frame code reads for every pin and wire (a pin's status
// words, its margins, the wire lists of a pin hole, a wire's target) are Watched:
// each write to one counts in WatchedEdits, and so does every destruction of an
// object. A reader that remembers the count when it last looked knows, while the
// count is the same, that nothing it read can have changed, and can skip reading
// it again: in a running circuit these fields change only when the user wires,
// removes or switches modes, while the frame reads them for every pin.
//
// A Watched<T> reads like a const T (conversion, comparison, the usual read-only
// list and handle operations); it changes by assignment, or through Edit() for
// changes in place, which counts as a write whether or not it changes anything.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tvx {

struct WatchedEdits {
  static inline uint64_t count = 0;
  // The count after the last write made outside every TouchScope (and not an
  // object's destruction): a reader that looked at a later count knows that every
  // write since named, in TouchedObjects, the objects whose records it changed.
  static inline uint64_t blindAt = 0;
  static inline int scopes = 0;  // TouchScopes alive
  static void Note() {
    ++count;
    if (scopes == 0) blindAt = count;
  }
  // A write whose object is noted in TouchedObjects by the caller.
  static void NoteNamed() { ++count; }
};

// Beside the count, which objects an edit touched: every object placed (moved,
// scaled, reparented), relabelled, marked for destruction or destroyed is noted here, so that a reader
// which remembers `total` can later ask for just the objects touched since and
// re-read those instead of everything. The list is bounded: once it holds
// kLimit objects it starts again empty, and a reader whose mark is older than
// that is told "everything" (Since returns false). A destroyed object's address
// is noted before it is freed: readers compare noted addresses, never follow them.
enum class TouchedAs : uint8_t {
  kPlaced = 0,   // moved, scaled or reparented
  kWritten = 1,  // records written (a label, or watched fields in a TouchScope)
  kGone = 2,     // marked for destruction: the address is not to be followed
  kFreed = 3,    // destroyed: what is made after at its address is another object
};

struct TouchedObjects {
  static constexpr size_t kLimit = 1u << 14;
  static inline uint64_t total = 0;       // objects noted, ever
  static inline uint64_t listedFrom = 0;  // the number of the first one `list` holds
  static inline std::vector<uintptr_t> list;  // address | TouchedAs (objects are aligned)
  static void Note(const void* object, TouchedAs how = TouchedAs::kPlaced) {
    if (list.size() == kLimit) {
      list.clear();
      listedFrom = total;
    }
    list.push_back(reinterpret_cast<uintptr_t>(object) | static_cast<uintptr_t>(how));
    ++total;
  }
  // Every reader's mark is told "everything" from here (objects went unnoted).
  static void Forget() {
    list.clear();
    listedFrom = total;
  }
  // Calls `each(object, how)` for every object noted since `mark` (an earlier
  // `total`), oldest first, repeats included; false, calling nothing, when some
  // are no longer listed.
  template <class Fn>
  static bool Since(uint64_t mark, Fn&& each) {
    if (mark < listedFrom || mark > total) return false;
    for (size_t i = static_cast<size_t>(mark - listedFrom); i < list.size(); ++i)
      each(reinterpret_cast<const void*>(list[i] & ~uintptr_t{3}), static_cast<TouchedAs>(list[i] & 3));
    return true;
  }
};

// While one lives, watched writes are taken to change the records of the objects
// it names (and of no others that a sleeping behaviour reads; see
// Behaviour::SleepUntilChange): the wiring code names the pin holes an edit
// wires or unwires, so that only their pictures are chosen again.
class TouchScope {
 public:
  TouchScope(std::initializer_list<const void*> objects) {
    for (const void* o : objects)
      if (o != nullptr) TouchedObjects::Note(o, TouchedAs::kWritten);
    ++WatchedEdits::scopes;
  }
  ~TouchScope() { --WatchedEdits::scopes; }
  TouchScope(const TouchScope&) = delete;
  TouchScope& operator=(const TouchScope&) = delete;
};

// A field may count its writes elsewhere: `Edits` is the tally, a class with a
// Note() (static, or per field when the field chooses its tally; see drawing.h).
// Sprite ids, which lamps and switches change as a circuit runs, count apart so
// that they do not disturb readers of the wiring records.
template <class T, class Edits = WatchedEdits>
class Watched : private Edits {
 public:
  Watched() = default;
  template <class U, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                              !std::is_same_v<std::decay_t<U>, Watched>>>
  Watched(U&& v) : value_(std::forward<U>(v)) {}  // NOLINT: initialised like the plain field
  Watched(const Watched&) = default;
  Watched(Watched&&) = default;

  Watched& operator=(const Watched& other) {
    value_ = other.value_;
    tally().Note();
    return *this;
  }
  Watched& operator=(Watched&& other) {
    value_ = std::move(other.value_);
    tally().Note();
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_assignable_v<T&, U&&> &&
                                              !std::is_same_v<std::decay_t<U>, Watched>>>
  Watched& operator=(U&& v) {
    value_ = std::forward<U>(v);
    tally().Note();
    return *this;
  }

  operator const T&() const { return value_; }  // NOLINT: reads as the plain field
  // A watched text also reads as a string_view (one conversion, as the plain field).
  template <class V = T, class = std::enable_if_t<std::is_convertible_v<const V&, std::string_view>>>
  operator std::string_view() const {  // NOLINT
    return value_;
  }
  // A text held shared (SharedText) reads as the std::string it points at.
  template <class V = T, class = std::enable_if_t<!std::is_same_v<V, std::string> &&
                                                  std::is_convertible_v<const V&, const std::string&>>>
  operator const std::string&() const {  // NOLINT
    return value_;
  }
  const T& value() const { return value_; }
  const T* operator->() const { return &value_; }
  Edits& tally() { return *this; }
  // In-place change (a list's push_back or erase): counted as a write.
  T& Edit() {
    tally().Note();
    return value_;
  }

  // Read-only list and text operations, for the fields that are lists or texts.
  template <class V = T>
  auto size() const -> decltype(std::declval<const V&>().size()) {
    return value_.size();
  }
  template <class V = T>
  auto empty() const -> decltype(std::declval<const V&>().empty()) {
    return value_.empty();
  }
  template <class V = T>
  auto begin() const -> decltype(std::declval<const V&>().begin()) {
    return value_.begin();
  }
  template <class V = T>
  auto end() const -> decltype(std::declval<const V&>().end()) {
    return value_.end();
  }
  template <class V = T>
  auto operator[](size_t i) const -> decltype(std::declval<const V&>()[i]) {
    return value_[i];
  }
  template <class V = T>
  auto data() const -> decltype(std::declval<const V&>().data()) {
    return value_.data();
  }
  template <class V = T>
  auto front() const -> decltype(std::declval<const V&>().front()) {
    return value_.front();
  }
  template <class V = T>
  auto back() const -> decltype(std::declval<const V&>().back()) {
    return value_.back();
  }
  // Handle operations, for fields that are object handles.
  template <class V = T>
  auto get() const -> decltype(std::declval<const V&>().get()) {
    return value_.get();
  }
  template <class V = T>
  auto IsNull() const -> decltype(std::declval<const V&>().IsNull()) {
    return value_.IsNull();
  }
  template <class V = T, class = decltype(static_cast<bool>(std::declval<const V&>()))>
  explicit operator bool() const {
    return static_cast<bool>(value_);
  }

  friend bool operator==(const Watched& a, const Watched& b) { return a.value_ == b.value_; }
  template <class U, class = std::enable_if_t<!std::is_same_v<std::decay_t<U>, Watched>>>
  friend auto operator==(const Watched& a, const U& b) -> decltype(std::declval<const T&>() == b) {
    return a.value_ == b;
  }
  template <class U, class = std::enable_if_t<!std::is_same_v<std::decay_t<U>, Watched>>>
  friend auto operator+(const Watched& a, const U& b) -> decltype(std::declval<const T&>() + b) {
    return a.value_ + b;
  }
  template <class U, class = std::enable_if_t<!std::is_same_v<std::decay_t<U>, Watched>>>
  friend auto operator+(const U& a, const Watched& b) -> decltype(a + std::declval<const T&>()) {
    return a + b.value_;
  }
  template <class V = T>
  friend auto operator<<(std::ostream& os, const Watched& w) -> decltype(os << std::declval<const V&>()) {
    return os << w.value_;
  }

 private:
  T value_{};
};

}  // namespace tvx

#pragma once
// The browser's back button as the app's back key. While the back key has work
// to do (a project or example is open, or a panel it closes is shown), the page
// keeps one history entry of its own on top; the back button takes that entry and
// the app gets the back key. With nothing to go back to (the main menu with
// nothing open) there is no such entry, so the back button leaves the page.
namespace tvx {

class Runtime;

// Whether the back key would go back in the app rather than end it.
bool BackKeyHasWork(const Runtime& runtime);

// After each frame: adds or takes away the page's history entry to follow
// BackKeyHasWork.
void SyncWebHistory(const Runtime& runtime);

}  // namespace tvx

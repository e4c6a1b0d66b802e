#pragma once
// What the game asks of the page it runs in (the browser build only; the page's side is in
// pre.js): copying saved files into the browser's storage after each durable save, and the safe
// area the page measures from CSS env(safe-area-inset-*).

namespace jw::platform {

class WebPage {
public:
    // Asks the page to copy the data folder into IndexedDB. Cheap to call often: the page runs
    // one copy at a time and one more after it when asked meanwhile.
    static void PersistData();
    // Takes the safe-area insets the page measured last (CSS pixels) into the screen's device safe
    // area, in drawable pixels. Called once a frame, so rotation and resizing are followed.
    static void UpdateSafeArea();
    // The screen's size and safe area as the canvas will have them, for the first scene to lay
    // itself out in before the window exists.
    static void SizeScreenToPage();
};

}  // namespace jw::platform

#pragma once
// The calculator window as assistive technology sees it: the window is an application window
// (a frame) and the operator list is named by its accessible name with the chosen entry as its
// value. Installed once, before the first window is built; nothing of it runs until assistive
// technology asks the toolkit for the window's accessible objects.

namespace zendrel {

// Installs the window's accessible interfaces with the toolkit. Calling it again does nothing.
void installAccessibility();

}  // namespace zendrel

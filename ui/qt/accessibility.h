#pragma once
// The calculator window as assistive technology sees it, made for what a screen reader reads:
// - the window is an application window (a frame);
// - the operator list is named by its accessible name, gives the chosen entry as its value and
//   as the text of its field, and makes that entry its current item on every change;
// - an edit box gives its whole text as one run of text attributes, so that a reader that
//   splits a line by runs reads the line whole;
// - a text that the program writes into a box (a result) is announced once per writing, even
//   when it equals the old text and wherever the focus is.
// Installed once before the first window is built. While no assistive technology listens,
// nothing is announced and no notice is made.

class QWidget;

namespace zendrel {

// Installs the window's accessible interfaces with the toolkit. Calling it again does nothing.
void installAccessibility();

// Announces the text that the program has just written into the edit box `box`.
void announceWrittenText(QWidget& box);

}  // namespace zendrel

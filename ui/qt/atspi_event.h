#pragma once
// An AT-SPI event that the toolkit's own bridge to the accessibility bus cannot send (Qt 6.4
// drops QAccessible::ActiveDescendantChanged and offers no Selection interface), sent on that
// bridge's connection so that it comes from this application's accessible objects and names
// them by the bridge's object paths. Nothing is sent, and false returned, while the bridge has
// no connection: no assistive technology is listening.

class QAccessibleInterface;

namespace zendrel {

// "object:active-descendant-changed" of `source`, whose current item is now `descendant`.
// Both must be known to the toolkit (made by QAccessible::queryAccessibleInterface or by a
// parent's child()).
bool sendActiveDescendantChanged(QAccessibleInterface& source, QAccessibleInterface& descendant);

}  // namespace zendrel

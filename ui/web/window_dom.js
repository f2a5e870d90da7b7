// The calculator window in the DOM: the frame with its caption and close button, the browser's
// own controls at the places the window description gives, and a live region that speaks each
// new result. It decides nothing: the WebAssembly window (ui/web/main_window.cpp) makes and
// reads the elements through these functions, and every key-down, click, activation change and
// close request goes back to it.

const EDIT_BOX = 0;
const LABEL = 1;
const BUTTON = 2;
const LIST = 3;

// `window` and `document` of the page; `module` the instantiated module, whose entry points
// get the events (set by connect once the module exists).
export function createWindowDom(page, document) {
  let module = null;
  let frame = null;
  let client = null;
  let announcer = null;
  const controls = [];

  function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    parent.appendChild(made);
    return made;
  }

  // Every key-down meant for the window or a control goes to the window's pre-handling first;
  // a key it consumes never reaches the control.
  function keyDown(event) {
    const instance = module; // the window may close while the key is handled
    if (!instance) return;
    // A key that an input method is composing with is that input method's.
    const composing = event.isComposing || event.keyCode === 229;
    // The key's code (ASCII letters and digits), zero-terminated in the module's memory.
    const code = instance._malloc(event.code.length + 1);
    for (let i = 0; i < event.code.length; i++) {
      instance.HEAPU8[code + i] = event.code.charCodeAt(i);
    }
    instance.HEAPU8[code + event.code.length] = 0;
    const consumed = instance._zendrel_key_down(code, composing, event.ctrlKey, event.shiftKey,
      event.altKey);
    instance._free(code);
    if (consumed) event.preventDefault();
  }

  return {
    connect(instance) {
      module = instance;
    },

    // The page has no scroll bars, so the window's size is the viewport's; reading it needs
    // no layout of the page.
    viewportWidth() {
      return page.innerWidth;
    },

    viewportHeight() {
      return page.innerHeight;
    },

    createWindow(title, left, top, outerWidth, outerHeight) {
      frame = element('div', 'window', document.body);
      frame.hidden = true;
      // A landmark named by the caption, as a window is named by its title.
      frame.setAttribute('role', 'region');
      frame.setAttribute('aria-labelledby', 'window-title');
      frame.style.left = `${left}px`;
      frame.style.top = `${top}px`;
      frame.style.width = `${outerWidth}px`;
      frame.style.height = `${outerHeight}px`;
      const caption = element('div', 'caption', frame);
      element('span', 'caption-icon', caption);
      const titleText = element('span', 'caption-title', caption);
      titleText.id = 'window-title';
      titleText.textContent = title;
      const close = element('button', 'caption-close', caption);
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', '关闭');
      close.addEventListener('click', () => module && module._zendrel_close_requested());
      client = element('div', 'client', frame);
      announcer = element('div', 'announcer', frame);
      announcer.setAttribute('role', 'status');
      announcer.setAttribute('aria-live', 'polite');
      // Seen before the focused control, and also when no control has the focus.
      document.addEventListener('keydown', keyDown, { capture: true });
    },

    createControl(index, kind, name, left, top, width, height, text, accessibleName,
      accessibleDescription) {
      let control;
      if (kind === EDIT_BOX) {
        control = element('input', 'edit', client);
        control.type = 'text';
        control.autocomplete = 'off';
        control.spellcheck = false;
      } else if (kind === LABEL) {
        control = element('div', 'label', client);
        control.textContent = text;
      } else if (kind === BUTTON) {
        control = element('button', 'button', client);
        control.type = 'button';
        control.textContent = text;
        control.addEventListener('click', () => module && module._zendrel_clicked(index));
        // A push button that is not a dialog's default button is clicked by Space alone.
        control.addEventListener('keydown', (event) => {
          if (event.key === 'Enter') event.preventDefault();
        });
      } else {
        control = element('select', 'list', client);
      }
      control.hidden = true;
      control.dataset.name = name;
      control.style.left = `${left}px`;
      control.style.top = `${top}px`;
      control.style.width = `${width}px`;
      // A drop-down list's closed field keeps the browser's height for the font.
      if (kind !== LIST) control.style.height = `${height}px`;
      control.setAttribute('aria-label', accessibleName);
      if (accessibleDescription) control.setAttribute('aria-description', accessibleDescription);
      // The window's pre-handling moves the focus; the browser's own Tab order is not used.
      if (kind !== LABEL) control.tabIndex = -1;
      controls[index] = control;
    },

    addEntry(index, text) {
      element('option', '', controls[index]).textContent = text;
    },

    choose(index, entry) {
      controls[index].selectedIndex = entry;
    },

    showControl(index) {
      controls[index].hidden = false;
    },

    showWindow() {
      frame.hidden = false;
      page.addEventListener('blur', () => module && module._zendrel_activation_changed(0));
      page.addEventListener('focus', () => module && module._zendrel_activation_changed(1));
    },

    focusedControl() {
      return controls.indexOf(document.activeElement);
    },

    focus(index) {
      controls[index].focus();
    },

    chosenEntry(index) {
      return controls[index].selectedIndex;
    },

    text(index) {
      return controls[index].value;
    },

    // The result box's new text is also spoken, once.
    setText(index, text) {
      controls[index].value = text;
      announcer.textContent = text;
    },

    // Closes the page where the browser lets a script do it (an installed app's window, a tab
    // opened without history); elsewhere the page says that the calculator has been closed and
    // offers to open it again.
    closeWindow() {
      module = null;
      frame.remove();
      page.close();
      const closed = element('div', 'closed', document.body);
      closed.setAttribute('role', 'status');
      element('p', '', closed).textContent = '计算器已关闭。';
      const reopen = element('button', '', closed);
      reopen.type = 'button';
      reopen.textContent = '重新打开';
      reopen.addEventListener('click', () => page.location.reload());
      reopen.focus();
    },

    // Nothing reaches the window any more (an unrecoverable failure has ended the program).
    stop() {
      module = null;
      if (frame) frame.inert = true;
    },
  };
}

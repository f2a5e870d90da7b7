// The page's modal error box for unrecoverable failures: caption, error icon, the text and one
// OK button over a shade that keeps the page from being used. The program has ended when it
// shows; OK takes the box away and leaves the page saying that the calculator has stopped.

export function createErrorBox(document, { onShown } = {}) {
  function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    parent.appendChild(made);
    return made;
  }

  return {
    shown: false,

    show(caption, text) {
      this.shown = true;
      if (onShown) onShown();
      const shade = element('div', 'shade', document.body);
      const box = element('div', 'error-box', shade);
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      box.setAttribute('aria-labelledby', 'error-caption');
      box.setAttribute('aria-describedby', 'error-text');
      const title = element('div', 'error-caption', box);
      title.id = 'error-caption';
      title.textContent = caption;
      const content = element('div', 'error-content', box);
      element('span', 'error-icon', content);
      const message = element('div', 'error-text', content);
      message.id = 'error-text';
      message.textContent = text;
      const ok = element('button', 'error-ok', box);
      ok.type = 'button';
      ok.textContent = '确定';
      ok.addEventListener('keydown', (event) => {
        if (event.key === 'Tab') event.preventDefault(); // the focus stays in the box
      });
      ok.addEventListener('click', () => {
        shade.remove();
        for (const window of document.querySelectorAll('.window')) window.remove();
        const stopped = element('div', 'closed', document.body);
        stopped.setAttribute('role', 'status');
        element('p', '', stopped).textContent = '计算器已停止。';
      });
      ok.focus();
    },
  };
}

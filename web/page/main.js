// Starts the calculator in the page: the WebAssembly module with the window's DOM layer and the
// error box, and the service worker that keeps the site for use offline. The page carries the
// module's code inside itself, so the whole start, from the code to the window with the focus
// in its first box, runs in the task that ends the page's parsing. A module that cannot be
// compiled or started (an old browser, damaged code) is an unrecoverable failure like any
// other: the error box says so, in Chinese.
import createZendrel from './zendrel.js';
import { createWindowDom } from './window_dom.js';
import { createErrorBox } from './error_box.js';

const LOAD_FAILURE = '运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n';

const windowDom = createWindowDom(window, document);
const errorBox = createErrorBox(document, { onShown: () => windowDom.stop() });

// The module's code, base64 text at the end of the page.
function embeddedCode() {
  const base64 = document.getElementById('zendrel-wasm').textContent;
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// Compiles the code and runs the program with it. Resolves with the running module once the
// window is built and the program waits in its loop, all of which happens before this returns:
// the page's thread is not given up between the code and the window. A browser that compiles
// only small modules on the page's thread (Chromium before 2023) compiles in the background.
function run(bytes) {
  return new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      try {
        const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
        receive(instance);
        return instance.exports;
      } catch (error) {
        if (error instanceof RangeError) {
          WebAssembly.instantiate(bytes, imports).then((made) => receive(made.instance), reject);
        } else {
          reject(error);
        }
        return {};
      }
    };
    createZendrel({ windowDom, errorBox, instantiateWasm }).then(resolve, reject);
  });
}

async function start() {
  if (typeof WebAssembly !== 'object') throw new Error('no WebAssembly');
  windowDom.connect(await run(embeddedCode()));
  document.documentElement.dataset.state = 'ready';
}

start().then(() => {
  // Stored for offline use once the calculator runs, so that storing it does not slow the start.
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('service-worker.js');
  }
}, (error) => {
  // An unrecoverable failure that the program reported itself has already shown its box.
  if (errorBox.shown) return;
  console.error(error);
  errorBox.show('错误', LOAD_FAILURE);
});

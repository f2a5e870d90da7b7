// Starts the calculator in the page: the WebAssembly module with the window's DOM layer and the
// error box, and the service worker that keeps the site for use offline. A module that cannot
// be loaded or started (an old browser, a blocked or missing file) is an unrecoverable failure
// like any other: the error box says so, in Chinese.
import createZendrel from './zendrel.js';
import { createWindowDom } from './window_dom.js';
import { createErrorBox } from './error_box.js';

const LOAD_FAILURE = '运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n';

const windowDom = createWindowDom(window, document);
const errorBox = createErrorBox(document, { onShown: () => windowDom.stop() });

// The single-file page carries the module's code inside itself, as base64.
function embeddedWasm() {
  const carrier = document.getElementById('zendrel-wasm');
  if (!carrier) return undefined;
  const text = atob(carrier.textContent.trim());
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

async function start() {
  if (typeof WebAssembly !== 'object') throw new Error('no WebAssembly');
  const wasmBinary = embeddedWasm();
  // An embedded module is not looked for beside the script, whose address is then a data: URL.
  const locateFile = wasmBinary ? (name) => name : undefined;
  const started = createZendrel({ windowDom, errorBox, wasmBinary, locateFile });
  windowDom.connect(await started);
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

// Writes the single-file page: the site's index.html with its style sheet, its modules, its
// icon and the WebAssembly module inside it, so that it works opened straight from disk, with
// no server and no network. The modules become data: URLs named by an import map (main.js,
// which imports the others, stays inline); the module's code is base64 text that main.js
// hands to the module. No service worker and no manifest: there is nothing to install.
// Usage: node web/make-single-file.mjs SITE_FOLDER OUTPUT_FILE
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [site, output] = process.argv.slice(2);
const read = (name) => readFileSync(path.join(site, name));
const dataUrl = (type, bytes) => `data:${type};base64,${Buffer.from(bytes).toString('base64')}`;
const inlineScript = (text) => text.replaceAll('</script', '<\\/script');

const icon = dataUrl('image/svg+xml', read('icons/zendrel.svg'));
const style = read('style.css').toString().replaceAll('url("icons/zendrel.svg")', `url("${icon}")`);
const modules = Object.fromEntries(['zendrel.js', 'window_dom.js', 'error_box.js'].map(
  (name) => [`./${name}`, dataUrl('text/javascript', read(name))]));

let page = read('index.html').toString();
const replace = (pattern, replacement) => {
  if (!pattern.test(page)) throw new Error(`index.html has no ${pattern}`);
  page = page.replace(pattern, () => replacement);
};
replace(/<link rel="manifest"[^>]*>\n/, '');
replace(/<link rel="apple-touch-icon"[^>]*>\n/, '');
replace(/<!-- Everything the start needs[^\n]*\n(<link rel="(module)?preload"[^>]*>\n)+/, '');
replace(/<link rel="icon"[^>]*>/, `<link rel="icon" href="${icon}" type="image/svg+xml">`);
replace(/<link rel="stylesheet"[^>]*>/, `<style>\n${style}</style>`);
replace(/<script type="module" src="main.js"([^>]*)><\/script>/,
  `<script type="importmap">${JSON.stringify({ imports: modules })}</script>\n` +
  `<script type="module"$1>\n${inlineScript(read('main.js').toString())}</script>`);
replace(/<\/body>/, `<script type="application/octet-stream" id="zendrel-wasm">\n${
  read('zendrel.wasm').toString('base64')}\n</script>\n</body>`);
writeFileSync(output, page);

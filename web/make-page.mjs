// Writes the page in its two forms. The site's index.html holds its style sheet, its modules
// and the WebAssembly module's code, so that the calculator starts without a further request:
// main.js's imports ("import name from './file.js'") are replaced by the modules themselves,
// which declare those names at their top level, and the one module that results is the page's
// inline module script; the code is base64 text in a script element of its own at the end of
// the page, which main.js decodes. The single file is the same page with its icon inside it
// too and no manifest, so that it works opened straight from disk, with no server and no
// network (main.js registers the service worker only over http).
// Usage: node web/make-page.mjs SITE_PAGE SINGLE_FILE INDEX_HTML STYLE_SHEET ICON WASM
//        MAIN_MODULE IMPORTED_MODULE...
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [sitePage, singleFile, indexHtml, styleSheet, icon, wasm, mainModule, ...importedModules] =
  process.argv.slice(2);
const read = (file) => readFileSync(file, 'utf8');
const modules = new Map(importedModules.map((file) => [path.basename(file), read(file)]));

const IMPORT = /^import (?:(\w+)|\{ ([\w, ]+) \}) from '\.\/([\w.]+)';\n/gm;
const declares = (text, name) =>
  new RegExp(`^(?:export )?(?:function|var|let|const|class) ${name}\\b`, 'm').test(text);

const parts = [];
const main = read(mainModule).replace(IMPORT, (line, defaultName, names, file) => {
  const text = modules.get(file);
  if (text === undefined) throw new Error(`${mainModule} imports ${file}, which was not given`);
  if (/^import /m.test(text)) throw new Error(`${file} imports a module itself`);
  for (const name of defaultName ? [defaultName] : names.split(/, */)) {
    if (!declares(text, name)) throw new Error(`${file} declares no ${name} at its top level`);
  }
  parts.push(text);
  return '';
});
if (/^import /m.test(main)) throw new Error(`${mainModule} has an import that cannot be inlined`);
parts.push(main);

let page = read(indexHtml);
const replace = (pattern, replacement) => {
  if (!pattern.test(page)) throw new Error(`${indexHtml} has no ${pattern}`);
  page = page.replace(pattern, () => replacement);
};
// Text inside an element ends at the first "</tag", in any case; in a script, "<!--" and
// "<script" would change how the rest is read as well.
const inline = (text, tag) => {
  if (tag === 'script' && /<!--|<script/i.test(text)) {
    throw new Error('an inline script cannot hold "<!--" or "<script"');
  }
  return text.replace(new RegExp(`</(${tag})`, 'gi'), '<\\/$1');
};
replace(/<link rel="stylesheet" href="style.css">/,
  `<style>\n${inline(read(styleSheet), 'style')}</style>`);
replace(/<script type="module" src="main.js"><\/script>/,
  `<script type="module">\n${inline(parts.join('\n'), 'script')}</script>`);
replace(/<\/body>/, `<script type="application/octet-stream" id="zendrel-wasm">\n${
  readFileSync(wasm).toString('base64')}\n</script>\n</body>`);
writeFileSync(sitePage, page);

const iconUrl = `data:image/svg+xml;base64,${readFileSync(icon).toString('base64')}`;
replace(/<link rel="manifest"[^>]*>\n/, '');
replace(/<link rel="apple-touch-icon"[^>]*>\n/, '');
replace(/<link rel="icon"[^>]*>/, `<link rel="icon" href="${iconUrl}" type="image/svg+xml">`);
replace(/url\("icons\/zendrel.svg"\)/g, `url("${iconUrl}")`);
writeFileSync(singleFile, page);

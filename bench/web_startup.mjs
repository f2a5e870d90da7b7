// Start-up of the page in headless Chromium: the time from navigation to the first possible
// calculation (the page marks itself ready once its module runs the window), against the
// browser's floor, a page with the same six controls and no module. Each run starts cold, in
// a fresh browser context (no cache, no service worker); the two pages take turns, and the
// medians are compared. Prints one line per page and the ratio with its goal.
// Usage: node bench/web_startup.mjs SITE_FOLDER [RUNS]
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../tests/web/static_server.mjs';

const [site, runsText = '21'] = process.argv.slice(2);
const runs = Number(runsText);
const GOAL = 1.3;

// The site with the floor page beside it. The floor loads the style sheet as a file; the site's
// page carries the same sheet inside itself.
const folder = mkdtempSync(path.join(os.tmpdir(), 'zendrel-startup-'));
cpSync(site, folder, { recursive: true });
cpSync(new URL('web_startup_floor.html', import.meta.url), path.join(folder, 'floor.html'));
cpSync(new URL('../web/page/style.css', import.meta.url), path.join(folder, 'style.css'));
const server = await serve(folder);
const browser = await puppeteer.launch({
  browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'],
});

// Milliseconds from the start of navigation to the ready mark.
async function startUp(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((_, observer) => {
      if (document.documentElement.dataset.state === 'ready') {
        window.readyAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
  });
  await page.goto(url);
  await page.waitForFunction(() => window.readyAt !== undefined, { timeout: 20000 });
  const readyAt = await page.evaluate(() => window.readyAt);
  await context.close();
  return readyAt;
}

const median = (values) => values.toSorted((a, b) => a - b)[Math.floor(values.length / 2)];
const times = { page: [], floor: [] };
try {
  await startUp(server.url); // the browser's own first start is no page's
  for (let run = 0; run < runs; run++) {
    times.page.push(await startUp(server.url));
    times.floor.push(await startUp(`${server.url}floor.html`));
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(folder, { recursive: true });
}
const page = median(times.page);
const floor = median(times.floor);
const ratio = page / floor;
console.log(`  page:  median ${page.toFixed(1)} ms to the first possible calculation (${runs} runs)`);
console.log(`  floor: median ${floor.toFixed(1)} ms (the same controls, no module)`);
console.log(`  page / floor start-up ${ratio.toFixed(2)}x  goal <= ${GOAL}x: ${ratio <= GOAL ? 'met' : 'MISSED'}`);

// The page in real browsers, Chromium and Firefox ESR, driven through puppeteer-core: what the
// real-window tests check of the desktop windows (the calculations, the keyboard, the window's
// geometry, focus memory, closing), what a screen reader gets, the site offline through its
// service worker, the single file from disk, and a module that fails to compile.
// scripts/test-web sets ZENDREL_SITE (the site folder) and ZENDREL_SINGLE_FILE.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from './static_server.mjs';

const site = process.env.ZENDREL_SITE;
const singleFile = process.env.ZENDREL_SINGLE_FILE;
assert.ok(site && singleFile, 'run by scripts/test-web');

const BROWSERS = [
  { name: 'Chromium', browser: 'chrome', executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] },
  { name: 'Firefox ESR', browser: 'firefox', executablePath: '/usr/bin/firefox-esr', args: [] },
];

// The controls as the window description places them in the client area.
const PLACES = {
  编辑框1: [24, 24, 112, 24],
  组合框1: [152, 24, 48],  // the closed field keeps the browser's height
  编辑框2: [232, 24, 112, 24],
  标签1: [32, 88, 64, 24],
  编辑框3: [32, 144, 192, 28],
  按钮1: [280, 144, 80, 32],
};

for (const target of BROWSERS) {
  describe(target.name, () => {
    let browser;
    let server;

    before(async () => {
      browser = await puppeteer.launch({
        browser: target.browser, executablePath: target.executablePath, args: target.args,
        headless: true,
      });
      server = await serve(site);
    });

    after(async () => {
      await browser?.close();
      await server?.close();
    });

    // WebDriver BiDi (Firefox) names the main Enter key and the keypad's differently.
    const KEYS = target.browser === 'firefox'
      ? { Enter: '\uE006', NumpadEnter: '\uE007', Space: ' ' } : {};

    async function press(page, key, modifiers = []) {
      for (const modifier of modifiers) await page.keyboard.down(modifier);
      await page.keyboard.press(KEYS[key] ?? key);
      for (const modifier of modifiers.toReversed()) await page.keyboard.up(modifier);
    }

    async function open(url = server.url, viewport = { width: 800, height: 600 }) {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      page.errors = errors;
      await page.setViewport(viewport);
      await page.goto(url);
      await page.waitForSelector('html[data-state="ready"]', { timeout: 20000 });
      return page;
    }

    const focusedName = (page) => page.evaluate(() => document.activeElement?.dataset.name ?? null);
    const value = (page, name) => page.$eval(`[data-name="${name}"]`, (e) => e.value);
    const setValue = (page, name, text) =>
      page.$eval(`[data-name="${name}"]`, (e, t) => { e.value = t; }, text);
    const focus = (page, name) => page.$eval(`[data-name="${name}"]`, (e) => e.focus());

    // Types both operands and picks the operator with the arrow keys, as a user does.
    async function enterRequest(page, first, downs, second) {
      await page.keyboard.type(first);
      await press(page, 'Tab');
      for (let i = 0; i < downs; i++) await press(page, 'ArrowDown');
      await press(page, 'Tab');
      await page.keyboard.type(second);
    }

    test('the window: its size, its place in the viewport, the controls and the start state',
      async () => {
        // An odd viewport: the centring truncates.
        const page = await open(server.url, { width: 801, height: 601 });
        const frame = await page.$eval('.window', (e) => {
          const r = e.getBoundingClientRect();
          return [r.left, r.top, r.width, r.height];
        });
        assert.deepEqual(frame, [210, 175, 380, 250]);
        const placed = await page.$$eval('.client > [data-name]', (controls) => {
          const client = controls[0].parentElement.getBoundingClientRect();
          return Object.fromEntries(controls.map((c) => {
            const r = c.getBoundingClientRect();
            return [c.dataset.name, [r.left - client.left, r.top - client.top, r.width, r.height]];
          }));
        });
        for (const [name, place] of Object.entries(PLACES)) {
          assert.deepEqual(placed[name].slice(0, place.length), place, name);
        }
        const client = await page.$eval('.client', (e) => [e.clientWidth, e.clientHeight]);
        assert.ok(client[0] >= 360 && client[1] >= 176, `client area ${client}`);
        assert.deepEqual(await page.$$eval('.client > [data-name]', (cs) => cs.map((c) => c.tagName)),
          ['INPUT', 'SELECT', 'INPUT', 'DIV', 'INPUT', 'BUTTON']);
        assert.equal(await page.$eval('.caption-title', (e) => e.textContent), 'Zendrel1.0');
        assert.equal(await page.$eval('html', (e) => e.lang), 'zh-CN');
        assert.equal(await page.$eval('[data-name="标签1"]', (e) => e.textContent), '=');
        assert.equal(await focusedName(page), '编辑框1');
        assert.equal(await page.$eval('[data-name="组合框1"]', (e) => e.value), '+');
        for (const box of ['编辑框1', '编辑框2', '编辑框3']) assert.equal(await value(page, box), '');
        assert.deepEqual(page.errors, []);
        await page.close();
      });

    test('Enter in the second box, a click and Space on the button calculate', async () => {
      const page = await open();
      await enterRequest(page, '0.043', 2, '6.9');
      await press(page, 'Enter');
      assert.equal(await value(page, '编辑框3'), '0.2967');
      assert.equal(await value(page, '编辑框2'), '6.9', 'Enter leaves the box as it was');
      // The result box takes typing; the next calculation replaces all of it.
      await press(page, 'Tab');
      await page.keyboard.type('typed');
      await press(page, 'Tab');
      assert.equal(await focusedName(page), '按钮1');
      await press(page, 'Space');
      assert.equal(await value(page, '编辑框3'), '0.2967');
      await setValue(page, '编辑框1', '1e308');
      await setValue(page, '编辑框2', '10');
      await page.click('[data-name="按钮1"]');
      assert.equal(await value(page, '编辑框3'), '1.#INF');
      await page.close();
    });

    test('Enter with each modifier and the keypad\'s Enter calculate; Enter elsewhere does not',
      async () => {
        const page = await open();
        await enterRequest(page, '1e308', 2, '10');
        for (const [key, modifiers] of [['Enter', ['Control']], ['Enter', ['Shift']],
          ['Enter', ['Alt']], ['NumpadEnter', []]]) {
          await setValue(page, '编辑框3', '');
          await focus(page, '编辑框2');
          await press(page, key, modifiers);
          assert.equal(await value(page, '编辑框3'), '1.#INF', `${modifiers} ${key}`);
        }
        await setValue(page, '编辑框3', '');
        for (const name of ['编辑框1', '组合框1', '编辑框3', '按钮1']) {
          await focus(page, name);
          await press(page, 'Enter');
          assert.equal(await value(page, '编辑框3'), '', `Enter in ${name}`);
        }
        await page.close();
      });

    test('Tab goes round the five controls, Shift+Tab back; the label is never focused',
      async () => {
        const page = await open();
        const visited = [];
        for (let i = 0; i < 5; i++) {
          await press(page, 'Tab');
          visited.push(await focusedName(page));
        }
        assert.deepEqual(visited, ['组合框1', '编辑框2', '编辑框3', '按钮1', '编辑框1']);
        await press(page, 'Tab', ['Shift']);
        assert.equal(await focusedName(page), '按钮1');
        await press(page, 'Tab', ['Shift']);
        assert.equal(await focusedName(page), '编辑框3');
        await page.close();
      });

    test('full-width text typed through an input method or pasted reads as on the desktop',
      async () => {
        const page = await open();
        await focus(page, '编辑框2');
        // Composition in the second box: the keys go to the input method, the Enter that
        // commits the text included (it calculates nothing), then the text arrives in the box.
        // Chromium has a real input method to drive; Firefox gets the composition's events
        // from the page.
        if (target.browser === 'chrome') {
          const session = await page.createCDPSession();
          await session.send('Input.imeSetComposition',
            { text: '１２', selectionStart: 2, selectionEnd: 2 });
          for (const type of ['rawKeyDown', 'keyUp']) {
            await session.send('Input.dispatchKeyEvent',
              { type, windowsVirtualKeyCode: 229, key: 'Process', code: 'Enter' });
          }
          await session.send('Input.insertText', { text: '１２．５' });
        } else {
          await page.$eval('[data-name="编辑框2"]', (box) => {
            box.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
            box.dispatchEvent(new KeyboardEvent('keydown', {
              key: 'Enter', code: 'Enter', isComposing: true, bubbles: true, cancelable: true,
            }));
          });
          for (const character of '１２．５') await page.keyboard.sendCharacter(character);
          await page.$eval('[data-name="编辑框2"]', (box) =>
            box.dispatchEvent(new CompositionEvent('compositionend', { data: '１２．５' })));
        }
        assert.equal(await value(page, '编辑框2'), '１２．５');
        assert.equal(await value(page, '编辑框3'), '', 'the committing Enter calculates nothing');
        // Paste: copy the full-width text into the first box, then add a "²".
        await press(page, 'KeyA', ['Control']);
        await press(page, 'KeyC', ['Control']);
        await focus(page, '编辑框1');
        await press(page, 'KeyV', ['Control']);
        await page.keyboard.sendCharacter('²');
        assert.equal(await value(page, '编辑框1'), '１２．５²');
        await focus(page, '编辑框2');
        await press(page, 'Enter');
        // "１２．５²" reads as 12.52 through the best-fit table ("²" is "2"): 12.52 + 12.5.
        assert.equal(await value(page, '编辑框3'), '25.02');
        await page.close();
      });

    test('after another tab had the focus, it comes back to the control that had it',
      async () => {
        const page = await open();
        await press(page, 'Tab');
        await press(page, 'Tab');
        assert.equal(await focusedName(page), '编辑框2');
        const other = await browser.newPage();
        await other.bringToFront();
        await page.bringToFront();
        await other.close();
        assert.equal(await focusedName(page), '编辑框2');
        await page.keyboard.type('7');
        assert.equal(await value(page, '编辑框2'), '7');
        await page.close();
      });

    for (const how of ['Esc', 'the close button']) {
      test(`${how} closes the calculator; nothing is calculated afterwards`, async () => {
        const page = await open();
        await enterRequest(page, '1', 0, '2');
        // A tab the browser lets the page close is gone (with it, perhaps, the rest of the
        // key press); any other says so and offers to open the calculator again.
        const closed = new Promise((resolve) => page.once('close', resolve));
        const closing = how === 'Esc' ? press(page, 'Escape') : page.click('.caption-close');
        await closing.catch(async (error) => {
          await Promise.race([closed, new Promise((resolve) => setTimeout(resolve, 2000))]);
          if (!page.isClosed()) throw error;
        });
        await Promise.race([closed, page.waitForSelector('.closed').catch(() => {})]);
        if (page.isClosed()) return;
        assert.equal(await page.$('.window'), null);
        assert.match(await page.$eval('.closed', (e) => e.textContent), /计算器已关闭/);
        // An Enter that still reaches the page finds no window to calculate in.
        await page.evaluate(() => document.dispatchEvent(
          new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true })));
        assert.deepEqual(page.errors, []);
        await Promise.all([page.waitForNavigation(), page.click('.closed button')]);
        await page.waitForSelector('html[data-state="ready"]');
        assert.equal(await focusedName(page), '编辑框1');
        await page.close();
      });
    }

    test('each control has its accessible name; each new result is announced once', async () => {
      const page = await open();
      const names = {
        textbox: ['第一个数', '第二个数', '计算结果'], combobox: ['运算符'], button: ['结果'],
      };
      for (const [role, expected] of Object.entries(names)) {
        for (const name of expected) {
          assert.ok(await page.$(`aria/${name}[role="${role}"]`), `${role} "${name}"`);
        }
      }
      await page.$eval('.announcer', (region) => {
        window.announced = [];
        new MutationObserver(() => window.announced.push(region.textContent))
          .observe(region, { childList: true, characterData: true, subtree: true });
      });
      await enterRequest(page, '2', 2, '3');
      await press(page, 'Enter');
      await focus(page, '按钮1');
      await setValue(page, '编辑框1', '4');
      await press(page, 'Space');
      await new Promise((resolve) => setTimeout(resolve, 50));
      assert.deepEqual(await page.evaluate(() => window.announced), ['6', '12']);
      assert.equal(await page.$eval('.announcer', (e) => e.getAttribute('aria-live')), 'polite');
      await page.close();
    });

    test('the site works offline once it has been visited', async () => {
      const offline = await serve(site);
      const page = await open(offline.url);
      try {
        await page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) =>
              navigator.serviceWorker.addEventListener('controllerchange', resolve));
          }
        });
      } finally {
        await offline.close();
      }
      await page.reload();
      await page.waitForSelector('html[data-state="ready"]', { timeout: 20000 });
      await enterRequest(page, '0.1', 0, '0.2');
      await press(page, 'Enter');
      assert.equal(await value(page, '编辑框3'), '0.3');
      await page.close();
    });

    if (target.browser === 'chrome') {
      test('the site can be installed as an app', async () => {
        const page = await open();
        const session = await page.createCDPSession();
        const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const manifest = await session.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
        await page.close();
      });
    }

    test('the single file works opened from disk', async () => {
      const page = await open(pathToFileURL(singleFile).href);
      await enterRequest(page, '０．１', 0, '0.2');
      await press(page, 'Enter');
      assert.equal(await value(page, '编辑框3'), '0.3');
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    test('a module that cannot be compiled is reported in the error box, in Chinese', async (t) => {
      const broken = mkdtempSync(path.join(os.tmpdir(), 'zendrel-broken-'));
      t.after(() => rmSync(broken, { recursive: true }));
      cpSync(site, broken, { recursive: true });
      rmSync(path.join(broken, 'service-worker.js'));
      // The page's code cut short after its first 66 bytes.
      const index = path.join(broken, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace(
        /(<script type="application\/octet-stream" id="zendrel-wasm">\n)([^<]*)/,
        (_, start, code) => start + code.slice(0, 88)));
      const brokenServer = await serve(broken);
      t.after(() => brokenServer.close());
      const page = await browser.newPage();
      await page.goto(brokenServer.url);
      await page.waitForSelector('.shade:not([hidden]) .error-box', { timeout: 20000 });
      assert.equal(await page.$eval('.shade:not([hidden]) .error-caption', (e) => e.textContent),
        '错误');
      assert.equal(await page.$eval('.shade:not([hidden]) .error-text', (e) => e.textContent),
        '运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n');
      assert.ok(await page.$('.shade:not([hidden]) .error-icon'));
      await page.click('.shade:not([hidden]) .error-ok');
      await page.waitForSelector('.closed');
      assert.match(await page.$eval('.closed', (e) => e.textContent), /计算器已停止/);
      await page.close();
    });
  });
}

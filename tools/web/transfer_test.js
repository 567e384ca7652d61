// Moving progress in the browser build, in Debian's headless Chromium at a
// phone's size with touch: the transfer code read by the desktop game, a
// code typed into the page's hidden field, the progress file downloaded and
// opened again.
// usage: node tools/web/transfer_test.js SITE_DIR NATIVE_PAWCHAIN [SHOTS_DIR]
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

const [site, native, shots] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!site || !native) {
  console.error('usage: node tools/web/transfer_test.js SITE_DIR NATIVE_PAWCHAIN [SHOTS_DIR]');
  process.exit(2);
}

// The desktop game on a save folder of its own.
function desktop(args, input) {
  const r = spawnSync(native, args, { input: input || '' });
  return { code: r.status, out: r.stdout.toString(), err: r.stderr.toString() };
}
function desktopSave(sets) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-transfer-'));
  assert.equal(desktop(['--headless', '--save-dir', dir, '--script', '-'], sets).code, 0);
  return dir;
}
const stored = (dir) => desktop(['--headless', '--save-dir', dir, '--script', '-'], 'store\n').out;

const shown = async (page, name) => ((await g.objectInfo(page, name)) || {}).active;
const symbols = (code) => code.replace(/[\s-]/g, '');

let server;
before(async () => { server = await start(site); });
after(() => server.close());

describe('moving progress on a phone', { concurrency: 1 }, () => {
  let browser, page, profile, downloads;
  before(async () => {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-chromium-'));
    downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-downloads-'));
    browser = await launch([`--user-data-dir=${profile}`]);
    page = await g.open(browser, `${server.url}?seed=3`, g.PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await g.script(page, 'set level 37\nset rib 1200\nset gem 300\nset guidanceShown 1\nload main\ntick 1');
    await g.until(page, async () => !(await shown(page, 'fon3')), 'the intro to leave');
  });
  after(async () => {
    if (browser) await browser.close();
    for (const d of [profile, downloads]) fs.rmSync(d, { recursive: true, force: true });
  });

  it('shows a transfer code that the desktop game reads', async () => {
    await g.tap(page, 'settingsGear');
    await g.until(page, () => shown(page, 'settingsTransfer'), 'the settings panel');
    await g.tap(page, 'settingsTransfer');
    await g.until(page, () => shown(page, 'transferCodeView'), 'the transfer panel');
    const code = await g.value(page, 'text transferCode');
    assert.match(code, /^1[0-9A-HJKMNP-TV-Z]{3}( [0-9A-HJKMNP-TV-Z]{1,4})+$/);
    assert.ok(symbols(code).length <= 32, code);
    if (shots) {
      await g.settled(page);
      await page.screenshot({ path: path.join(shots, 'web-transfer.png') });
    }
    // A tap on the code copies it.
    await browser.defaultBrowserContext().overridePermissions(server.url, ['clipboard-read', 'clipboard-write']);
    await g.tap(page, 'transferCodePlate');
    await g.until(page, async () => (await g.value(page, 'text transferMessage')) === 'Code copied.', 'the copy');
    assert.equal(symbols(await page.evaluate(() => navigator.clipboard.readText())), symbols(code));
    // The code, saved as a file, moves the progress into a desktop save.
    const dir = desktopSave('tick 1\n');
    const r = desktop(['--save-dir', dir, '--import', '-'], code + '\n');
    assert.equal(r.code, 0, r.err);
    assert.match(stored(dir), /store level=37\n[^]*store rib=1200\n/);
    assert.deepEqual(page.errors, []);
  });

  it('saves the progress as a file and opens it again, refusing a damaged one', async () => {
    await g.tap(page, 'transferSaveFile');
    const file = path.join(downloads, 'pawchain-progress.txt');
    await g.until(page, () => fs.existsSync(file) && fs.readFileSync(file, 'utf8').includes('check '), 'the download');
    const text = fs.readFileSync(file, 'utf8');
    assert.match(text, /^pawchain progress 1\n/);
    assert.match(text, /\nlevel 37\n/);
    // The desktop imports the browser's file.
    const dir = desktopSave('tick 1\n');
    assert.equal(desktop(['--save-dir', dir, '--import', file]).code, 0);
    assert.match(stored(dir), /store level=37\n/);

    // A damaged file: refused, nothing changed.
    const damaged = path.join(downloads, 'damaged.txt');
    fs.writeFileSync(damaged, text.replace('level 37', 'level 99'));
    let [chooser] = await Promise.all([page.waitForFileChooser(), g.tap(page, 'transferOpenFile')]);
    await chooser.accept([damaged]);
    await g.until(page, async () => (await g.value(page, 'text transferMessage')).includes('damaged'), 'the refusal');
    assert.equal(await g.value(page, 'text tlevel'), '37');

    // A file with less progress: what would go is shown, and nothing goes on Cancel.
    const behind = path.join(downloads, 'behind.txt');
    const back = desktopSave('set level 12\n');
    assert.equal(desktop(['--save-dir', back, '--export', behind]).code, 0);
    [chooser] = await Promise.all([page.waitForFileChooser(), g.tap(page, 'transferOpenFile')]);
    await chooser.accept([behind]);
    await g.until(page, () => shown(page, 'transferConfirmView'), 'the comparison');
    assert.match(await g.value(page, 'text transferWarning'), /further on: level 37 \u2192 12, fish 1200 \u2192 100/);
    assert.equal(await g.value(page, 'text transferReplaceText'), 'REPLACE ANYWAY');
    await g.tap(page, 'transferCancel');
    await g.until(page, () => shown(page, 'transferCodeView'), 'back to the code');
    assert.equal(await g.value(page, 'text tlevel'), '37');
    assert.deepEqual(page.errors, []);
  });

  it('takes a code typed on the phone\'s keyboard, and replaces the progress only when asked', async () => {
    const from = desktopSave('set level 100\nset rib 3456\nset gem 2345\nset vip 6\n');
    const exported = desktop(['--save-dir', from, '--export', path.join(downloads, 'from.txt')]);
    const code = /transfer code: (\S+)/.exec(exported.err)[1];

    await g.tap(page, 'transferEnter');
    await g.until(page, () => shown(page, 'transferEntryView'), 'the code field');
    // The touch on the field focuses the page's hidden field: the keyboard.
    await g.tap(page, 'transferFieldPlate');
    await g.until(page, () => page.evaluate(() => document.activeElement && document.activeElement.id === 'transferField'),
      'the hidden field to take the keyboard');
    // The first group as a composing keyboard gives it (a suggestion grown
    // letter by letter, then taken), the rest key by key, one wrong.
    const cdp = await page.createCDPSession();
    const first = code.slice(0, 4).toLowerCase();
    for (let n = 1; n <= first.length; n++) {
      await cdp.send('Input.imeSetComposition', { text: first.slice(0, n), selectionStart: n, selectionEnd: n });
    }
    await cdp.send('Input.insertText', { text: first });
    await page.keyboard.type(code.toLowerCase().slice(4, -1) + 'x', { delay: 5 });
    await page.keyboard.press('Backspace');
    await page.keyboard.type(code.slice(-1));
    await g.until(page, async () => symbols(await g.value(page, 'text transferField')) === symbols(code) + '_',
      'the typed code in the field');
    if (shots) {
      await g.settled(page);
      await page.screenshot({ path: path.join(shots, 'web-transfer-entry.png') });
    }
    await page.keyboard.press('Enter');
    await g.until(page, () => shown(page, 'transferConfirmView'), 'the comparison');
    assert.equal(await g.value(page, 'text transferWarning'), '');
    assert.equal(await g.value(page, 'text tlevel'), '37', 'nothing replaced yet');
    await g.tap(page, 'transferReplace');
    await g.until(page, async () => (await g.value(page, 'text tlevel')) === '100', 'the map at level 100');
    await g.until(page, () => shown(page, 'transferDoneView'), 'the line after the import');
    assert.notEqual(await page.evaluate(() => document.activeElement && document.activeElement.id), 'transferField',
      'the keyboard put away');
    // Kept across a reload.
    await g.synced(page);
    await page.reload({ waitUntil: 'load' });
    await g.ready(page);
    assert.equal(await g.value(page, 'text tlevel'), '100');
    assert.equal(await g.value(page, 'text trib'), '3456');
    assert.deepEqual(page.errors, []);
  });
});

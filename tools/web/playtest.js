// Replays a playtest session (tools/playtest.py) in the phone browser,
// clock stopped (?manual), and takes its pictures at the marked moments.
// usage: node tools/web/playtest.js SITE_DIR PLAN_JSON
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { start } = require('./serve');
const g = require('./game_page');

(async () => {
  const [site, planFile] = process.argv.slice(2);
  const plan = JSON.parse(fs.readFileSync(planFile, 'utf8'));
  const server = await start(path.resolve(site));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pawchain-playtest-'));
  const browser = await launch([`--user-data-dir=${profile}`]);
  try {
    const page = await g.open(browser, `${server.url}?manual&seed=${plan.seed}`, g.PHONE);
    let batch = [];
    const flush = async () => {
      if (batch.length) await g.script(page, batch.join('\n'));
      batch = [];
    };
    for (const line of plan.lines) {
      if (line.startsWith('#SHOT ')) {
        await flush();
        await g.settled(page);
        await g.sleep(300);
        const name = line.slice(6) === 'defeat' ? 'web-defeat' : `web-playtest-${line.slice(6)}`;
        await page.screenshot({ path: path.join(plan.out, `${name}.png`) });
        continue;
      }
      batch.push(line);
      if (batch.length >= 400) await flush();
    }
    await flush();
    console.log('level after the session:', await g.value(page, 'field param.level'));
    if (page.errors.length) throw new Error(page.errors.join('\n'));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });

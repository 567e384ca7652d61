// Renders the home-screen icons (the game's paw) from platform/web/icons/*.svg
// into platform/web/site/*.png. Run by hand after changing the icon SVGs:
//   node tools/web/make_icons.js
'use strict';
const path = require('path');
const fs = require('fs');
const { launch } = require('./browser');

const root = path.resolve(__dirname, '../..');
// [source, output, size, opaque]: iOS shows transparent corners black, so
// its icon is a full square (iOS rounds the corners itself).
const jobs = [['icon.svg', 'icon-192.png', 192], ['icon.svg', 'icon-512.png', 512],
  ['icon-maskable.svg', 'icon-maskable-512.png', 512], ['apple-touch-icon.svg', 'apple-touch-icon.png', 180, true]];

(async () => {
  const browser = await launch();
  const page = await browser.newPage();
  for (const [src, out, size, opaque] of jobs) {
    const svg = fs.readFileSync(path.join(root, 'platform/web/icons', src), 'utf8');
    await page.setViewport({ width: size, height: size, deviceScaleFactor: 1 });
    await page.setContent(`<body style="margin:0;background:transparent"><img width="${size}" height="${size}"
      src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}"></body>`);
    await page.waitForFunction(() => document.images[0].complete);
    await page.screenshot({ path: path.join(root, 'platform/web/site', out), omitBackground: !opaque,
      clip: { x: 0, y: 0, width: size, height: size } });
  }
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });

// Debian's Chromium, headless, driven by puppeteer-core (which never
// downloads a browser). WebGL runs on SwiftShader through ANGLE.
'use strict';
const puppeteer = require('puppeteer-core');
const fs = require('fs');

const CHROMIUM = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => fs.existsSync(p));

async function launch(extraArgs = []) {
  if (!CHROMIUM) throw new Error('Chromium is not installed (apt-get install chromium)');
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--autoplay-policy=user-gesture-required', ...extraArgs];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, protocolTimeout: 120000 });
}

// Debian's Firefox ESR through WebDriver BiDi. Headless Firefox has no WebGL
// on these machines, so it runs in a window: DISPLAY must be set (the test
// command's private Xvfb).
const FIREFOX = ['/usr/bin/firefox-esr', '/usr/lib/firefox-esr/firefox-esr'].find((p) => fs.existsSync(p));

async function launchFirefox() {
  if (!FIREFOX) throw new Error('Firefox is not installed (apt-get install firefox-esr)');
  if (!process.env.DISPLAY) throw new Error('Firefox needs a display (DISPLAY is not set)');
  return puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: false, protocolTimeout: 120000,
    env: { ...process.env } });
}

module.exports = { launch, launchFirefox };

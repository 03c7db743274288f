// Plays the web build in headless Chromium on a phone-shaped page (390x844 CSS pixels, touch,
// device scale 3), served from 127.0.0.1:
//   1. the autoplay bot (switched on by the URL) plays the level to success;
//   2. synthetic touch holds play it to success (no bot), and the touches must have caught runaways;
//   3. the save store survived the reloads (progress counted up); a hidden tab pauses the game;
//      a broken stored save is moved aside as on desktop while the game still starts.
// Each run's report is read from the page. Prints frame rate, time to first frame and the
// download size; writes screenshots to build/web/test/. Exits non-zero on any failure.
import { createServer } from 'node:http';
import { readFile, mkdir, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');
const site = path.join(root, 'build/web');
const shots = path.join(site, 'test');
const runTimeoutMs = Number(process.env.CUFF_WEB_RUN_TIMEOUT || 300) * 1000;
const files = ['index.html', 'cuffchase.js', 'cuffchase.wasm', 'cuffchase.data'];
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// A static server for build/web only: no directory listing, nothing outside it.
function serve() {
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    if (!files.includes(name)) { res.writeHead(404).end(); return; }
    try {
      const body = await readFile(path.join(site, name));
      res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' }).end(body);
    } catch { res.writeHead(404).end(); }
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Waits for the page's run to end; returns what the page knows of it.
async function runToEnd(page, label, during, beforeTouch) {
  const started = Date.now();
  await page.waitForFunction(() => window.cuff && window.cuff.frames > 0, { timeout: 120000 });
  const audioBefore = beforeTouch ? await beforeTouch() : null;
  const stopTouching = during ? during(page) : null;
  await page.waitForFunction(() => window.cuff.exitCode !== null, { timeout: runTimeoutMs, polling: 500 });
  if (stopTouching) await stopTouching();
  const state = await page.evaluate(() => ({
    exitCode: window.cuff.exitCode, report: window.cuff.report, frames: window.cuff.frames,
    firstFrameMs: window.cuff.firstFrameMs, now: performance.now(), log: window.cuff.log.slice(-40) }));
  state.wallSeconds = (Date.now() - started) / 1000;
  state.audioBefore = audioBefore;
  state.audioAfter = await page.evaluate(() => Module.audioContext ? Module.audioContext.state : null);
  await page.screenshot({ path: path.join(shots, `${label}.png`) });
  return state;
}

function summary(label, s) {
  const playMs = s.now - s.firstFrameMs;
  const fps = s.frames / (playMs / 1000);
  console.log(`${label}: exit ${s.exitCode}, ${s.frames} frames in ${(playMs / 1000).toFixed(1)} s ` +
              `(${fps.toFixed(1)} fps), first frame ${(s.firstFrameMs / 1000).toFixed(2)} s after navigation, ` +
              `report: ${s.report ? `${s.report.result}, caught ${s.report.caught}/${s.report.enemies_total}, ` +
              `game ${Number(s.report.game_seconds).toFixed(1)} s` : 'none'}`);
  const bad = s.log.filter(l => /error|Renderer:|shader|abort/i.test(l));
  if (bad.length) console.log(`${label}: log lines worth a look:\n  ${bad.join('\n  ')}`);
  return bad;
}

// Holds the finger down ~1.2 s, lifts ~0.4 s, again and again, at the middle of the screen.
function touchHolds(page) {
  let stop = false;
  const cdp = page.target().createCDPSession();
  const loop = (async () => {
    const client = await cdp;
    const point = [{ x: 195, y: 600, id: 1 }];
    while (!stop) {
      await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
      await new Promise(r => setTimeout(r, 1200));
      await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await new Promise(r => setTimeout(r, 400));
    }
  })().catch(() => {});
  return async () => { stop = true; await loop; };
}

const sizes = {};
let total = 0, totalGz = 0;
for (const f of files) {
  const body = await readFile(path.join(site, f));
  sizes[f] = { raw: body.length, gz: gzipSync(body, { level: 9 }).length };
  total += sizes[f].raw;
  totalGz += sizes[f].gz;
}
console.log(`download: ${(total / 1048576).toFixed(2)} MB, ${(totalGz / 1048576).toFixed(2)} MB gzip ` +
            `(${files.map(f => `${f} ${(sizes[f].gz / 1048576).toFixed(2)}`).join(', ')})`);
check(totalGz <= 8 * 1048576, 'the page downloads in at most 8 MB compressed');

await mkdir(shots, { recursive: true });
const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Root in a container: no sandbox. No GPU here: WebGL on SwiftShader.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
try {
  const page = await browser.newPage();
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  page.on('pageerror', e => { console.log(`page error: ${e.message}`); failures++; });
  // What WebGL refuses it only says on the console: any such line fails the test.
  const glComplaints = [];
  page.on('console', m => { if (/WebGL|GL_INVALID|GL ERROR/i.test(m.text())) glComplaints.push(m.text()); });

  // 1. The bot.
  await page.goto(`${base}?autoplay&until-success&seed=1`);
  const bot = await runToEnd(page, 'autoplay');
  const botBad = summary('autoplay', bot);
  check(bot.exitCode === 0 && bot.report && bot.report.result === 'succeeded', 'autoplay: the level ends in success');
  check(bot.report && bot.report.bot_presses > 0, 'autoplay: the bot pressed');
  check(botBad.length === 0, 'autoplay: no errors in the log');
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  check(canvas[0] === 1170 && canvas[1] === 2532, `the canvas draws at device pixels (${canvas.join('x')})`);
  const saved1 = await page.evaluate(() => JSON.parse(FS.readFile('/save/save.json', { encoding: 'utf8' })));
  const level1 = saved1['Player Data'] && saved1['Player Data'].level;

  // 2. Touch holds, after a reload: the save store comes back from IndexedDB.
  await page.goto(`${base}?until-success&seed=2`);
  // Headless Chromium lets any page play sound; a phone's browser keeps it suspended until a touch,
  // which is what the page starts from here.
  const touch = await runToEnd(page, 'touch', touchHolds,
                               () => page.evaluate(async () => { await Module.audioContext.suspend(); return Module.audioContext.state; }));
  const touchBad = summary('touch', touch);
  check(touch.exitCode === 0 && touch.report && touch.report.result === 'succeeded', 'touch: the level ends in success');
  check(touch.report && touch.report.caught > 0, 'touch: the holds played (runaways caught; none are without input)');
  check(touchBad.length === 0, 'touch: no errors in the log');
  check(touch.audioBefore !== 'running' && touch.audioAfter === 'running',
        `touch: sound starts at the first touch (Web Audio ${touch.audioBefore} before, ${touch.audioAfter} after)`);
  const saved2 = await page.evaluate(() => JSON.parse(FS.readFile('/save/save.json', { encoding: 'utf8' })));
  const level2 = saved2['Player Data'] && saved2['Player Data'].level;
  check(Number.isInteger(level1) && level2 === level1 + 1,
        `progress survives a reload (level ${level1} after the first run, ${level2} after the second)`);

  // 3. A hidden tab pauses the game: frames go on, game time stands still until it is shown again.
  await page.goto(`${base}?autoplay&seed=3`);
  await page.waitForFunction(() => window.cuff && window.cuff.frames > 2, { timeout: 120000 });
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  // The page's event reaches the game at its next frame; count from two frames on.
  await page.waitForFunction(n => cuff.frames >= n, { timeout: 120000 }, (await page.evaluate(() => cuff.frames)) + 2);
  const hiddenAt = await page.evaluate(() => ({ frames: cuff.frames, game: cuff.gameSeconds }));
  await page.waitForFunction(n => cuff.frames >= n, { timeout: 120000 }, hiddenAt.frames + 4);
  const whileHidden = await page.evaluate(() => ({ frames: cuff.frames, game: cuff.gameSeconds }));
  await setHidden(false);
  await page.waitForFunction(g => cuff.gameSeconds > g, { timeout: 120000 }, whileHidden.game);
  check(whileHidden.game === hiddenAt.game,
        `hidden tab: game time stood at ${hiddenAt.game.toFixed(2)} s over ${whileHidden.frames - hiddenAt.frames} frames, then went on`);

  // 4. A broken stored save: moved aside, the game starts empty and plays.
  await page.evaluate(() => new Promise(done => {
    FS.writeFile('/save/save.json', '{"Player Data": ');
    FS.syncfs(false, done);
  }));
  await page.goto(`${base}?autoplay&frames=30&seed=3`);
  const broken = await runToEnd(page, 'broken-save');
  const names = await page.evaluate(() => FS.readdir('/save'));
  check(broken.exitCode === 0, 'broken save: the game still starts and runs');
  check(names.some(n => n.startsWith('save.json.broken-')), `broken save: moved aside (${names.join(' ')})`);
  check(broken.log.some(l => /save store .*moved to/.test(l)), 'broken save: one line says where it went');
  check(glComplaints.length === 0, `WebGL accepted every call${glComplaints.length ? ':\n  ' + [...new Set(glComplaints)].slice(0, 10).join('\n  ') : ''}`);
} finally {
  await browser.close();
  server.close();
}
console.log(`screenshots: ${shots}`);
console.log(failures ? `browser test: ${failures} failed` : 'browser test: passed');
process.exit(failures ? 1 : 0);

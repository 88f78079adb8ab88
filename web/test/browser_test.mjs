// The web build in a real browser: Debian's Chromium driven by Playwright at a phone's portrait
// size with touch. It serves build-web/ itself, then checks, in order:
//  1. the page loads with no console error, shows only its own progress text ("Loading Murkhold...
//     42%", never the toolchain's), and then the start screen over the level;
//  2. the picture: the lit camp is brighter than the dark edge, and the start text stands out;
//  3. a tap starts the round; a drag on the joystick walks the player forward (+z);
//  4. steering to the nearest iron deposit mines iron onto the player's back;
//  5. sound plays through an AudioWorklet, and no deprecated audio node is used;
//  6. after a reload the saved progress, the mined iron included, is still there;
//  7. on a 390x844 phone at pixel ratios 1 and 3 the drawing buffer is capped at twice the CSS
//     size (lifted by ?pixel-ratio=3), and the same drag walks the player at the same speed at
//     every ratio (the joystick's radius is in the canvas's units, as its ring is drawn).
// It prints the build's sizes (as they are and compressed; the gzip total must stay under 700 KB),
// the time to the first frame, and the drawing buffer and frame time
// at each pixel ratio (also uncapped, ?pixel-ratio=3) so they can be tracked.
// Usage: node browser_test.mjs [build-web folder]   (exit 0 when every check passed)
import { createServer } from "node:http";
import { readFile, mkdtemp, rm } from "node:fs/promises";
import { extname, join, resolve } from "node:path";
import { tmpdir } from "node:os";
import { gzipSync, brotliCompressSync, constants as zlibConstants } from "node:zlib";
import { chromium } from "playwright-core";

const root = resolve(process.argv[2] || new URL("../../build-web", import.meta.url).pathname);
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
const width = 540;
const height = 960;

const types = {
  ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
};

function serve(folder) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = join(folder, path === "/" ? "index.html" : path);
    if (!file.startsWith(folder)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

async function waitFor(page, predicate, arg, timeout = 60000) {
  return page.waitForFunction(predicate, arg, { timeout, polling: 100 });
}

// Brightness statistics of the canvas in regions given as fractions of its size.
async function regions(page, boxes) {
  return page.evaluate((boxes) => {
    const canvas = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext("2d");
    context.drawImage(canvas, 0, 0);
    return boxes.map(([x0, y0, x1, y1]) => {
      const x = Math.floor(x0 * copy.width), y = Math.floor(y0 * copy.height);
      const w = Math.max(1, Math.floor((x1 - x0) * copy.width)), h = Math.max(1, Math.floor((y1 - y0) * copy.height));
      const data = context.getImageData(x, y, w, h).data;
      let sum = 0, max = 0, min = 255, bright = 0;
      for (let i = 0; i < data.length; i += 4) {
        const luma = 0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2];
        sum += luma; max = Math.max(max, luma); min = Math.min(min, luma);
        if (luma > 180) ++bright;
      }
      return { mean: sum / (data.length / 4), max, min, bright: bright / (data.length / 4) };
    });
  }, boxes);
}

// The page's loading texts, as it showed them, from the first one on.
function recordStatus() {
  window.__statusTexts = [];
  document.addEventListener("DOMContentLoaded", () => {
    const status = document.getElementById("status");
    window.__statusTexts.push(status.textContent);
    new MutationObserver((records) => {
      for (const record of records)
        for (const node of record.addedNodes) window.__statusTexts.push(node.textContent);
    }).observe(status, { childList: true, characterData: true, subtree: true });
  });
}

// The mean time between animation frames over `ms` (the game draws on each), and the canvas's
// drawing buffer.
async function frameFigures(page, ms = 2000) {
  return page.evaluate((ms) => new Promise((done) => {
    const canvas = document.getElementById("canvas");
    const times = [];
    const tick = (now) => {
      times.push(now);
      if (now - times[0] < ms) requestAnimationFrame(tick);
      else done({ frameMs: (times[times.length - 1] - times[0]) / (times.length - 1), width: canvas.width, height: canvas.height });
    };
    requestAnimationFrame(tick);
  }), ms);
}

const ready = () => window.murkhold && window.murkhold.ready && window.murkhold.snapshot().state === "NextLevel"
  && window.murkhold.snapshot().levelAddress && (window.murkhold.snapshot().screens || {})["0"] !== undefined;

async function launch(viewport, deviceScaleFactor) {
  const profile = await mkdtemp(join(tmpdir(), "murkhold-chromium-"));
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--enable-unsafe-swiftshader", "--use-angle=swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args, viewport, hasTouch: true, isMobile: true, deviceScaleFactor,
  });
  const page = context.pages()[0] || await context.newPage();
  return { context, page, async close() { await context.close(); await rm(profile, { recursive: true, force: true }); } };
}

// Holds the joystick up for two seconds; how far the player walked along +z.
async function dragForward(context, page, cssWidth, cssHeight) {
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  const before = await page.evaluate(() => window.murkhold.snapshot().player.position[2]);
  await touch("touchStart", cssWidth / 2, cssHeight * 0.75);
  for (let step = 1; step <= 10; ++step) await touch("touchMove", cssWidth / 2, cssHeight * 0.75 - step * 10);
  await page.waitForTimeout(2000);
  await touch("touchEnd");
  await page.waitForTimeout(300);
  return (await page.evaluate(() => window.murkhold.snapshot().player.position[2])) - before;
}

// Holds the joystick dragged `reach` CSS pixels down and right (less than the ring's radius, so the speed
// depends on how far the drag reaches in the ring's units); the player's speed in metres per
// second of game time, measured while held, so slow frames and event latency do not count.
async function dragSpeed(context, page, cssWidth, cssHeight, reach) {
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  const sample = () => page.evaluate(() => { const s = window.murkhold.snapshot(); return { p: s.player.position, t: s.gameTime }; });
  // Down and to the right, the camp's longest free way from the start (straight down runs into the
  // quarry's fence once slow frames make the touches take long to arrive).
  const x = cssWidth / 2, y = cssHeight * 0.6, diagonal = Math.SQRT1_2;
  await touch("touchStart", x, y);
  for (let step = 1; step <= 5; ++step)
    await touch("touchMove", x + (reach * step * diagonal) / 5, y + (reach * step * diagonal) / 5);
  await page.waitForTimeout(400);
  const from = await sample();
  await page.waitForTimeout(1200);
  const to = await sample();
  await touch("touchEnd");
  await page.waitForTimeout(300);
  const metres = Math.hypot(to.p[0] - from.p[0], to.p[2] - from.p[2]);
  return { speed: to.t > from.t ? metres / (to.t - from.t) : 0, metres, towardsCamera: to.p[2] < from.p[2] };
}

// A 390x844 phone at pixel ratios 1 and 3: the buffer the page draws into and how long a frame
// takes, capped (the default) and uncapped; the same drag (in CSS pixels, as a finger makes it)
// walks the player at the same speed at every ratio.
async function highRatio(url, ratioOne) {
  const viewport = { width: 390, height: 844 };
  const reach = 50;
  const speeds = [];
  for (const [ratio, query] of [[1, ""], [3, ""], [3, "?pixel-ratio=3"]]) {
    const capped = query === "";
    const run = await launch(viewport, ratio);
    try {
      await run.page.goto(url + query);
      await waitFor(run.page, ready);
      await run.page.waitForTimeout(1500);
      const figures = await frameFigures(run.page);
      const name = `pixel ratio ${ratio}${capped ? "" : " uncapped (" + query + ")"}`;
      console.log(`${name} at 390x844: buffer ${figures.width}x${figures.height}, frame ${figures.frameMs.toFixed(1)} ms ` +
        `(pixel ratio 1 at ${width}x${height}: buffer ${ratioOne.width}x${ratioOne.height}, frame ${ratioOne.frameMs.toFixed(1)} ms)`);
      const expected = Math.min(ratio, capped ? 2 : 3);
      check(figures.width === expected * viewport.width && figures.height === expected * viewport.height,
        `${name}: the drawing buffer is ${expected} times the CSS size (${figures.width}x${figures.height})`);
      await run.page.touchscreen.tap(viewport.width / 2, viewport.height / 2);
      await waitFor(run.page, () => window.murkhold.snapshot().state === "GamePlay", undefined, 10000).catch(() => {});
      const walk = await dragSpeed(run.context, run.page, viewport.width, viewport.height, reach);
      console.log(`${name}: a ${reach} px drag walks the player at ${walk.speed.toFixed(3)} m/s ` +
        `(${walk.metres.toFixed(2)} m while measured)`);
      check(walk.speed > 0.5 && walk.towardsCamera, `${name}: a drag down and right walks the player towards the camera`);
      speeds.push([name, walk.speed]);
    } finally {
      await run.close();
    }
  }
  const [, first] = speeds[0];
  for (const [name, speed] of speeds.slice(1))
    check(first > 0 && Math.abs(speed - first) <= 0.05 * first,
      `${name}: the same drag gives the same speed as at pixel ratio 1 (${speed.toFixed(3)} against ${first.toFixed(3)} m/s)`);
}

async function main() {
  // What a phone downloads: each file as it is and as a server compresses it (gzip at its
  // strongest, and brotli).
  const totals = { raw: 0, gzip: 0, brotli: 0 };
  for (const name of ["murkhold.wasm", "murkhold.data", "murkhold.js", "index.html", "page.js", "page.css", "audio_feed.js"]) {
    const bytes = await readFile(join(root, name));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    const brotli = brotliCompressSync(bytes, { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    totals.raw += bytes.length; totals.gzip += gzip; totals.brotli += brotli;
    console.log(`size ${name}: ${(bytes.length / 1024).toFixed(0)} KiB, gzip ${(gzip / 1024).toFixed(0)} KiB, ` +
      `brotli ${(brotli / 1024).toFixed(0)} KiB`);
  }
  console.log(`size of the download: ${(totals.raw / 1024).toFixed(0)} KiB, gzip ${(totals.gzip / 1024).toFixed(0)} KiB, ` +
    `brotli ${(totals.brotli / 1024).toFixed(0)} KiB`);
  check(totals.gzip < 700 * 1000, `the download compressed with gzip stays under 700 KB (${(totals.gzip / 1000).toFixed(0)} KB)`);
  const server = await serve(root);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const run = await launch({ width, height }, 1);
  const browser = run.context;
  let ratioOne = null;
  try {
    const page = run.page;
    await page.addInitScript(recordStatus);
    const errors = [];
    const consoleTexts = [];
    page.on("console", (message) => {
      consoleTexts.push(message.text());
      if (message.type() === "error") errors.push(message.text());
    });
    page.on("pageerror", (error) => errors.push(String(error)));

    const started = Date.now();
    await page.goto(url);
    // The start screen is up once the level has spawned and the main layer shows a screen.
    await waitFor(page, ready);
    console.log(`first frame after ${Date.now() - started} ms (page clock ${await page.evaluate(() => window.murkhold.firstFrameMs.toFixed(0))} ms)`);
    const loading = await page.evaluate(() => ({
      texts: window.__statusTexts, now: document.getElementById("status").textContent,
      hidden: document.getElementById("overlay").classList.contains("hidden") }));
    const progress = loading.texts.filter((text) => /^Loading Murkhold\.\.\. \d+%$/.test(text));
    console.log(`loading texts: ${progress.length} progress steps, last before the game "${progress[progress.length - 1]}"`);
    check(progress.length >= 2 && progress[progress.length - 1] === "Loading Murkhold... 100%",
      "the page shows its own progress up to 100%");
    check(!loading.texts.some((text) => /Running\.\.\.|Downloading|Preparing|All downloads complete|Exception thrown/.test(text)),
      `the toolchain's default loading texts never show (${JSON.stringify([...new Set(loading.texts)].slice(0, 6))})`);
    check(loading.now === "" && loading.hidden, "the loading text is gone once the first frame is drawn");
    await page.waitForTimeout(1500);  // the start screen's fade and the level settle
    ratioOne = await frameFigures(page);

    // The camp is in the middle of the screen; the edges are the dark land around it.
    const [camp, edge] = await regions(page, [[0.3, 0.35, 0.7, 0.65], [0.0, 0.0, 1.0, 0.06]]);
    // The start text is somewhere in the lower half: the band there with the most bright pixels must
    // be light strokes on the dark level (strong contrast, and a few bright pixels, not a panel).
    const bands = [];
    for (let top = 0.55; top <= 0.9; top += 0.01) bands.push([0.1, top, 0.9, top + 0.06]);
    const text = (await regions(page, bands)).reduce((best, band) => (band.bright > best.bright ? band : best));
    console.log(`camp mean ${camp.mean.toFixed(1)}, edge mean ${edge.mean.toFixed(1)}, ` +
      `text band max-min ${(text.max - text.min).toFixed(1)}, bright ${(100 * text.bright).toFixed(1)}%`);
    check(camp.mean > edge.mean + 20, "the lit camp is clearly brighter than the dark edge");
    check(edge.mean < 40, "the edge of the level is dark");
    check(text.max - text.min > 150 && text.bright > 0.02 && text.bright < 0.4,
      "the start text stands out from its background");

    await page.touchscreen.tap(width / 2, height / 2);
    await waitFor(page, () => window.murkhold.snapshot().state === "GamePlay", undefined, 10000)
      .then(() => check(true, "a tap starts the round"), () => check(false, "a tap starts the round"));

    // The tap was the gesture that lets sound start.
    const sound = await waitFor(page, () => { const a = Module.murkholdAudio; return a && a.played > 4096 && a; }, undefined, 10000)
      .then(() => page.evaluate(() => {
        const a = Module.murkholdAudio;
        return { node: a.node.constructor.name, state: a.context.state, rate: a.context.sampleRate, played: a.played, starved: a.starved };
      }), () => page.evaluate(() => ({ node: Module.murkholdAudio && String(Module.murkholdAudio.node), state: Module.murkholdAudio && Module.murkholdAudio.context.state })));
    console.log(`sound: ${JSON.stringify(sound)}`);
    check(sound.node === "AudioWorkletNode" && sound.played > 4096, "sound plays through an AudioWorklet");

    if (!(await page.evaluate(() => window.murkhold.snapshot().player))) {
      check(false, "the snapshot has a player");
    } else {
      const moved = await dragForward(browser, page, width, height);
      const after = await page.evaluate(() => window.murkhold.snapshot().player);
      const cdp = await browser.newCDPSession(page);
      const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
        type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
      console.log(`player moved ${moved.toFixed(2)} m along +z`);
      check(moved > 2, "dragging the joystick up walks the player forward");
      check(after.stopped === true, "releasing the joystick stops the player");

      // Mining: steer back to the start, round the turret slots to the nearest iron deposit and stand
      // before it, reading the player's position as a player reads the screen; then wait for iron.
      const way = [[0, -23.9], [5.08, -23.93], [5.01, -11.3], [1.56, -11.24], [1.56, -10.6]];
      const cx = width / 2, cy = height * 0.75;
      await touch("touchStart", cx, cy);
      for (const [wx, wz] of way) {
        for (let i = 0; i < 400; ++i) {
          const p = (await page.evaluate(() => window.murkhold.snapshot().player)).position;
          const dx = wx - p[0], dz = wz - p[2], d = Math.hypot(dx, dz);
          if (d < 0.3) break;
          // Gentler near the point, but never so gentle that slow frames leave the joystick in its dead zone.
          const reach = (Math.max(0.5, Math.min(1, d)) * 100) / d;
          await touch("touchMove", cx + dx * reach, cy - dz * reach);
          await page.waitForTimeout(30);
        }
      }
      await touch("touchEnd");
      const hasIron = () => (window.murkhold.snapshot().player.inventory["0"] || 0) >= 2;
      let mined = await waitFor(page, hasIron, undefined, 20000).then(() => true, () => false);
      if (!mined) {
        // What stands near the player, for the log: a stall here has been seen only in the browser.
        const seen = await page.evaluate(() => {
          const s = window.murkhold.snapshot();
          return { player: s.player, damaged: s.deposits.filter((d) => d.stage > 0 || d.health < 90) };
        });
        console.log(`no iron after 20 s: player ${JSON.stringify(seen.player)}, damaged deposits ${JSON.stringify(seen.damaged)}`);
        // As a player would: a short step towards the rock, then wait again.
        await touch("touchStart", cx, cy);
        await touch("touchMove", cx, cy - 40);
        await page.waitForTimeout(150);
        await touch("touchEnd");
        mined = await waitFor(page, hasIron, undefined, 20000).then(() => true, () => false);
      }
      const carried = await page.evaluate(() => window.murkhold.snapshot().player);
      console.log(`player at ${carried.position.map((v) => v.toFixed(2))}, carrying ${JSON.stringify(carried.inventory)}`);
      check(mined, "standing before an iron deposit mines iron onto the back");
    }

    // Progress: what the game saved is read back after a reload. The first launch's gift of money
    // is in the wallet and saved; a second launch must load it, not give it again.
    const spawned = () => window.murkhold && window.murkhold.ready && window.murkhold.snapshot().levelAddress
      && window.murkhold.snapshot().player;
    await page.evaluate(() => window.murkhold.commit());
    const saved = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("murkhold:")).sort());
    const beforeReload = await page.evaluate(() => window.murkhold.snapshot());
    check(saved.length > 0, `the game saved its progress in localStorage (${saved.length} keys)`);
    check(beforeReload.wallets && beforeReload.wallets[0] > 0, `the first launch put money in the wallet (${beforeReload.wallets})`);
    await page.reload();
    await waitFor(page, spawned);
    const afterReload = await page.evaluate(() => window.murkhold.snapshot());
    check(JSON.stringify(afterReload.wallets) === JSON.stringify(beforeReload.wallets), `the wallets survive a reload (${afterReload.wallets})`);
    check(afterReload.level === beforeReload.level, "the level number survives a reload");
    check(Object.keys(beforeReload.player.inventory).length > 0 &&
      JSON.stringify(afterReload.player.inventory) === JSON.stringify(beforeReload.player.inventory),
      `the mined stack survives a reload (${JSON.stringify(afterReload.player.inventory)})`);
    // A value stored by another visit is what the game reads.
    await page.evaluate(() => { window.murkhold.commit(); localStorage.setItem("murkhold:c_wallet_0", "i:345"); });
    await page.reload();
    await waitFor(page, spawned);
    check((await page.evaluate(() => window.murkhold.snapshot().wallets[0])) === 345, "a stored wallet amount is read back");

    check(errors.length === 0, `no console errors${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
    const deprecated = consoleTexts.filter((text) => /deprecat|ScriptProcessor/i.test(text));
    check(deprecated.length === 0, `no deprecation warnings on the console${deprecated.length ? ": " + deprecated[0] : ""}`);

    // An entry the game cannot read is reported and read as absent; the game still starts.
    errors.length = 0;
    await page.evaluate(() => localStorage.setItem("murkhold:c_wallet_0", "i:lots"));
    await page.reload();
    await waitFor(page, spawned);
    check((await page.evaluate(() => window.murkhold.snapshot().wallets[0])) === 0, "an unreadable wallet reads as empty");
    check(errors.some((text) => text.includes("c_wallet_0")), "the unreadable entry is reported");
  } finally {
    await run.close();
  }
  try {
    if (ratioOne) await highRatio(url, ratioOne);
  } finally {
    server.close();
  }
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log("all browser checks passed");
}

main().catch((error) => { console.error(error); process.exit(1); });

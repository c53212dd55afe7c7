// Plays the browser page in headless Chromium, driven over its DevTools pipe, and checks what a player
// would see and hear: the level drawn (a screenshot for compare_png.py), the autopilot buying a slot, no
// script error, a reload resuming the saved balance, and the sound: silent until the player's first touch,
// click or key press (sent through the browser's own input, as a player's would be), then the game's
// sounds coming out of the page's audio output. Prints one line per check and "N passed, N failed".
//
// usage: node page_check.mjs URL OUT_DIR [--frame-rate SECONDS]
//   URL      the served build/web/ (http://127.0.0.1:PORT/)
//   OUT_DIR  where page.png (the level after its first second) goes
//   --frame-rate SECONDS  only the frame rate, over SECONDS (for bench/README.md), no checks; with
//                         --silent, no click first, so the page plays without sound
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

const [url, outDir] = process.argv.slice(2);
const rateAt = process.argv.indexOf("--frame-rate");
const rateOnly = rateAt > 0;
const rateSeconds = rateOnly ? Number(process.argv[rateAt + 1]) : 5;
const silentRate = rateOnly && process.argv.includes("--silent");
if (!url || !outDir) {
  console.error("usage: node page_check.mjs URL OUT_DIR");
  process.exit(2);
}
const TIMEOUT_MS = 1500000; // the whole check, against a hang: software WebGL on two loaded cores is slow, never this slow

const chromium = spawn("chromium", ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader", "--window-size=540,960", "--remote-debugging-pipe",
  `--user-data-dir=${join(outDir, "profile")}`, "--no-first-run", "about:blank"],
  { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
let chromiumLog = "";
chromium.stderr.on("data", (d) => { chromiumLog += d; });
const toBrowser = chromium.stdio[3];
const fromBrowser = chromium.stdio[4];

let nextId = 1;
const waiting = new Map();
let buffer = "";
fromBrowser.on("data", (chunk) => {
  buffer += chunk.toString();
  let end;
  while ((end = buffer.indexOf("\0")) >= 0) {
    const message = JSON.parse(buffer.slice(0, end));
    buffer = buffer.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? "PASS" : "FAIL"} ${name}: ${detail}`);
}

async function main() {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  await page("Page.enable");
  await page("Emulation.setDeviceMetricsOverride", { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  const evaluate = async (expression) =>
    (await page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true })).result.value;
  const log = () => evaluate("document.getElementById('log') ? document.getElementById('log').textContent : ''");
  async function waitFor(what, test, ms) {
    const until = Date.now() + ms;
    while (Date.now() < until) {
      const text = await log();
      const found = test(text);
      if (found) return found;
      await sleep(250);
    }
    throw new Error(`${what} did not come within ${ms / 1000} s; the page's log:\n${await log()}`);
  }
  const closing = (text) => text.match(/closed in a level: balance (\d+) slots (\d+)/);

  // The sound as the page has it: the browser's audio output's state and the game's counts (kg_probe).
  const sound = async () => {
    const now = await evaluate(`(() => { const c = Module.SDL2 && Module.SDL2.audioContext;
        return { state: c ? c.state : "none", probe: Module._kg_probe ? Module.UTF8ToString(Module._kg_probe()) : "" }; })()`);
    const m = now.probe.match(/sound: asked (\d+) sfx (\d+) music (\d+) frames (\d+) audible (\d+)/);
    const [asked, sfx, music, frames, audible] = m ? m.slice(1).map(Number) : [0, 0, 0, 0, 0];
    return { state: now.state, asked, sfx, music, frames, audible,
      text: `output ${now.state}, the game asked for ${asked} sounds, the mixer started ${sfx} effects and ` +
        `${music} music, rendered ${frames} frames, ${audible} of them audible` };
  };
  async function waitSound(what, test, ms) {
    const until = Date.now() + ms;
    let now;
    while (Date.now() < until) {
      now = await sound();
      if (test(now)) return now;
      await sleep(250);
    }
    throw new Error(`${what} did not come within ${ms / 1000} s: ${now ? now.text : "no page"}`);
  }
  // A player's gestures on the play area, through the browser's input layer (the events a real finger,
  // mouse or key makes: trusted, and the user activation a browser wants before it plays sound).
  const point = { x: 270, y: 720 };
  const gestures = {
    touch: async () => {
      await page("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
      await sleep(60);
      await page("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    },
    click: async () => {
      for (const type of ["mousePressed", "mouseReleased"])
        await page("Input.dispatchMouseEvent", { type, ...point, button: "left", buttons: 1, clickCount: 1 });
    },
    // A key the game has no use for.
    key: async () => {
      for (const type of ["keyDown", "keyUp"])
        await page("Input.dispatchKeyEvent", { type, key: "x", code: "KeyX", windowsVirtualKeyCode: 88,
          ...(type === "keyDown" ? { text: "x" } : {}) });
    },
  };
  // The sound starts at the gesture: the output runs and the audio callback pulls samples from the mixer,
  // the music among them.
  async function startsTheSound(gesture) {
    await gestures[gesture]();
    const at = await waitSound(`the sound after a ${gesture}`, (n) => n.state === "running" && n.frames > 0 &&
      n.music > 0 && n.audible > 0, 30000);
    const later = await waitSound("samples pulled on", (n) => n.frames > at.frames, 15000);
    return later;
  }

  if (!rateOnly) await checks();
  // 6. A click starts the sound too; then frames a second while the autopilot plays, sound on (the
  //    figure for bench/README.md).
  await page("Page.navigate", { url: `${url}?scene=Level1&autoplay` });
  await waitFor("the level's start", (t) => t.includes("probe: balance"), 180000);
  try {
    const on = silentRate ? null : await startsTheSound("click");
    if (!rateOnly) check("a click starts the sound", true, on.text);
  } catch (e) {
    if (rateOnly) throw e;
    check("a click starts the sound", false, e.message);
  }
  const fps = await evaluate(`new Promise((done) => { let n = 0; const t0 = performance.now();
      function f() { n++; if (performance.now() - t0 < ${rateSeconds * 1000}) requestAnimationFrame(f); else done(n * 1000 / (performance.now() - t0)); }
      requestAnimationFrame(f); })`.replace(/\n/g, " "));
  const gl = ((await log()).match(/front-end: (.*)/) || ["", "?"])[1];
  console.log(`page frames a second at 540x960 in headless Chromium: ${Number(fps).toFixed(1)} ` +
    `(over ${rateSeconds} s; ${gl}; sound ${(await sound()).state})`);

  async function checks() {
    // 1. The level after its first second (60 frames of 1/60 s, as the desktop's --screenshot takes it).
    //    The game stops there and its canvas keeps the last picture.
    await page("Page.navigate", { url: `${url}?scene=Level1&quit-after=1` });
    await waitFor("the first second", closing, 300000);
    await sleep(500);
    const shot = await page("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(outDir, "page.png"), Buffer.from(shot.data, "base64"));
    check("draws the level", true, `picture in ${join(outDir, "page.png")} (compared next)`);

    // 2. A fresh saved game (the first run saved one): the autopilot plays the level until it buys a slot,
    //    then the run ends after 30 game seconds and saves. A key press starts the sound on the way.
    await page("Storage.clearDataForOrigin", { origin: new URL(url).origin, storageTypes: "indexeddb" });
    await page("Page.navigate", { url: `${url}?scene=Level1&autoplay&quit-after=30` });
    const started = await waitFor("the level's start", (t) => t.match(/probe: balance (\d+) slots (\d+)/), 180000);
    try {
      check("a key press starts the sound", true, (await startsTheSound("key")).text);
    } catch (e) {
      check("a key press starts the sound", false, e.message);
    }
    const end = await waitFor("the end of 30 game seconds", closing, 600000);
    await waitFor("the save", (t) => t.includes("saves: written to IndexedDB"), 120000);
    const startSlots = Number(started[2]);
    const endSlots = Number(end[2]);
    check("the autopilot buys a slot", endSlots > startSlots,
      `slots ${startSlots} at the start, ${endSlots} after 30 game seconds (balance ${end[1]})`);
    const errors = (await log()).split("\n").filter((l) => l.startsWith("page error"));
    check("no script error", errors.length === 0, errors.length ? errors.join("; ") : "none in the page's log");

    // 3. A reload resumes the saved balance (read back from IndexedDB before the game starts).
    await page("Page.navigate", { url: `${url}?scene=Level1&quit-after=0.5` });
    const resumed = await waitFor("the reloaded level", closing, 300000);
    check("a reload resumes the saved balance", resumed[1] === end[1] && resumed[2] === end[2],
      `saved balance ${end[1]} with ${end[2]} slots, reloaded ${resumed[1]} with ${resumed[2]}`);

    // 4. A page sent to the background mid-level (another tab in front) saves; the reload resumes that.
    //    From a fresh saved game, so that only the hidden page's save can bring the slots back.
    await page("Storage.clearDataForOrigin", { origin: new URL(url).origin, storageTypes: "indexeddb" });
    //    On the way the first touch starts the sound: silent before it, though the game has sounds to
    //    play (they are kept from the mixer until the output runs, so none comes out late); after it the
    //    game's own sounds (the autopilot's coins) come out of the page, music under them.
    await page("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await page("Page.navigate", { url: `${url}?scene=Level1&autoplay` });
    await waitFor("the level's start", (t) => t.includes("probe: balance"), 180000);
    // (Three sounds: the music and two effects would be waiting, if they were let wait.)
    const silent = await waitSound("the game's first sounds", (n) => n.asked >= 3, 300000);
    check("no sound before the player's first gesture", silent.state !== "running" && silent.frames === 0 &&
      silent.audible === 0 && silent.sfx === 0 && silent.music === 0, silent.text);
    try {
      const on = await startsTheSound("touch");
      const played = await waitSound("the game's sounds", (n) => n.sfx > on.sfx && n.audible > on.audible, 300000);
      // The sounds asked for in silence stay unplayed: only those since may have started.
      const burst = on.sfx > on.asked - silent.asked;
      check("a touch starts the sound, and the game's sounds play", !burst,
        `at the touch: ${on.text}; later: ${played.text}` +
          (burst ? `; the ${silent.asked} sounds from before the touch came out late` : ""));
    } catch (e) {
      check("a touch starts the sound, and the game's sounds play", false, e.message);
    }
    await page("Emulation.setTouchEmulationEnabled", { enabled: false });
    await waitFor("a purchase", (t) => { const m = [...t.matchAll(/probe: balance (\d+) slots (\d+)/g)].pop(); return m && Number(m[2]) > 4; }, 300000);
    const before = (await log()).length;
    const other = await send("Target.createTarget", { url: "about:blank" });
    await send("Target.activateTarget", { targetId: other.targetId });
    const hidden = await waitFor("the hidden page's save", (t) => {
      const m = t.slice(before).match(/page hidden: balance (\d+) slots (\d+)[^]*saves: written to IndexedDB/);
      return m;
    }, 120000);
    await send("Target.closeTarget", { targetId: other.targetId });
    await send("Target.activateTarget", { targetId });
    await page("Page.navigate", { url: `${url}?scene=Level1&quit-after=0.5` });
    const back = await waitFor("the reloaded level", closing, 300000);
    check("a hidden page saves its level", back[1] === hidden[1] && back[2] === hidden[2],
      `hidden with balance ${hidden[1]} and ${hidden[2]} slots, reloaded ${back[1]} with ${back[2]}`);

    // 5. A saved game the page cannot use: the desktop's error, the file moved aside (and kept in
    //    IndexedDB), a fresh game started.
    await evaluate(`new Promise((done) => { Module.FS.writeFile("/saves/prefs.sqlite", "not a saved game");
        Module.onSavesWritten = done; Module.kgSyncSaves(); })`);
    await page("Page.navigate", { url: `${url}?scene=Level1&quit-after=0.5` });
    const fresh = await waitFor("the level on a fresh store", closing, 300000);
    const text = await log();
    const aside = await evaluate(`(() => { try { return new TextDecoder().decode(
        Module.FS.readFile("/saves/prefs.sqlite.corrupt-1")); } catch (e) { return "missing: " + e; } })()`);
    check("an unusable store is moved aside in the page",
      /is not usable .*moved it aside to \/saves\/prefs.sqlite.corrupt-1/.test(text) && aside === "not a saved game" &&
        fresh[1] === started[1] && fresh[2] === started[2],
      `moved aside: ${aside === "not a saved game" ? "kept whole" : aside}; the level started afresh with balance ` +
        `${fresh[1]} and ${fresh[2]} slots`);
  }
}

const timer = setTimeout(() => {
  console.log("FAIL page check: timed out");
  chromium.kill();
  process.exit(1);
}, TIMEOUT_MS);
main()
  .catch((e) => check("page check", false, e.message))
  .finally(async () => {
    clearTimeout(timer);
    try { await send("Browser.close"); } catch { /* already gone */ }
    chromium.kill();
    const failed = results.filter((r) => !r).length;
    console.log(`${results.length - failed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  });

// Whole frames (scene and resolve) of the web modules, per kernel set, under
// node and in headless Chromium, against the native sse2-rows set of the
// same run; then the RGBA conversion of a frame for the canvas. Prints
// Markdown tables of the medians of five repetitions, each at least 0.2 s,
// and of the fastest repetitions (other work on a shared machine only ever
// adds time).
//   node bench/web_bench.mjs [--rounds N]
// With --rounds N the whole sweep runs N times and each figure is the best
// of its N rounds (its lowest median, its fastest repetition).
// Needs tools/build-web.sh's build-web/ with puppeteer-core in build-web/npm
// (as tools/check.sh installs it) and the native build/lightsource-bench.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { cpus, tmpdir } from 'node:os';
import { join } from 'node:path';

import {
  LaunchBrowser, LoadModule, OpenPage, PageStarted, ServeFolder, nativeBench, webBuild,
} from '../tests/web/support.mjs';

// The native benchmark's frame times.
const kTimes = [0, 8000, 23000, 40000, 60000];

// Runs in node and, as its source, in the page: the median and fastest of
// five repetitions of `run`, in microseconds a call.
function MeasureCalls(module, run) {
  let count = 1;
  for (;;) {
    const start = performance.now();
    for (let i = 0; i < count; ++i) run(module);
    if (performance.now() - start >= 200) break;
    count *= 2;
  }
  const times = [];
  for (let r = 0; r < 5; ++r) {
    const start = performance.now();
    for (let i = 0; i < count; ++i) run(module);
    times.push(((performance.now() - start) * 1000) / count);
  }
  times.sort((a, b) => a - b);
  return { median: times[2], fastest: times[0] };
}

// Every set the module runs at each of the times, then (when asked) both
// RGBA conversions. Runs where MeasureCalls is defined.
function MeasureModule(module, times, rgba) {
  const results = { frames: {}, rgba: {} };
  for (let set = 0; set < module._WebKernelSetCount(); ++set) {
    if (!module._WebSelectKernelSet(set)) continue;
    const name = module.UTF8ToString(module._WebKernelSetName(set));
    results.frames[name] = times.map((ms) => MeasureCalls(module, (m) => {
      m._WebDrawFrame(ms, ms);
      m._WebResolveFrame();
    }));
  }
  if (rgba) {
    module._WebDrawFrame(23000, 23000);
    module._WebResolveFrame();
    results.rgba.best = MeasureCalls(module, (m) => m._WebConvertRgba()).median;
    results.rgba.scalar = MeasureCalls(module, (m) => m._WebConvertRgbaScalar()).median;
  }
  return results;
}

// The native sse2-rows frame at ms: median and fastest repetition where the
// benchmark repeats, else its one run.
function NativeFrame(ms) {
  const dir = mkdtempSync(join(tmpdir(), 'lightsource-bench-'));
  try {
    const out = join(dir, 'bench.json');
    execFileSync(nativeBench, [`--benchmark_filter=^BM_Frame/sse2-rows/${ms}(/|$)`, `--benchmark_out=${out}`,
                               '--benchmark_out_format=json'], { stdio: 'ignore' });
    const runs = JSON.parse(readFileSync(out, 'utf8')).benchmarks;
    const single = runs.find((b) => b.run_type === 'iteration');
    const median = runs.find((b) => b.aggregate_name === 'median') || single;
    const fastest = runs.find((b) => b.aggregate_name === 'min') || median;
    if (!median || median.time_unit !== 'us') throw new Error(`no time of sse2-rows at ${ms} ms`);
    return { median: median.real_time, fastest: fastest.real_time };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Both modules in one place: node, or a page each in Chromium.
async function NodeModules() {
  const modules = { simd: await LoadModule('simd'), scalar: await LoadModule('scalar') };
  return { measure: async (kind, times, rgba) => MeasureModule(modules[kind], times, rgba), close: async () => {} };
}

async function ChromiumPages() {
  const server = await ServeFolder(webBuild);
  const browser = await LaunchBrowser();
  const pages = {};
  for (const [kind, query] of [['simd', '?ms=0'], ['scalar', '?ms=0&set=scalar']]) {
    pages[kind] = await OpenPage(browser, server.url + query);
    const started = await PageStarted(pages[kind]);
    if (started.problem || started.kind !== kind) throw new Error(`the ${kind} page: ${started.problem}`);
  }
  return {
    version: await browser.version(),
    measure: (kind, times, rgba) => pages[kind].evaluate(`(() => {
      ${MeasureCalls.toString()}
      ${MeasureModule.toString()}
      return MeasureModule(window.lightsource.module, ${JSON.stringify(times)}, ${rgba});
    })()`),
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

const rounds = process.argv[2] === '--rounds' ? Number(process.argv[3]) : 1;
if (!(Number.isInteger(rounds) && rounds >= 1) || process.argv.length !== (process.argv[2] ? 4 : 2)) {
  console.error('usage: node bench/web_bench.mjs [--rounds N]');
  process.exit(2);
}

const Better = (kept, run) => (kept ? { median: Math.min(kept.median, run.median),
                                        fastest: Math.min(kept.fastest, run.fastest) } : run);

// One time after the other, native first, so that the machine's drift
// falls alike on all.
const places = { node: await NodeModules(), Chromium: await ChromiumPages() };
const native = [];
const web = { node: { simd: { frames: {} }, scalar: { frames: {} } },
              Chromium: { simd: { frames: {} }, scalar: { frames: {} } } };
for (let round = 0; round < rounds; ++round) {
  for (const [i, ms] of kTimes.entries()) {
    native[i] = Better(native[i], NativeFrame(ms));
    for (const [where, place] of Object.entries(places)) {
      for (const kind of ['simd', 'scalar']) {
        const { frames } = await place.measure(kind, [ms], false);
        for (const [set, [run]] of Object.entries(frames)) {
          const kept = (web[where][kind].frames[set] ||= []);
          kept[i] = Better(kept[i], run);
        }
      }
    }
  }
}
for (const [where, place] of Object.entries(places)) {
  for (const kind of ['simd', 'scalar']) web[where][kind].rgba = (await place.measure(kind, [], true)).rgba;
}
const chromiumVersion = places.Chromium.version;
for (const place of Object.values(places)) await place.close();

const Micros = (us) => `${Math.round(us).toLocaleString('en-US')} µs`;
const Ratio = (us, native) => `${(us / native).toFixed(2)}×`;


const model = readFileSync('/proc/cpuinfo', 'utf8').match(/^model name\s*:\s*(.*)$/m)?.[1] || cpus()[0].model;
console.log(`${model}, ${cpus().length} cores, ${new Date().toISOString().slice(0, 10)}; node ${process.version}, ` +
            `${chromiumVersion}; the best of ${rounds} round${rounds === 1 ? '' : 's'}.`);
for (const which of ['median', 'fastest']) {
  console.log(`\nWhole frames (scene and resolve), ${which === 'median' ? 'medians' : 'fastest repetitions'}, ` +
              'with the ratio to native sse2-rows:\n');
  console.log(`| where | module | set | ${kTimes.map((ms) => `${ms.toLocaleString('en-US')} ms`).join(' | ')} |`);
  console.log(`|---|---|---|${kTimes.map(() => '---:').join('|')}|`);
  console.log(`| native | | sse2-rows | ${native.map((run) => Micros(run[which])).join(' | ')} |`);
  for (const [where, results] of Object.entries(web)) {
    for (const kind of ['simd', 'scalar']) {
      for (const [set, times] of Object.entries(results[kind].frames)) {
        const cells = times.map((run, i) => `${Micros(run[which])} (${Ratio(run[which], native[i][which])})`);
        console.log(`| ${where} | ${kind} | ${set} | ${cells.join(' | ')} |`);
      }
    }
  }
}
console.log('\nRGBA conversion of one frame for the canvas, medians:\n');
console.log('| where | SIMD module, packed | SIMD module, reference | plain module |');
console.log('|---|---:|---:|---:|');
for (const [where, results] of Object.entries(web)) {
  console.log(`| ${where} | ${results.simd.rgba.best.toFixed(1)} µs | ${results.simd.rgba.scalar.toFixed(1)} µs | ` +
              `${results.scalar.rgba.best.toFixed(1)} µs |`);
}

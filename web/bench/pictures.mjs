// How fast the browser edition computes pictures, in headless Chromium:
//   node web/bench/pictures.mjs            (the built page in build/web)
// 1. the c-plane 400 x 400, nmax 100, the classic overview, with two workers,
//    from the change of view to the last row (coarse picture included);
//    and the same picture in one call on one thread, for the workers' share;
// 2. how soon a change of view shows while a long picture is computed;
// 3. one exact step of z^2+c in the module: a row of 400 points near the cusp
//    c = 0,25 (c = 0,25001: none escapes before n = 900, none repeats), nmax 300 against
//    nmax 100, so the time per call drops out.
// Compare with the desktop: build/release/bench/orbitula_bench --benchmark_filter=PictureExact/z2c/400/100
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { CHROMIUM, serve } from '../tests/staticServer.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = process.env.ORBITULA_WEB_BUILD ?? path.join(here, '..', '..', 'build', 'web');
const ROUNDS = 5;

const server = await serve(root);
const browser = await chromium.launch(CHROMIUM);
try {
    const page = await browser.newPage({ viewport: { width: 1000, height: 900 } });
    await page.goto(`${server.url}pictures-demo.html?sep=.&workers=2`);
    await page.waitForSelector('body[data-ready=true]');
    await page.addStyleTag({ content: '.orb-plane { flex: none !important; width: 400px !important; }' });
    const done = () => page.waitForFunction(
        () => [...document.querySelectorAll('.orb-plane')].every((p) => p.dataset.state === 'done'), null, { timeout: 120000 });
    const show = (width) => page.evaluate((width) => orbitula.pictures.restore(
        { open: true, nmax: 100, c: { overview: false, center: ['-0.7', '0'], width } }), width);
    await show('2');
    await done();
    const side = await page.evaluate(() => {
        const c = document.querySelector('.orb-plane-c .orb-picture');
        return `${c.width} x ${c.height}`;
    });
    const times = [];
    for (let i = 0; i < ROUNDS; i++) {
        await show('3');  // only the c-plane changes
        await done();
        times.push((await page.evaluate(() => orbitula.pictures.timings())).c.complete);
        await show('2');
        await done();
    }
    times.sort((a, b) => a - b);
    console.log(`c-plane ${side}, nmax 100, 2 workers: median ${times[ROUNDS >> 1].toFixed(0)} ms ` +
                `(best ${times[0].toFixed(0)}, worst ${times[ROUNDS - 1].toFixed(0)}; ${ROUNDS} rounds)`);

    // The same picture in one call on the page's own thread: what the two workers divide.
    const single = await page.evaluate(() => {
        const view = { formula: 'z^2+c', plane: 'c', a: '0', b: '0', centerRe: '-0.7', centerIm: '0', width: '3',
                       columns: 400, rows: 400, nmax: 100, palette: 'classic', smooth: false };
        const t = performance.now();
        orbitula.core.renderRows(view, 0, 400);
        return performance.now() - t;
    });
    console.log(`the same picture in one call on one thread: ${single.toFixed(0)} ms`);

    // A change of view while a long picture is being computed: how soon the new one shows its first rows.
    const latencies = [];
    for (let i = 0; i < ROUNDS; i++) {
        await page.evaluate((width) => orbitula.pictures.restore(
            { open: true, nmax: 20000, c: { overview: false, center: ['-0.7', '0'], width } }), i % 2 ? '3' : '2.5');
        await page.waitForTimeout(400);
        await show(i % 2 ? '2' : '3');
        await page.waitForFunction(() => orbitula.pictures.timings().c.first > 0, null, { timeout: 30000 });
        latencies.push((await page.evaluate(() => orbitula.pictures.timings())).c.first);
    }
    latencies.sort((a, b) => a - b);
    console.log(`first rows of a new view while nmax 20000 renders: median ${latencies[ROUNDS >> 1].toFixed(0)} ms ` +
                `(best ${latencies[0].toFixed(0)}, worst ${latencies[ROUNDS - 1].toFixed(0)})`);

    const perStep = await page.evaluate(() => {
        const { core } = orbitula;
        const row = (nmax) => {
            const view = { formula: 'z^2+c', plane: 'c', a: '0', b: '0', centerRe: '0.25001', centerIm: '0', width: '1e-10',
                           columns: 400, rows: 1, nmax, palette: 'classic', smooth: false };
            const t = performance.now();
            core.renderRows(view, 0, 1);
            return performance.now() - t;
        };
        row(300);  // warm up
        const best = (nmax) => Math.min(...[0, 1, 2, 3, 4].map(() => row(nmax)));
        return ((best(300) - best(100)) / (400 * 200)) * 1e6;
    });
    console.log(`one step of z^2+c in the module (main thread): ${perStep.toFixed(0)} ns`);
} finally {
    await browser.close();
    await server.close();
}

// The picture panels in headless Chromium, on their own page
// (pictures-demo.html of the built folder build/web):
//   node --test web/tests/pictures.test.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { CHROMIUM, serve } from './staticServer.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = process.env.ORBITULA_WEB_BUILD ?? path.join(here, '..', '..', 'build', 'web');
const NMAX = 60;

let server, browser;
before(async () => {
    server = await serve(root);
    browser = await chromium.launch(CHROMIUM);
});
after(async () => {
    await browser?.close();
    await server?.close();
});

/** The page with the c-plane on a view of known texts. */
async function openPage(separator, c) {
    const page = await browser.newPage({ viewport: { width: 760, height: 900 } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${server.url}pictures-demo.html?sep=${separator}&workers=2`);
    await page.waitForSelector('body[data-ready=true]');
    await page.evaluate(({ nmax, c }) => orbitula.pictures.restore({ open: true, nmax, c: { overview: false, ...c } }), { nmax: NMAX, c });
    await settled(page);
    return { page, errors };
}

const VIEW_C = { center: ['-0,7', '0'], width: '3' };

const settled = (page) => page.waitForFunction(
    () => [...document.querySelectorAll('.orb-plane')].every((p) => p.dataset.state === 'done' || p.dataset.state === 'failed'),
    null, { timeout: 60000 });

/** The colour of picture pixel (column, row) and the CSS point at its centre. */
async function pixel(page, plane, column, row) {
    return page.evaluate(({ plane, column, row }) => {
        const canvas = document.querySelector(`.orb-plane-${plane} .orb-picture`);
        const [r, g, b] = canvas.getContext('2d').getImageData(column, row, 1, 1).data;
        const box = canvas.getBoundingClientRect();
        const k = box.width / canvas.width;
        return { rgb: [r, g, b], x: box.left + (column + 0.5) * k, y: box.top + (row + 0.5) * k };
    }, { plane, column, row });
}

/** A pixel of the c-plane's middle row that is black beside one that is not: the edge of the set. */
async function edgeOfSet(page) {
    return page.evaluate(() => {
        const canvas = document.querySelector('.orb-plane-c .orb-picture');
        const row = Math.floor(canvas.height / 2) - 7;
        const data = canvas.getContext('2d').getImageData(0, row, canvas.width, 1).data;
        const black = (x) => data[4 * x] === 0 && data[4 * x + 1] === 0 && data[4 * x + 2] === 0;
        for (let x = 1; x < canvas.width; x++) if (black(x) !== black(x - 1)) return { row, outside: black(x) ? x - 1 : x, inside: black(x) ? x : x - 1 };
        return null;
    });
}

test('a click into the c-plane writes the pixel texts; the lists then agree with its colour', async () => {
    const { page, errors } = await openPage(',', VIEW_C);
    const edge = await edgeOfSet(page);
    assert.ok(edge, 'the middle row crosses the edge of the set');
    for (const column of [edge.inside, edge.outside]) {
        await page.click('button[name=reset]');
        const p = await pixel(page, 'c', column, edge.row);
        await page.mouse.click(p.x, p.y);
        await page.waitForFunction(() => orbitula.workbench.show().Edit3 !== '0,2', null, { timeout: 5000 });
        const result = await page.evaluate(({ nmax, view, column, row }) => {
            const { core, workbench } = orbitula;
            const canvas = document.querySelector('.orb-plane-c .orb-picture');
            const texts = core.pixelTexts({ centerRe: view.center[0], centerIm: view.center[1], width: view.width,
                                            columns: canvas.width, rows: canvas.height }, column, row);
            const fields = workbench.show();
            let v = fields;
            for (let n = 0; n < nmax && v.Panel3Color !== '#FFFFFF'; n++) {
                workbench.run('compute\ntransfer');
                v = workbench.show();
            }
            return { texts, fields: [fields.Edit1, fields.Edit2, fields.Edit3, fields.Edit4], banner: v.Panel3Color };
        }, { nmax: NMAX, view: VIEW_C, column, row: edge.row });
        assert.deepEqual(result.fields, ['0', '0', result.texts.re, result.texts.im]);
        const black = p.rgb.every((c) => c === 0);
        assert.equal(result.banner === '#000000', black,
                     `pixel ${column} (${p.rgb}) at c = ${result.texts.re} + ${result.texts.im}i, banner ${result.banner}`);
    }
    assert.deepEqual(errors, []);
    await page.close();
});

test('zoom and pan keep the point under the pointer', async () => {
    const { page } = await openPage('.', { center: ['-0.5', '0.25'], width: '2' });
    const box = await page.locator('.orb-plane-c .orb-box').boundingBox();
    const at = { x: box.x + box.width * 0.3, y: box.y + box.height * 0.6 };
    const pointUnder = (p) => page.evaluate(({ p }) => {
        const canvas = document.querySelector('.orb-plane-c .orb-picture');
        const r = canvas.getBoundingClientRect();
        const k = canvas.width / r.width;
        const s = orbitula.pictures.state().c;
        const view = { centerRe: s.center[0], centerIm: s.center[1], width: s.width };
        const t = orbitula.core.pixelTexts({ ...view, columns: canvas.width, rows: canvas.height },
                                           Math.floor((p.x - r.left) * k), Math.floor((p.y - r.top) * k));
        return { re: Number(t.re), im: Number(t.im), pixel: Number(view.width) / canvas.width };
    }, { p });
    const gestures = [
        ['wheel in', async () => { await page.mouse.move(at.x, at.y); await page.mouse.wheel(0, -100); }, at],
        ['wheel out', async () => { await page.mouse.move(at.x, at.y); await page.mouse.wheel(0, 200); }, at],
        ['drag', async () => {
            await page.mouse.move(at.x, at.y);
            await page.mouse.down();
            await page.mouse.move(at.x + 70, at.y - 40, { steps: 4 });
            await page.mouse.up();
        }, { x: at.x + 70, y: at.y - 40 }],
    ];
    for (const [name, act, end] of gestures) {
        const before = await pointUnder(at);
        await act();
        const after_ = await pointUnder(end);
        const slack = 1.5 * Math.max(before.pixel, after_.pixel);
        assert.ok(Math.abs(after_.re - before.re) <= slack && Math.abs(after_.im - before.im) <= slack,
                  `${name}: ${JSON.stringify(before)} -> ${JSON.stringify(after_)}`);
    }
    await page.close();
});

test('a picture changed while it renders shows only the last view', async () => {
    const { page } = await openPage('.', { center: ['-0.7', '0'], width: '3' });
    await page.fill('[name=nmax]', '150');
    await page.press('[name=nmax]', 'Enter');
    const box = await page.locator('.orb-plane-c .orb-box').boundingBox();
    await page.mouse.move(box.x + box.width * 0.7, box.y + box.height * 0.3);
    for (let i = 0; i < 4; i++) {
        await page.mouse.wheel(0, -120);
        await page.waitForTimeout(15);
    }
    await settled(page);
    const mismatch = await page.evaluate(() => {
        const canvas = document.querySelector('.orb-plane-c .orb-picture');
        const s = orbitula.pictures.state().c;
        const v = orbitula.workbench.show();
        const view = { formula: v.Edit7, plane: 'c', a: '0', b: '0', centerRe: s.center[0], centerIm: s.center[1],
                       width: s.width, columns: canvas.width, rows: canvas.height, nmax: 150, palette: 'classic', smooth: false };
        const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        for (const row of [0, Math.floor(canvas.height / 3), canvas.height - 1]) {
            const want = orbitula.core.renderRows(view, row, row + 1);
            for (let i = 0; i < want.length; i++) if (want[i] !== shown[row * canvas.width * 4 + i]) return { row, i };
        }
        return null;
    });
    assert.equal(mismatch, null);
    await page.close();
});

test('the session state: written as the file has it, read back, and taken by the module', async () => {
    const { page } = await openPage(',', VIEW_C);
    const out = await page.evaluate(() => {
        const { pictures, workbench } = orbitula;
        const written = {
            open: true, nmax: 250, blackWhite: true, palette: 'grey', legend: true, smooth: true, sequence: true,
            size: [900, 700], z: { overview: true }, c: { overview: false, center: ['-0,75', '0,1'], width: '0,5' },
        };
        pictures.restore(written);
        const back = pictures.state();
        // The module's own file carries exact values beside the texts.
        const opened = workbench.sessionOpen(workbench.sessionSave(back)).pictures;
        pictures.restore(opened);
        const kept = pictures.state();
        const file = workbench.sessionSave(kept);
        const box = document.querySelector('.orb-plane-c .orb-box');
        const r = box.getBoundingClientRect();
        box.dispatchEvent(new WheelEvent('wheel', { deltaY: -100, clientX: r.left + 50, clientY: r.top + 50, bubbles: true, cancelable: true }));
        const zoomed = pictures.state();
        pictures.restore({ nmax: 0, palette: 'rainbow', c: { center: ['1'] } });
        const odd = pictures.state();
        pictures.restore(null);
        return { written, back, opened, kept, zoomed, file: file.length > 0, odd, reset: pictures.state(),
                 hidden: document.querySelector('.orb-pictures').hidden };
    });
    assert.deepEqual(out.back, out.written);
    assert.ok(out.opened.c.exact, 'the module writes exact values');
    assert.deepEqual(out.kept.c, out.opened.c, 'an unchanged view keeps them');
    assert.notEqual(out.zoomed.c.width, out.kept.c.width);
    assert.equal(out.zoomed.c.exact, undefined, 'a view changed in the panel drops them');
    assert.ok(out.file, 'the module takes the state back');
    assert.equal(out.odd.nmax, 100, "an odd nmax falls back to the default");
    assert.equal(out.odd.palette, 'classic');
    assert.deepEqual(out.odd.c, { overview: true });
    assert.equal(out.reset.open, false);
    assert.equal(out.hidden, true);
    await page.close();
});

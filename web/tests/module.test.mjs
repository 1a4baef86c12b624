// The module's pictures and workbenches by handle, under Node.js without a
// browser, through the page's own core.ts (the module from build/web, or the
// folder ORBITULA_WEB_BUILD names):
//   node --test web/tests/module.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = process.env.ORBITULA_WEB_BUILD ?? path.join(here, '..', '..', 'build', 'web');

let core, module, PICTURE_DESCRIPTION;
before(async () => {
    const bundled = await esbuild.build({
        stdin: { contents: "export { Core } from './core';\nexport { PICTURE_DESCRIPTION } from './pictureDescription';",
                 resolveDir: path.join(here, '..', 'src'), loader: 'ts' },
        bundle: true, format: 'esm', platform: 'node', write: false, logLevel: 'warning',
    });
    const page = await import(`data:text/javascript;base64,${Buffer.from(bundled.outputFiles[0].text).toString('base64')}`);
    PICTURE_DESCRIPTION = page.PICTURE_DESCRIPTION;
    const createOrbitula = createRequire(import.meta.url)(path.join(root, 'orbitula.js'));
    module = await createOrbitula({ noInitialRun: true, wasmBinary: fs.readFileSync(path.join(root, 'orbitula.wasm')) });
    core = new page.Core(module);
    core.setSeparator('.');
});

const view = (more = {}) => ({ formula: 'z^2+c', plane: 'c', a: '0', b: '0', centerRe: '-0.5', centerIm: '0',
                               width: '3', columns: 24, rows: 10, nmax: 60, palette: 'classic', smooth: false, ...more });

test("the page's description has the keys and kinds the module's reader takes", () => {
    assert.deepEqual(core.pictureKeys(), PICTURE_DESCRIPTION);
});

test('a description the reader refuses gets its German reason and no picture', () => {
    const { nmax, ...noNmax } = view();
    const cases = [
        ['not JSON', '{"formula"', 'kein JSON-Objekt'],
        ['not an object', '[1, 2]', 'kein JSON-Objekt'],
        ['a key missing', noNmax, '\u201Enmax\u201C fehlt'],
        ['an unknown key', view({ colour: 'red' }), '\u201Ecolour\u201C ist kein Teil'],
        ['a number as text', view({ columns: '24' }), '\u201Ecolumns\u201C muss eine ganze Zahl sein'],
        ['a fraction', view({ nmax: 1.5 }), '\u201Enmax\u201C muss eine ganze Zahl sein'],
        ['beyond int', view({ rows: 2 ** 40 }), '\u201Erows\u201C muss eine ganze Zahl sein'],
        ['another plane', view({ plane: 'w' }), '\u201Eplane\u201C muss einer von \u201Ec\u201C, \u201Ez\u201C sein'],
        ['another palette', view({ palette: 'rainbow' }), '\u201Epalette\u201C muss einer von'],
        ['a flag as number', view({ periods: 1 }), '\u201Eperiods\u201C muss true oder false sein'],
    ];
    for (const [name, description, reason] of cases) {
        const text = typeof description === 'string' ? description : JSON.stringify(description);
        const opened = JSON.parse(module.ccall('orb_picture_open', 'string', ['string'], [text]));
        assert.deepEqual(Object.keys(opened), ['error'], name);
        assert.ok(opened.error.startsWith('Bildbeschreibung: ') && opened.error.includes(reason), `${name}: ${opened.error}`);
    }
    // The grid's and the texts' own errors pass through.
    for (const more of [{ width: '0' }, { centerRe: 'x' }, { columns: 0 }]) {
        assert.throws(() => core.openPicture(view(more)), Error, JSON.stringify(more));
    }
});

test('rows asked of one open picture block by block are the rows of the whole, with their outcomes and moduli', () => {
    for (const more of [{}, { smooth: true, palette: 'safe' }, { plane: 'z', a: '-0.12', b: '0.75', centerRe: '0' }]) {
        const v = view(more);
        const whole = core.openPicture(v);
        const all = whole.rows(0, v.rows);
        whole.close();
        const picture = core.openPicture(v);
        const parts = [[0, 3], [3, 1], [4, 6]].map(([first, count]) => picture.rows(first, count));
        picture.close();
        for (const key of ['rgba', 'outcomes', 'moduli']) {
            assert.deepEqual(parts.flatMap((p) => [...p[key]]), [...all[key]], `${JSON.stringify(more)}: ${key}`);
        }
        assert.equal(all.periods, null);
        all.outcomes.forEach((o, i) => {
            const black = all.rgba[4 * i] + all.rgba[4 * i + 1] + all.rgba[4 * i + 2] === 0;
            assert.equal(o === -1, black, `pixel ${i}: outcome ${o}`);
            assert.equal(all.moduli[i] > 2, o >= 0, `pixel ${i}: outcome ${o}, modulus ${all.moduli[i]}`);
        });
    }
});

test("outcomes and periods are the CLI's for the same view", () => {
    const v = view({ nmax: 200, periods: true });
    const picture = core.openPicture(v);
    const rows = picture.rows(0, v.rows);
    picture.close();
    const cli = JSON.parse(execFileSync(process.execPath, [path.join(here, '..', 'orbitula-cli.mjs'), '--separator', '.',
        'picture', '--center', v.centerRe, v.centerIm, '--width', v.width, '--size', `${v.columns}x${v.rows}`,
        '--nmax', String(v.nmax), '--format', 'json', '--periods'], { env: { ...process.env, ORBITULA_WEB_BUILD: root } }));
    const steps = cli.steps.flat(), periods = cli.periods.flat();
    assert.deepEqual([...rows.outcomes].map((o) => (o === -1 ? null : o < -1 ? -1 : o)), steps);
    assert.deepEqual([...rows.periods].map((p) => p || null), periods);
    assert.ok(periods.includes(1) && periods.includes(2), 'the view holds the cardioid and the disc of period 2');
    assert.ok(rows.moduli.every((m) => m === 0));
});

test('rows outside the picture, and pictures or workbenches closed or never opened, are refused, never a crash', () => {
    const picture = core.openPicture(view());
    for (const [first, count] of [[-1, 1], [9, 2], [0, -1]]) {
        assert.throws(() => picture.rows(first, count), /liegen nicht im Bild mit 10 Zeilen/, `${first}, ${count}`);
    }
    const handle = JSON.parse(module.ccall('orb_picture_open', 'string', ['string'], [JSON.stringify(view())])).handle;
    const rows = (h) => module.ccall('orb_picture_rows', 'string', Array(7).fill('number'), [h, 0, 1, 0, 0, 0, 0]);
    const close = (h) => module.ccall('orb_picture_close', 'string', ['number'], [h]);
    assert.equal(rows(handle), '');
    assert.equal(module.ccall('orb_picture_rows', 'string', Array(7).fill('number'), [handle, 0, 1, 0, 0, 8, 0]),
                 'Das Bild wurde ohne Perioden geöffnet.');
    assert.equal(close(handle), '');
    for (const h of [handle, 0, -3, 99999]) {
        assert.match(rows(h), new RegExp(`^Das Bild Nr. ${h} gibt es nicht`));
        assert.match(close(h), new RegExp(`^Das Bild Nr. ${h} gibt es nicht`));
    }
    picture.close();
    assert.throws(() => picture.rows(0, 1), /gibt es nicht/);

    const one = core.newWorkbench(), two = core.newWorkbench();
    one.run('edit Edit7 z^3+c');
    assert.deepEqual([one.show().Edit7, two.show().Edit7], ['z^3+c', 'z^2+c'], 'each workbench its own');
    one.free();
    assert.throws(() => one.show(), /Die Arbeitsfläche Nr. 0 gibt es nicht/);
    const freed = module.ccall('orb_workbench_new', 'number', [], []);
    assert.equal(module.ccall('orb_workbench_free', 'string', ['number'], [freed]), '');
    assert.match(module.ccall('orb_workbench_free', 'string', ['number'], [freed]), /gibt es nicht/);
    for (const [name, types, args] of [['orb_run', ['string'], ['show']], ['orb_members', ['number'], [0]],
                                       ['orb_view', ['number', 'number', 'string'], [0, 0, '']],
                                       ['orb_session_open', ['string'], ['{}']]]) {
        const out = JSON.parse(module.ccall(name, 'string', ['number', ...types], [freed, ...args]));
        assert.match(out.error, new RegExp(`Arbeitsfläche Nr. ${freed} gibt es nicht`), name);
    }
    assert.equal(module.ccall('orb_session_save', 'string', ['number', 'string'], [freed, '']), '');
    assert.equal(two.show().Edit7, 'z^2+c', 'the other workbench goes on');
    two.free();
});

test("a panel's overview: the z-plane's circle, the classic frame where the set fits it, another formula's own", () => {
    core.setSeparator(',');
    try {
        const classic = { centerRe: '-0,7', centerIm: '0', width: '3' };
        const cases = [
            ['the z-plane', ['z', '', '', '', 400, 400], { centerRe: '0', centerIm: '0', width: '4,4' }],
            ['z^2+c', ['c', 'z^2+c', '0', '0', 300, 300], classic],
            ['a wide panel: the height decides', ['c', 'z^2+c', '0', '0', 600, 300], { ...classic, width: '6' }],
            ['no formula yet', ['c', 'z^2+', '0', '0', 300, 300], classic],
        ];
        for (const [name, args, place] of cases) assert.deepEqual(core.overview(...args), place, name);
        // z^3+c is symmetric about the imaginary axis and wider than the classic frame.
        const cubic = core.overview('c', 'z^3+c', '0', '0', 300, 300);
        assert.equal(cubic.centerRe, '0');
        assert.ok(Number(cubic.width.replace(',', '.')) > 3, cubic.width);
    } finally {
        core.setSeparator('.');
    }
});

test('a click types the start back where the z fields left it, then the pixel', () => {
    const cases = [
        ['c-plane, the fields at the start', 'c', { Edit1: '0.5', Edit2: '0' }, 'edit Edit3 0.25\nedit Edit4 -0.1'],
        ['c-plane after transfers', 'c', { Edit1: '0.31', Edit2: '-0.7' },
         'edit Edit1 0.5\nedit Edit2 0\nedit Edit3 0.25\nedit Edit4 -0.1'],
        ['z-plane', 'z', { Edit1: '0.31', Edit2: '-0.7' }, 'edit Edit1 0.25\nedit Edit2 -0.1'],
    ];
    for (const [name, plane, fields, lines] of cases) {
        assert.equal(core.clickLines(plane, fields, ['0.5', '0'], '0.25', '-0.1'), lines, name);
    }
});

test("the Folge view's axis: logarithmic over many decades, its ticks in the separator, members beyond the doubles on top", () => {
    core.setSeparator(',');
    try {
        const log = core.sequenceAxis([0, 1, 2, 5, 26, 677, 458330, Infinity], 400, 40, 600, 60);
        assert.equal(log.log, true);
        assert.deepEqual(log.ticks.map(([, label]) => label), ['0,1', '1', '10', '100', '1000', '1E4', '1E5', '1E6']);
        const h = [...log.heights];
        assert.equal(h[0], 0, 'a modulus 0 at the bottom');
        assert.equal(h[2], log.two);
        assert.ok(h.slice(0, 7).every((x, n) => n === 0 || x > h[n - 1]), h.join(' '));
        assert.equal(h[7], Infinity);

        const linear = core.sequenceAxis([0.5, 0.9, 1.2], 400, 40, 600, 60);
        assert.equal(linear.log, false);
        assert.deepEqual(linear.ticks.map(([, label]) => label), ['0', '0,5', '1', '1,5', '2']);
        assert.ok(linear.two > 0.9 && linear.two < 1, 'the line |z| = 2 just under the top');

        const empty = core.sequenceAxis([], 400, 40, 600, 60);
        assert.deepEqual([empty.members, empty.heights.length], [[], 0]);
        const many = core.sequenceAxis(Array(1000).fill(1), 400, 40, 600, 60);
        assert.deepEqual(many.members, [0, 100, 200, 300, 400, 500, 600, 700, 800, 900]);
    } finally {
        core.setSeparator('.');
    }
});

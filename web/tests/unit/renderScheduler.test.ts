// Which worker computes which rows: coarse first, blocks sized by the time
// they take, stale work dropped, stuck workers replaced, pictures closed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import type { PictureView } from '../../src/core';
import type { RenderReply, RowsRequest } from '../../src/pictures/renderProtocol';
import { RenderScheduler, type RenderTarget } from '../../src/pictures/renderScheduler';
import { FakeClock } from './fakeClock';

class FakeWorker {
    readonly requests: RowsRequest[] = [];
    /** The jobs it was told to close, in order. */
    readonly closed: number[] = [];
    terminated = false;
    constructor(private readonly reply: (r: RenderReply) => void, readonly broke: () => void) {}

    get last(): RowsRequest { return this.requests.at(-1)!; }

    /** Answers the last request, as if it took `ms`. */
    answer(ms = 1): void {
        const { job, rowBegin, rowEnd, view } = this.last;
        this.reply({ job, rowBegin, rowEnd, ms, rgba: new Uint8ClampedArray(4 * view.columns * (rowEnd - rowBegin)) });
    }

    refuse(error: string): void {
        const { job, rowBegin, rowEnd } = this.last;
        this.reply({ job, rowBegin, rowEnd, ms: 1, error });
    }
}

function view(columns: number, rows: number, nmax = 100): PictureView {
    return { formula: 'z^2+c', plane: 'c', a: '0', b: '0', centerRe: '-0,5', centerIm: '0', width: '3',
             columns, rows, nmax, palette: 'classic', smooth: false };
}

interface Seen { rows: [boolean, number, number][]; progress: number[]; done: number; failed: string[] }

function target(): RenderTarget & { seen: Seen } {
    const seen: Seen = { rows: [], progress: [], done: 0, failed: [] };
    return {
        seen,
        rows: (_view, rowBegin, rowEnd, rgba, coarse) => {
            assert.equal(rgba.length, 4 * _view.columns * (rowEnd - rowBegin));
            seen.rows.push([coarse, rowBegin, rowEnd]);
        },
        progress: (f) => seen.progress.push(f),
        done: () => seen.done++,
        failed: (reason) => seen.failed.push(reason),
    };
}

function pool(size: number, separator: '.' | ',' = ',') {
    const clock = new FakeClock();
    const workers: FakeWorker[] = [];
    const scheduler = new RenderScheduler((reply, broke) => {
        const w = new FakeWorker(reply, broke);
        workers.push(w);
        return { post: (r) => { if ('close' in r) w.closed.push(r.job); else w.requests.push(r); },
                 terminate: () => { w.terminated = true; } };
    }, size, () => separator, clock);
    const busy = () => workers.filter((w) => !w.terminated && w.requests.length > 0);
    return { clock, workers, scheduler, busy };
}

/** Answers on one worker until it is asked for nothing more; the blocks it was asked for. */
function drain(w: FakeWorker, ms: number): [number, number, number][] {
    const blocks: [number, number, number][] = [];
    for (let seen = 0; w.requests.length > seen; seen++) {
        const r = w.last;
        blocks.push([r.view.columns, r.rowBegin, r.rowEnd]);
        w.answer(ms);
    }
    return blocks;
}

test('the quarter picture comes whole before the picture, each in blocks that cover every row once', () => {
    const { workers, scheduler } = pool(1);
    const t = target();
    scheduler.render('c', view(40, 30), t);
    const blocks = drain(workers[0], 0.5);
    const coarse = blocks.filter(([columns]) => columns === 10), fine = blocks.filter(([columns]) => columns === 40);
    assert.equal(coarse.length + fine.length, blocks.length);
    assert.ok(blocks.indexOf(fine[0]) === coarse.length, 'no row of the picture before the quarter picture is done');
    for (const [part, rows] of [[coarse, 8], [fine, 30]] as const) {
        let next = 0;
        for (const [, begin, end] of part) {
            assert.ok(begin === next && end > begin, `${begin}..${end} after ${next}`);
            assert.ok(end - begin <= Math.ceil(rows / 8), 'a block holds at most an eighth of the rows');
            next = end;
        }
        assert.equal(next, rows);
    }
    assert.deepEqual(t.seen.rows, blocks.map(([columns, b, e]) => [columns === 10, b, e]));
    assert.equal(t.seen.progress.at(-1), 1);
    assert.ok(t.seen.progress.every((p, i) => i === 0 || p > t.seen.progress[i - 1]));
    assert.deepEqual([t.seen.done, t.seen.failed], [1, []]);
    assert.ok(workers[0].requests.every((r) => r.separator === ','));
    // The worker keeps one open picture per phase: the quarter's blocks must not reach the picture's.
    assert.ok(workers[0].requests.every((r) => (r.phase === 0) === (r.view.columns === 10)));

    // A second worker waits rather than start the picture while the quarter is still out.
    const two = pool(2);
    two.scheduler.render('c', view(40, 4), target());
    assert.deepEqual(two.workers.map((w) => w.requests.length), [1, 0]);
    two.workers[0].answer();
    assert.deepEqual(two.workers.map((w) => w.last.view.columns), [40, 40]);
});

test('a block is sized by the time the blocks before took, and by the steps it may take at worst', () => {
    const cases: { name: string; v: PictureView; ms: number; rows: number }[] = [
        { name: 'quick rows', v: view(100, 400), ms: 0.1, rows: 50 },
        // 16 ms a block: a row of 100 pixels that took 8 ms allows 2 rows
        { name: 'slow rows', v: view(100, 400), ms: 100, rows: 1 },
        { name: 'long nmax', v: view(400, 400, 1000), ms: 0.1, rows: 5 },
        { name: 'nmax beyond a row', v: view(400, 400, 1e5), ms: 0.1, rows: 1 },
    ];
    for (const { name, v, ms, rows } of cases) {
        const { workers, scheduler } = pool(1);
        scheduler.render('c', v, target());
        const fine = drain(workers[0], ms).filter(([columns]) => columns === v.columns);
        // The first blocks still learn the speed; the later ones show what it gave.
        const later = fine.slice(4, -1).map(([, b, e]) => e - b);
        assert.ok(later.length > 0 && later.every((n) => n === rows), `${name}: ${later}`);
    }
});

test('a panel opened again starts with the speed its last picture measured', () => {
    const { workers, scheduler } = pool(1);
    scheduler.render('c', view(100, 400), target());
    drain(workers[0], 500);
    scheduler.render('c', view(100, 400), target());
    scheduler.render('z', view(100, 400), target());
    const firsts = new Map<number, number>();
    for (let i = 0; i < 4; i++) {
        const r = workers[0].last;
        if (!firsts.has(r.job)) firsts.set(r.job, r.rowEnd - r.rowBegin);
        workers[0].answer(0.01);
    }
    // The slow c-plane begins with single rows; the new z-plane, on the default
    // estimate, with an eighth of its quarter picture.
    assert.deepEqual([...firsts.values()].sort((a, b) => a - b), [1, 13]);
});

test('a change of view drops the old job at once: its rows in flight are not shown, no more are asked for', () => {
    const { workers, scheduler } = pool(2);
    const old = target(), next = target();
    scheduler.render('c', view(40, 40), old);
    const oldJob = workers[0].last.job;
    assert.equal(workers[1].last.job, oldJob, 'both workers on the first picture');
    scheduler.render('c', view(80, 40), next);
    assert.ok(workers.every((w) => w.requests.length === 1), 'nothing more asked while both are busy');
    workers[0].answer();
    workers[1].answer();
    assert.deepEqual(old.seen, { rows: [], progress: [], done: 0, failed: [] });
    assert.ok(workers.every((w) => w.last.job !== oldJob && w.last.view.columns === 20), 'both now on the new quarter');

    scheduler.cancel('c');
    workers[0].answer();
    workers[1].answer();
    assert.equal(next.seen.rows.length, 0);
    assert.ok(workers.every((w) => w.requests.length === 2), 'a cancelled panel asks for nothing');
});

test('a worker still busy with a stale block 40 ms after the change is replaced; one that answered is kept', () => {
    const { clock, workers, scheduler } = pool(2);
    const t = target();
    scheduler.render('c', view(40, 40), t);
    scheduler.render('c', view(40, 40), t);
    workers[0].answer();
    clock.advance(39);
    assert.equal(workers.length, 2);
    clock.advance(1);
    assert.deepEqual(workers.map((w) => w.terminated), [false, true, false]);
    const current = workers[0].last.job;
    assert.equal(workers[2].last.job, current, 'the new worker takes up the current picture at once');

    // Busy with the current picture is not stuck.
    scheduler.render('z', view(40, 40), target());
    clock.advance(1000);
    assert.equal(workers.length, 3);
});

test('with two panels, the workers take turns between them', () => {
    const { workers, scheduler } = pool(1);
    scheduler.render('c', view(40, 40), target());
    scheduler.render('z', view(40, 40), target());
    const jobs: number[] = [];
    for (let i = 0; i < 8; i++) {
        jobs.push(workers[0].last.job);
        workers[0].answer();
    }
    // The first block went out before the second panel came.
    const after = jobs.slice(1);
    assert.ok(after.includes(1) && after.includes(2) && after.every((j, i) => i === 0 || j !== after[i - 1]),
              String(jobs));
});

test('a failure ends only its own picture: the worker\'s reason, or that the worker could not start', () => {
    const { workers, scheduler } = pool(2);
    const c = target(), z = target();
    scheduler.render('c', view(40, 40), c);
    scheduler.render('z', view(40, 40), z);
    // Both workers began on the c-plane.
    workers[0].refuse('Die Formel ist leer.');
    workers[1].answer();
    assert.ok(workers.every((w) => w.last.job === 2), 'the failed picture asks for nothing more');
    workers[0].broke();
    assert.deepEqual([c.seen.failed, z.seen.failed], [['Die Formel ist leer.'],
                                                      ['Der Rechenprozess für die Bilder konnte nicht starten.']]);

    // A worker that breaks while idle fails nobody.
    const idle = pool(1);
    idle.workers[0].broke();
    const later = target();
    idle.scheduler.render('c', view(8, 8), later);
    drain(idle.workers[0], 1);
    assert.deepEqual([later.seen.done, later.seen.failed], [1, []]);
});

test('a job done, failed or dropped is closed on every worker that had its rows, once, and on no other', () => {
    const cases: { name: string; workers: number; v: PictureView; end: (p: ReturnType<typeof pool>) => void;
                   closed: number[][] }[] = [
        { name: 'done', workers: 1, v: view(40, 8), end: (p) => drain(p.workers[0], 1), closed: [[1]] },
        { name: 'a new view', workers: 2, v: view(40, 40), end: (p) => p.scheduler.render('c', view(40, 40), target()),
          closed: [[1], [1]] },
        { name: 'cancelled', workers: 2, v: view(40, 40), end: (p) => p.scheduler.cancel('c'), closed: [[1], [1]] },
        { name: 'failed', workers: 2, v: view(40, 40), end: (p) => p.workers[1].refuse('Die Formel ist leer.'),
          closed: [[1], [1]] },
        // A single row of the quarter picture goes to the first worker only.
        { name: 'only the worker that had rows', workers: 2, v: view(40, 4), end: (p) => p.scheduler.cancel('c'),
          closed: [[1], []] },
    ];
    for (const { name, workers: size, v, end, closed } of cases) {
        const p = pool(size);
        p.scheduler.render('c', v, target());
        assert.ok(p.workers.every((w) => w.closed.length === 0), `${name}: nothing closed while it runs`);
        end(p);
        // Whatever comes back late for it changes nothing.
        for (const w of p.workers) if (w.last?.job === 1) w.answer();
        assert.deepEqual(p.workers.map((w) => w.closed), closed, name);
    }
});

// Which worker computes which rows of which picture. A picture is computed
// coarse first (a quarter of the columns and rows), then in small blocks of
// rows; every block is asked for only when a worker is free, so a new view
// takes over as soon as the blocks in flight are back, and their rows are
// dropped by their stale job number. A worker keeps a job's pictures open
// from its first block on; once the job is done or dropped it is told to
// close them.
import type { PictureView } from '../core';
import { browserClock, type Clock } from './clock';
import type { RenderReply, RenderRequest } from './renderProtocol';

export interface RenderTarget {
    /** Rows of the quarter picture (coarse) or of the picture itself. */
    rows(view: PictureView, rowBegin: number, rowEnd: number, rgba: Uint8ClampedArray, coarse: boolean): void;
    progress(fraction: number): void;
    done(ms: number): void;
    failed(reason: string): void;
}

/** A worker as the scheduler needs it. */
export interface PictureWorker {
    post(request: RenderRequest): void;
    terminate(): void;
}

/** Starts a worker whose replies go to `replied`, and whose failure to start goes to `broke`. */
export type StartWorker = (replied: (reply: RenderReply) => void, broke: () => void) => PictureWorker;

/** Wanted time of one block: short, so a change of view waits for little. */
const BLOCK_MS = 16;
/**
 * A worker still busy with a stale block this long after a change is
 * replaced by a new one (which starts in about 60 ms): one row of a long
 * nmax can take far longer than a block should.
 */
const STALE_LIMIT_MS = 40;
/**
 * Steps one block may take at worst (every pixel to nmax): where a long nmax
 * meets the set, the estimate from the blocks before says nothing, and a
 * block of many rows would hold its worker for seconds after a change.
 */
const BLOCK_STEPS = 2e6;
const COARSE = 4;

interface Phase { view: PictureView; next: number; arrived: number }

interface Job {
    id: number;
    target: RenderTarget;
    phases: Phase[];
    /** Estimated milliseconds per pixel, from the blocks back so far. */
    msPerPixel: number;
    pixelsDone: number;
    pixelsTotal: number;
    started: number;
}

interface Slot {
    worker: PictureWorker;
    job: number;
    phase: number;
    /** The jobs this worker has had rows of, whose pictures it keeps open. */
    opened: Set<number>;
}

export function coarseView(view: PictureView): PictureView {
    return { ...view, columns: Math.max(1, Math.ceil(view.columns / COARSE)),
             rows: Math.max(1, Math.ceil(view.rows / COARSE)) };
}

export class RenderScheduler {
    private readonly slots: Slot[] = [];
    private readonly jobs = new Map<string, Job>();
    private readonly byId = new Map<number, Job>();
    private readonly speed = new Map<string, number>();
    private nextId = 1;
    private turn = 0;

    constructor(private readonly startWorker: StartWorker, size: number, private readonly separator: () => '.' | ',',
                private readonly clock: Clock = browserClock) {
        for (let i = 0; i < size; i++) this.slots.push(this.spawn());
    }

    get size(): number { return this.slots.length; }

    /** Computes `view` for `key` (a panel), replacing whatever it computed before. */
    render(key: string, view: PictureView, target: RenderTarget): void {
        this.cancel(key);
        const coarse = coarseView(view);
        const job: Job = {
            id: this.nextId++, target, phases: [{ view: coarse, next: 0, arrived: 0 }, { view, next: 0, arrived: 0 }],
            msPerPixel: this.speed.get(key) ?? 0.01, pixelsDone: 0,
            pixelsTotal: coarse.columns * coarse.rows + view.columns * view.rows, started: this.clock.now(),
        };
        this.jobs.set(key, job);
        this.byId.set(job.id, job);
        this.pump();
    }

    cancel(key: string): void {
        const job = this.jobs.get(key);
        if (!job) return;
        this.jobs.delete(key);
        this.drop(job);
        this.speed.set(key, job.msPerPixel);
        this.clock.after(STALE_LIMIT_MS, () => this.replaceStale());
    }

    private spawn(): Slot {
        const slot: Slot = {
            worker: this.startWorker((reply) => this.arrived(slot, reply), () => {
                const job = this.byId.get(slot.job);
                slot.job = 0;
                if (job) this.fail(job, 'Der Rechenprozess für die Bilder konnte nicht starten.');
            }),
            job: 0, phase: 0, opened: new Set(),
        };
        return slot;
    }

    private replaceStale(): void {
        this.slots.forEach((slot, i) => {
            if (slot.job !== 0 && !this.byId.has(slot.job)) {
                slot.worker.terminate();
                this.slots[i] = this.spawn();
            }
        });
        this.pump();
    }

    private arrived(slot: Slot, reply: RenderReply): void {
        slot.job = 0;
        const job = this.byId.get(reply.job);
        if (job) {
            if ('error' in reply) {
                this.fail(job, reply.error);
            } else {
                const phase = job.phases[slot.phase];
                const pixels = phase.view.columns * (reply.rowEnd - reply.rowBegin);
                if (pixels > 0) job.msPerPixel = 0.5 * job.msPerPixel + 0.5 * Math.max(reply.ms, 0.05) / pixels;
                job.pixelsDone += pixels;
                phase.arrived += reply.rowEnd - reply.rowBegin;
                job.target.rows(phase.view, reply.rowBegin, reply.rowEnd, reply.rgba, slot.phase === 0);
                job.target.progress(job.pixelsDone / job.pixelsTotal);
                if (job.phases.every((p) => p.arrived >= p.view.rows)) this.finish(job);
            }
        }
        this.pump();
    }

    private finish(job: Job): void {
        for (const [key, j] of this.jobs) if (j === job) { this.jobs.delete(key); this.speed.set(key, job.msPerPixel); }
        this.drop(job);
        job.target.done(this.clock.now() - job.started);
    }

    private fail(job: Job, reason: string): void {
        for (const [key, j] of this.jobs) if (j === job) this.jobs.delete(key);
        this.drop(job);
        job.target.failed(reason);
    }

    private drop(job: Job): void {
        this.byId.delete(job.id);
        for (const slot of this.slots) {
            if (slot.opened.delete(job.id)) slot.worker.post({ job: job.id, close: true });
        }
    }

    private pump(): void {
        for (const slot of this.slots) {
            if (slot.job !== 0) continue;
            const task = this.nextTask();
            if (!task) return;
            const { job, phaseIndex, rowBegin, rowEnd } = task;
            slot.job = job.id;
            slot.phase = phaseIndex;
            slot.opened.add(job.id);
            slot.worker.post({ job: job.id, phase: phaseIndex, view: job.phases[phaseIndex].view, rowBegin, rowEnd,
                               separator: this.separator() });
        }
    }

    // The panels take turns; the whole coarse picture comes before the fine rows.
    private nextTask(): { job: Job; phaseIndex: number; rowBegin: number; rowEnd: number } | null {
        const jobs = [...this.jobs.values()];
        for (let k = 0; k < jobs.length; k++) {
            const job = jobs[(this.turn + k) % jobs.length];
            const phaseIndex = job.phases[0].arrived < job.phases[0].view.rows ? 0 : 1;
            const phase = job.phases[phaseIndex];
            if (phase.next >= phase.view.rows) continue;
            const perRow = Math.max(job.msPerPixel * phase.view.columns, 1e-3);
            const atWorst = Math.floor(BLOCK_STEPS / (phase.view.columns * phase.view.nmax));
            const rows = Math.max(1, Math.min(Math.floor(BLOCK_MS / perRow), Math.ceil(phase.view.rows / 8), atWorst));
            const rowBegin = phase.next;
            phase.next = Math.min(phase.view.rows, rowBegin + rows);
            this.turn = (this.turn + k + 1) % Math.max(jobs.length, 1);
            return { job, phaseIndex, rowBegin, rowEnd: phase.next };
        }
        return null;
    }
}

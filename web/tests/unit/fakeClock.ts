// A clock the test moves by hand; its timers run when it passes them.
import type { Clock } from '../../src/pictures/clock';

export class FakeClock implements Clock {
    private timers: { id: number; at: number; run: () => void }[] = [];
    private lastId = 0;

    // Far from zero, as a page's clock is once anyone can touch it.
    constructor(private time = 10_000) {}

    now(): number { return this.time; }

    after(ms: number, run: () => void): number {
        this.timers.push({ id: ++this.lastId, at: this.time + ms, run });
        return this.lastId;
    }

    cancel(timer: number): void {
        this.timers = this.timers.filter((t) => t.id !== timer);
    }

    advance(ms: number): void {
        const until = this.time + ms;
        for (;;) {
            const due = this.timers.filter((t) => t.at <= until).sort((a, b) => a.at - b.at || a.id - b.id)[0];
            if (!due) break;
            this.cancel(due.id);
            this.time = due.at;
            due.run();
        }
        this.time = until;
    }
}

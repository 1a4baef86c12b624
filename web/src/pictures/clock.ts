// Time and timers as the pictures' logic sees them: the browser's here, a
// hand-moved clock in the tests.

export interface Clock {
    /** Milliseconds, as performance.now(). */
    now(): number;
    after(ms: number, run: () => void): number;
    cancel(timer: number): void;
}

export const browserClock: Clock = {
    now: () => performance.now(),
    after: (ms, run) => setTimeout(run, ms),
    cancel: (timer) => clearTimeout(timer),
};

// What the pointers, the wheel and the keys on a panel mean: a click (or tap)
// names a pixel, a drag pans, the wheel and two fingers zoom, a double click
// returns to the overview; arrows pan, + and - zoom, Pos1 shows the overview.
// While a gesture lasts, only a preview moves; the view changes at its end.
// Coordinates are the panel's own CSS pixels.
import { browserClock, type Clock } from './clock';

const DRAG_THRESHOLD = 3;  // pixels a pointer may move and still click
const DOUBLE_CLICK_MS = 300;

export interface GestureHandler {
    click(x: number, y: number): void;
    pan(dx: number, dy: number): void;
    /** factor > 1 enlarges; (x, y) keeps its place; then a pan by (dx, dy). */
    zoom(factor: number, x: number, y: number, dx?: number, dy?: number): void;
    overview(): void;
    /** A preview while the gesture lasts: scale about (x, y), then shift. */
    preview(scale: number, x: number, y: number, dx: number, dy: number): void;
    hover(x: number, y: number): void;
}

export interface PointerAt { id: number; x: number; y: number; mouse: boolean }

/**
 * How far the wheel zooms: a notch (100 pixels) by 1.25, never beyond a half
 * or a double per event; null where the wheel did not turn this way.
 */
export function wheelFactor(deltaY: number, deltaMode: number): number | null {
    // deltaMode as WheelEvent's: 0 pixels, 1 lines, 2 pages
    const lines = deltaMode === 1 ? deltaY * 33 : deltaMode === 2 ? deltaY * 400 : deltaY;
    if (lines === 0) return null;
    return Math.min(2, Math.max(0.5, Math.pow(1.25, -lines / 100)));
}

export class GestureTracker {
    private readonly pointers = new Map<number, { x: number; y: number }>();
    private press: { x: number; y: number } | null = null;
    private dragging = false;
    private pinch: { dist: number; mid: { x: number; y: number }; scale: number; shift: { x: number; y: number } } | null = null;
    private clickTimer = 0;
    private lastClickAt = 0;

    constructor(private readonly h: GestureHandler, private readonly clock: Clock = browserClock) {}

    /** Whether the press starts a gesture (only the main mouse button does). */
    accepts(mouse: boolean, button: number): boolean {
        return !mouse || button === 0;
    }

    down(p: PointerAt): void {
        this.pointers.set(p.id, { x: p.x, y: p.y });
        if (this.pointers.size === 1) {
            this.press = { x: p.x, y: p.y };
            this.dragging = false;
        } else if (this.pointers.size === 2) {
            const t = this.two();
            this.pinch = { dist: Math.max(t.dist, 1), mid: t.mid, scale: 1, shift: { x: 0, y: 0 } };
            this.press = null;
            this.dragging = false;
        }
    }

    move(p: PointerAt): void {
        if (!this.pointers.has(p.id)) {
            if (p.mouse) this.h.hover(p.x, p.y);
            return;
        }
        this.pointers.set(p.id, { x: p.x, y: p.y });
        const pinch = this.pinch;
        if (pinch && this.pointers.size >= 2) {
            const t = this.two();
            pinch.scale = Math.max(t.dist, 1) / pinch.dist;
            pinch.shift = { x: t.mid.x - pinch.mid.x, y: t.mid.y - pinch.mid.y };
            this.h.preview(pinch.scale, pinch.mid.x, pinch.mid.y, pinch.shift.x, pinch.shift.y);
        } else if (this.press) {
            const dx = p.x - this.press.x, dy = p.y - this.press.y;
            if (!this.dragging && Math.abs(dx) + Math.abs(dy) > DRAG_THRESHOLD) this.dragging = true;
            if (this.dragging) this.h.preview(1, 0, 0, dx, dy);
        }
    }

    /** A pointer lifted, or taken away by the browser (`cancelled`): a cancelled press neither clicks nor pans. */
    up(p: PointerAt, cancelled: boolean): void {
        if (!this.pointers.has(p.id)) return;
        this.pointers.delete(p.id);
        if (this.pinch) {
            if (this.pointers.size === 0) {
                const pinch = this.pinch;
                this.pinch = null;
                if (pinch.scale !== 1 || pinch.shift.x !== 0 || pinch.shift.y !== 0) {
                    this.h.zoom(pinch.scale, pinch.mid.x, pinch.mid.y, pinch.shift.x, pinch.shift.y);
                }
            }
            return;
        }
        if (!this.press || cancelled) { this.press = null; return; }
        const from = this.press;
        this.press = null;
        if (this.dragging) {
            this.dragging = false;
            this.h.pan(p.x - from.x, p.y - from.y);
            return;
        }
        // The click waits for a second one, which makes it a double click instead.
        const now = this.clock.now();
        if (now - this.lastClickAt < DOUBLE_CLICK_MS) {
            this.clock.cancel(this.clickTimer);
            this.lastClickAt = 0;
            this.h.overview();
            return;
        }
        this.lastClickAt = now;
        this.clickTimer = this.clock.after(DOUBLE_CLICK_MS, () => this.h.click(from.x, from.y));
    }

    wheel(deltaY: number, deltaMode: number, x: number, y: number): void {
        const factor = wheelFactor(deltaY, deltaMode);
        if (factor === null) return;
        this.h.preview(factor, x, y, 0, 0);
        this.h.zoom(factor, x, y);
    }

    /** What the key does on a panel of `width` by `height`; null where it is none of the panel's. */
    key(key: string, width: number, height: number): (() => void) | null {
        const step = Math.round(width / 10);
        const h = this.h;
        const keys: Record<string, () => void> = {
            ArrowLeft: () => h.pan(step, 0), ArrowRight: () => h.pan(-step, 0),
            ArrowUp: () => h.pan(0, step), ArrowDown: () => h.pan(0, -step),
            '+': () => h.zoom(1.25, width / 2, height / 2), '-': () => h.zoom(0.8, width / 2, height / 2),
            Home: () => h.overview(),
        };
        return keys[key] ?? null;
    }

    private two() {
        const [a, b] = [...this.pointers.values()];
        return { dist: Math.hypot(a.x - b.x, a.y - b.y), mid: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 } };
    }
}

// Pointer gestures on a panel: a click (or tap) names a pixel, a drag pans,
// the wheel and two fingers zoom, a double click returns to the overview;
// the panel, once clicked, takes the keys (arrows pan, + and - zoom, Pos1).
// While a gesture lasts, only a preview moves; the view changes at its end.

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

export function attachGestures(element: HTMLElement, h: GestureHandler): void {
    const pointers = new Map<number, { x: number; y: number }>();
    let press: { x: number; y: number } | null = null;
    let dragging = false;
    let pinch: { dist: number; mid: { x: number; y: number }; scale: number; shift: { x: number; y: number } } | null = null;
    let clickTimer = 0;
    let lastClickAt = 0;

    const local = (e: PointerEvent | WheelEvent) => {
        const r = element.getBoundingClientRect();
        return { x: e.clientX - r.left, y: e.clientY - r.top };
    };
    const two = () => {
        const [a, b] = [...pointers.values()];
        return { dist: Math.hypot(a.x - b.x, a.y - b.y), mid: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 } };
    };

    element.addEventListener('pointerdown', (e) => {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        try {
            element.setPointerCapture(e.pointerId);
        } catch {
            // a pointer the browser no longer knows: the gesture works without capture
        }
        element.focus({ preventScroll: true });
        pointers.set(e.pointerId, local(e));
        if (pointers.size === 1) {
            press = local(e);
            dragging = false;
        } else if (pointers.size === 2) {
            const t = two();
            pinch = { dist: Math.max(t.dist, 1), mid: t.mid, scale: 1, shift: { x: 0, y: 0 } };
            press = null;
            dragging = false;
        }
    });
    element.addEventListener('pointermove', (e) => {
        const at = local(e);
        if (!pointers.has(e.pointerId)) {
            if (e.pointerType === 'mouse') h.hover(at.x, at.y);
            return;
        }
        pointers.set(e.pointerId, at);
        if (pinch && pointers.size >= 2) {
            const t = two();
            pinch.scale = Math.max(t.dist, 1) / pinch.dist;
            pinch.shift = { x: t.mid.x - pinch.mid.x, y: t.mid.y - pinch.mid.y };
            h.preview(pinch.scale, pinch.mid.x, pinch.mid.y, pinch.shift.x, pinch.shift.y);
        } else if (press) {
            const dx = at.x - press.x, dy = at.y - press.y;
            if (!dragging && Math.abs(dx) + Math.abs(dy) > DRAG_THRESHOLD) dragging = true;
            if (dragging) h.preview(1, 0, 0, dx, dy);
        }
    });
    const release = (e: PointerEvent) => {
        if (!pointers.has(e.pointerId)) return;
        const at = local(e);
        pointers.delete(e.pointerId);
        if (pinch) {
            if (pointers.size === 0) {
                const p = pinch;
                pinch = null;
                if (p.scale !== 1 || p.shift.x !== 0 || p.shift.y !== 0) h.zoom(p.scale, p.mid.x, p.mid.y, p.shift.x, p.shift.y);
            }
            return;
        }
        if (!press || e.type === 'pointercancel') { press = null; return; }
        const from = press;
        press = null;
        if (dragging) {
            dragging = false;
            h.pan(at.x - from.x, at.y - from.y);
            return;
        }
        const now = performance.now();
        if (now - lastClickAt < DOUBLE_CLICK_MS) {
            clearTimeout(clickTimer);
            lastClickAt = 0;
            h.overview();
            return;
        }
        lastClickAt = now;
        clickTimer = window.setTimeout(() => h.click(from.x, from.y), DOUBLE_CLICK_MS);
    };
    element.addEventListener('pointerup', release);
    element.addEventListener('pointercancel', release);
    element.addEventListener('wheel', (e) => {
        e.preventDefault();
        const lines = e.deltaMode === WheelEvent.DOM_DELTA_LINE ? e.deltaY * 33 : e.deltaMode === WheelEvent.DOM_DELTA_PAGE ? e.deltaY * 400 : e.deltaY;
        if (lines === 0) return;
        const factor = Math.min(2, Math.max(0.5, Math.pow(1.25, -lines / 100)));
        const at = local(e);
        h.preview(factor, at.x, at.y, 0, 0);
        h.zoom(factor, at.x, at.y);
    }, { passive: false });
    element.addEventListener('keydown', (e) => {
        const r = element.getBoundingClientRect();
        const step = Math.round(r.width / 10);
        const keys: Record<string, () => void> = {
            ArrowLeft: () => h.pan(step, 0), ArrowRight: () => h.pan(-step, 0),
            ArrowUp: () => h.pan(0, step), ArrowDown: () => h.pan(0, -step),
            '+': () => h.zoom(1.25, r.width / 2, r.height / 2), '-': () => h.zoom(0.8, r.width / 2, r.height / 2),
            Home: () => h.overview(),
        };
        const act = keys[e.key];
        if (!act) return;
        e.preventDefault();
        act();
    });
}

// Pointer gestures on a panel, from the browser's events to the tracker
// that tells what they mean; the panel, once clicked, takes the keys.
import { GestureTracker, type GestureHandler, type PointerAt } from './gestureTracker';

export type { GestureHandler } from './gestureTracker';

export function attachGestures(element: HTMLElement, h: GestureHandler): void {
    const tracker = new GestureTracker(h);
    const at = (e: PointerEvent): PointerAt => {
        const r = element.getBoundingClientRect();
        return { id: e.pointerId, x: e.clientX - r.left, y: e.clientY - r.top, mouse: e.pointerType === 'mouse' };
    };

    element.addEventListener('pointerdown', (e) => {
        if (!tracker.accepts(e.pointerType === 'mouse', e.button)) return;
        try {
            element.setPointerCapture(e.pointerId);
        } catch {
            // a pointer the browser no longer knows: the gesture works without capture
        }
        element.focus({ preventScroll: true });
        tracker.down(at(e));
    });
    element.addEventListener('pointermove', (e) => tracker.move(at(e)));
    element.addEventListener('pointerup', (e) => tracker.up(at(e), false));
    element.addEventListener('pointercancel', (e) => tracker.up(at(e), true));
    element.addEventListener('wheel', (e) => {
        e.preventDefault();
        const r = element.getBoundingClientRect();
        tracker.wheel(e.deltaY, e.deltaMode, e.clientX - r.left, e.clientY - r.top);
    }, { passive: false });
    element.addEventListener('keydown', (e) => {
        const r = element.getBoundingClientRect();
        const act = tracker.key(e.key, r.width, r.height);
        if (!act) return;
        e.preventDefault();
        act();
    });
}

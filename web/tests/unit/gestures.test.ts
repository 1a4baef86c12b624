// What the pointers, the wheel and the keys mean on a panel.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { attachGestures } from '../../src/pictures/gestures';
import { GestureTracker, type GestureHandler } from '../../src/pictures/gestureTracker';
import { FakeClock } from './fakeClock';

type Call = [string, ...number[]];

function recorder(): { calls: Call[]; handler: GestureHandler } {
    const calls: Call[] = [];
    const handler: GestureHandler = {
        click: (x, y) => calls.push(['click', x, y]),
        pan: (dx, dy) => calls.push(['pan', dx, dy]),
        zoom: (f, x, y, dx, dy) => calls.push(dx === undefined ? ['zoom', f, x, y] : ['zoom', f, x, y, dx, dy!]),
        overview: () => calls.push(['overview']),
        preview: (s, x, y, dx, dy) => calls.push(['preview', s, x, y, dx, dy]),
        hover: (x, y) => calls.push(['hover', x, y]),
    };
    return { calls, handler };
}

function setup() {
    const { calls, handler } = recorder();
    const clock = new FakeClock();
    const g = new GestureTracker(handler, clock);
    const touch = (id: number, x: number, y: number) => ({ id, x, y, mouse: false });
    const tap = (x: number, y: number) => {
        g.down(touch(1, x, y));
        g.up(touch(1, x, y), false);
    };
    return { calls, clock, g, touch, tap };
}

test('a press that moves at most 3 pixels (summed over x and y) clicks where it was pressed; more pans', () => {
    const cases: { moves: [number, number][]; then: Call[] }[] = [
        { moves: [], then: [['click', 50, 40]] },
        { moves: [[3, 0]], then: [['click', 50, 40]] },
        { moves: [[-1, 2]], then: [['click', 50, 40]] },
        // 2.8 pixels apart, but 4 by the rule: a drag
        { moves: [[2, 2]], then: [['preview', 1, 0, 0, 2, 2], ['pan', 2, 2]] },
        { moves: [[4, 0]], then: [['preview', 1, 0, 0, 4, 0], ['pan', 4, 0]] },
        // once a drag, always a drag, even back near the start
        { moves: [[10, -5], [1, 0]], then: [['preview', 1, 0, 0, 10, -5], ['preview', 1, 0, 0, 1, 0], ['pan', 1, 0]] },
    ];
    for (const { moves, then } of cases) {
        const { calls, clock, g, touch } = setup();
        g.down(touch(1, 50, 40));
        for (const [dx, dy] of moves) g.move(touch(1, 50 + dx, 40 + dy));
        const [dx, dy] = moves.at(-1) ?? [0, 0];
        g.up(touch(1, 50 + dx, 40 + dy), false);
        clock.advance(1000);
        assert.deepEqual(calls, then, JSON.stringify(moves));
    }
});

test('a click waits for a second one: within 300 ms the two are a double click, the overview', () => {
    const cases: { taps: number[]; then: Call[] }[] = [
        { taps: [0, 299], then: [['overview']] },
        { taps: [0, 300], then: [['click', 5, 6], ['click', 5, 6]] },
        // the third tap starts afresh
        { taps: [0, 100, 200], then: [['overview'], ['click', 5, 6]] },
        { taps: [0, 100, 200, 250], then: [['overview'], ['overview']] },
    ];
    for (const { taps, then } of cases) {
        const { calls, clock, tap } = setup();
        let now = 0;
        for (const at of taps) {
            clock.advance(at - now);
            now = at;
            tap(5, 6);
        }
        clock.advance(1000);
        assert.deepEqual(calls, then, JSON.stringify(taps));
    }
    const { calls, clock, tap } = setup();
    tap(5, 6);
    clock.advance(299);
    assert.deepEqual(calls, [], 'no click before the double click time has passed');
    clock.advance(1);
    assert.deepEqual(calls, [['click', 5, 6]]);
});

test('two fingers zoom about their first midpoint and move with it; the view changes when both are lifted', () => {
    const { calls, clock, g, touch } = setup();
    g.down(touch(1, 100, 100));
    g.down(touch(2, 200, 100));
    g.move(touch(2, 300, 100));
    assert.deepEqual(calls, [['preview', 2, 150, 100, 50, 0]]);
    g.move(touch(1, 100, 160));
    g.up(touch(1, 100, 160), false);
    assert.equal(calls.filter((c) => c[0] === 'zoom').length, 0, 'no zoom while a finger is still down');
    // The finger left behind neither drags nor clicks.
    g.move(touch(2, 400, 50));
    g.up(touch(2, 400, 50), false);
    clock.advance(1000);
    const distance = Math.hypot(200, 60) / 100;
    assert.deepEqual(calls, [
        ['preview', 2, 150, 100, 50, 0],
        ['preview', distance, 150, 100, 50, 30],
        ['zoom', distance, 150, 100, 50, 30],
    ]);
});

test('a pinch that did not move, or began with both fingers on one spot, changes nothing', () => {
    const still = setup();
    still.g.down(still.touch(1, 10, 10));
    still.g.down(still.touch(2, 20, 10));
    still.g.up(still.touch(1, 10, 10), false);
    still.g.up(still.touch(2, 20, 10), false);
    still.clock.advance(1000);
    assert.deepEqual(still.calls, []);

    // A distance of zero counts as one pixel, so the scale stays finite.
    const same = setup();
    same.g.down(same.touch(1, 10, 10));
    same.g.down(same.touch(2, 10, 10));
    same.g.move(same.touch(2, 14, 13));
    assert.deepEqual(same.calls, [['preview', 5, 10, 10, 2, 1.5]]);
});

test('a gesture the browser cancels neither clicks nor pans', () => {
    for (const moves of [[], [[30, 0]]]) {
        const { calls, clock, g, touch } = setup();
        g.down(touch(1, 0, 0));
        for (const [x, y] of moves) g.move(touch(1, x, y));
        g.up(touch(1, 30, 0), true);
        clock.advance(1000);
        assert.deepEqual(calls.filter((c) => c[0] !== 'preview'), [], JSON.stringify(moves));
    }
});

test('only the main mouse button presses; a mouse moving without a press hovers, a finger does not', () => {
    const { calls, g } = setup();
    assert.deepEqual([g.accepts(true, 0), g.accepts(true, 1), g.accepts(true, 2), g.accepts(false, 0)],
                     [true, false, false, true]);
    g.move({ id: 1, x: 7, y: 8, mouse: true });
    g.move({ id: 2, x: 9, y: 9, mouse: false });
    g.up({ id: 3, x: 9, y: 9, mouse: false }, false);
    assert.deepEqual(calls, [['hover', 7, 8]]);
});

test('the wheel zooms about the pointer, a notch by 1.25, at most by 2 or by 0.5 an event', () => {
    const DOM_DELTA_PIXEL = 0, DOM_DELTA_LINE = 1, DOM_DELTA_PAGE = 2;
    const cases: { deltaY: number; mode: number; factor: number | null }[] = [
        { deltaY: -100, mode: DOM_DELTA_PIXEL, factor: 1.25 },
        { deltaY: 100, mode: DOM_DELTA_PIXEL, factor: 0.8 },
        { deltaY: -3, mode: DOM_DELTA_LINE, factor: Math.pow(1.25, 0.99) },
        { deltaY: -1000, mode: DOM_DELTA_PIXEL, factor: 2 },
        { deltaY: 1, mode: DOM_DELTA_PAGE, factor: 0.5 },
        { deltaY: 0, mode: DOM_DELTA_LINE, factor: null },
    ];
    for (const { deltaY, mode, factor } of cases) {
        const { calls, g } = setup();
        g.wheel(deltaY, mode, 30, 20);
        const want: Call[] = factor === null ? [] : [['preview', factor, 30, 20, 0, 0], ['zoom', factor, 30, 20]];
        assert.deepEqual(calls, want, `${deltaY} in mode ${mode}`);
    }
});

test('keys: arrows pan by a tenth of the width, + and - zoom about the middle, Pos1 shows the overview', () => {
    const cases: { key: string; then: Call[] }[] = [
        { key: 'ArrowLeft', then: [['pan', 21, 0]] },
        { key: 'ArrowRight', then: [['pan', -21, 0]] },
        { key: 'ArrowUp', then: [['pan', 0, 21]] },
        { key: 'ArrowDown', then: [['pan', 0, -21]] },
        { key: '+', then: [['zoom', 1.25, 103, 40]] },
        { key: '-', then: [['zoom', 0.8, 103, 40]] },
        { key: 'Home', then: [['overview']] },
    ];
    for (const { key, then } of cases) {
        const { calls, g } = setup();
        const act = g.key(key, 206, 80);
        assert.ok(act, key);
        act();
        assert.deepEqual(calls, then, key);
    }
    assert.equal(setup().g.key('a', 206, 80), null);
});

test('on the page: event coordinates are taken relative to the panel, and only its own events are kept from the browser', () => {
    const { calls, handler } = recorder();
    const captured: number[] = [];
    const panel = Object.assign(new EventTarget(), {
        getBoundingClientRect: () => ({ left: 100, top: 50, width: 200, height: 100 }),
        setPointerCapture: (id: number) => captured.push(id),
        focus: () => {},
    });
    attachGestures(panel as unknown as HTMLElement, handler);
    const send = (type: string, fields: object) => {
        const e = Object.assign(new Event(type, { cancelable: true }), fields);
        panel.dispatchEvent(e);
        return e.defaultPrevented;
    };
    const pointer = (id: number, x: number, y: number, button = 0) =>
        ({ pointerId: id, clientX: x, clientY: y, pointerType: 'mouse', button });

    send('pointerdown', pointer(1, 110, 60, 2));
    send('pointerdown', pointer(2, 110, 60));
    send('pointermove', pointer(2, 130, 60));
    send('pointerup', pointer(2, 140, 70));
    // A cancelled drag does not pan.
    send('pointerdown', pointer(3, 110, 60));
    send('pointermove', pointer(3, 130, 60));
    send('pointercancel', pointer(3, 130, 60));
    assert.deepEqual(captured, [2, 3], 'the right button takes no pointer');
    assert.deepEqual(calls, [['preview', 1, 0, 0, 20, 0], ['pan', 30, 10], ['preview', 1, 0, 0, 20, 0]]);

    calls.length = 0;
    assert.equal(send('wheel', { deltaY: -100, deltaMode: 0, clientX: 150, clientY: 90 }), true);
    assert.equal(send('wheel', { deltaY: 0, deltaMode: 0, clientX: 150, clientY: 90 }), true, 'the page never scrolls');
    assert.equal(send('keydown', { key: 'ArrowLeft' }), true);
    assert.equal(send('keydown', { key: 'Tab' }), false, 'other keys go on to the page');
    assert.deepEqual(calls, [['preview', 1.25, 50, 40, 0, 0], ['zoom', 1.25, 50, 40], ['pan', 20, 0]]);
});
